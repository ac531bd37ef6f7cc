/*
 * Builds a one-line search row whose look follows from one fact: whether the bound string is
 * empty. Typing and the clear button both write to that same binding, so the owner's string
 * decides what the next build shows. The leading part stacks placeholder and input, the trailing
 * part swaps an icon for a button, and the final layout puts both inside one rounded shape.
 */
#include "Core/ui/components/search_bar.h"

#include "Core/ui/theme/corvane_sdk_bundle.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/search_tokens.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controls.h"
#include "platform/ui/image.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;

namespace {

// Applied before the vertical padding, so the finished row is at least 48 plus twice
// pralixContentSpacingSmall high.
constexpr double kRowMinHeight = 48;
constexpr double kSearchIconSide = 24;
constexpr double kClearGlyphSide = 16;

// Used for both the clip and the stroke, so the outline follows the edge of the clipped
// background.
ui::Shape fieldShape() {
  return ui::RoundedRectangle(pralixCornerRadiusMedium, ui::RoundedCornerStyle::continuous);
}

}  // namespace

ui::View SearchBar::body() const {
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  const auto family = ui::useEnvironment<FontFamilyKey>();
  const auto tokens = theme.search();
  // Only the empty string counts: spaces are something typed.
  const bool isEmpty = text.get().empty();

  // The placeholder keeps its place while hidden, so the field keeps its
  // identity (focus, caret) as the text comes and goes.
  std::vector<ui::View> field{
      isEmpty ? ui::View(ui::Text(placeholder)
                             .font(pralixBody(family))
                             .foregroundColor(tokens.searchContentColorPlaceholder())
                             .accessibilityHidden(true))
              : ui::EmptyView(),
      ui::TextField("", text)
          .font(pralixBody(family))
          .foregroundColor(tokens.searchContentColorDefault())
          .accessibilityLabel(placeholder)};

  ui::View trailing;
  if (isEmpty) {
    trailing = ui::View(ui::Image::named("icon_search", corvaneSDK())
                            .renderingMode(ui::TemplateRenderingMode::template_)
                            .resizable())
                   .frame(kSearchIconSide, kSearchIconSide)
                   .foregroundColor(tokens.searchContentColorDefault())
                   .accessibilityHidden(true);
  } else {
    // The closure holds its own copy of the binding because it runs on a later tap, when this view
    // value may be gone. It changes only the owner's string; the icon returns once the view is
    // built again with the string empty.
    trailing = ui::Button([text = text] { text.set(""); },
                          ui::View(ui::Image::system("xmark")
                                       .renderingMode(ui::TemplateRenderingMode::template_)
                                       .resizable())
                              .aspectRatio(std::nullopt, ui::ContentMode::fit)
                              .frame(kClearGlyphSide, kClearGlyphSide)
                              .foregroundColor(tokens.searchContentColorDefault()))
                   .accessibilityLabel(clearButtonAccessibilityLabel);
  }

  // The order matters: background and clip come after the paddings, so they cover the padded area
  // too. The spacer pushes the trailing item to the far edge.
  return ui::HStack({.alignment = ui::VerticalAlignment::center},
                    {
                        ui::ZStack({.alignment = ui::Alignment::leading()}, std::move(field)),
                        ui::Spacer(),
                        trailing.padding(ui::Edge::trailing, pralixContentPaddingDefault),
                    })
      .padding(ui::Edge::leading, pralixContentSpacingMedium)
      .frame({.minHeight = kRowMinHeight, .alignment = ui::Alignment::center()})
      .padding(ui::EdgeSet::vertical(), pralixContentSpacingSmall)
      .background(ui::View(tokens.searchBackgroundColorDefault()))
      .clipShape(fieldShape())
      // The outline only draws: a tap inside it reaches the field or the button.
      .overlay(fieldShape()
                   .stroke(tokens.searchBorderColorDefault(), ui::StrokeStyle{})
                   .allowsHitTesting(false));
}

}  // namespace core
