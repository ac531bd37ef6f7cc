/*
 * Turns a row's view state into a button. The pictures and texts that are present are gathered
 * into a horizontal line, padded, coloured by selection and clipped, and the result becomes the
 * button's label. The button style then draws the outline and the pressed fill on top, and the
 * accessibility values go on the finished button. Selection is only read here: a tap merely runs
 * onTap, so a row looks different once its owner supplies a new state.
 */
#include "Core/ui/components/selection_option.h"

#include <limits>

#include "Core/ui/components/pralix_text.h"
#include "Core/ui/theme/corvane_sdk_bundle.h"
#include "Core/ui/theme/hex_colors.h"
#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/selection_list_tokens.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controls.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"

namespace core {

namespace ui = platform::ui;

namespace {

using SelectionOptionImage = SelectionOption::ViewState::SelectionOptionImage;

// Must not exceed SelectionOption::rowContentHeight, also 24, or a row with a picture grows taller
// than a one-line row without one.
constexpr double kPictureSide = 24;

// The colour applies to templates only; other images ignore it. Both kinds are scaled to fit
// without distortion, and the caller sets the square they fit into.
ui::View picture(const SelectionOptionImage& image, const platform::Color& color) {
  if (!image.templated) {
    return ui::View(image.image.resizable()).aspectRatio(std::nullopt, ui::ContentMode::fit);
  }
  return ui::View(image.image.renderingMode(ui::TemplateRenderingMode::template_).resizable())
      .aspectRatio(std::nullopt, ui::ContentMode::fit)
      .foregroundColor(color);
}

ui::Shape rowShape() {
  return ui::RoundedRectangle(pralixCornerRadiusLarge, ui::RoundedCornerStyle::continuous);
}

// The outline (unless borderless) and, while pressed, the active fill, both
// over the label.
ui::ButtonStyle selectionOptionButtonStyle(const tokenry::TokensTheme& theme, bool isBorderless) {
  return {[theme, isBorderless](const ui::ButtonStyleConfiguration& configuration) {
    const auto tokens = theme.selectionList();
    std::vector<ui::View> overlay;
    if (!isBorderless) {
      overlay.push_back(
          rowShape().stroke(tokens.selectionListItemBorderColorDefault(), ui::StrokeStyle{}));
    }
    // Pushed after the outline, so the fill lies over it as well. A borderless row that is not
    // pressed leaves the stack empty, and the label shows unchanged.
    if (configuration.isPressed) {
      overlay.push_back(rowShape().fill(tokens.selectionListItemBackgroundColorActive()));
    }
    return configuration.label.overlay(ui::ZStack(std::move(overlay)));
  }};
}

// The tint of a selected row, not a token: light blue in dark mode, a
// deeper blue in light mode.
platform::Color selectedBackground(portica::ThemeMode mode) {
  const bool dark = mode == portica::ThemeMode::dark;
  platform::Color color = colorFromHex(dark ? "#828FFF" : "#3640F5", platform::Color::clear);
  // Scales the alpha rather than setting it: an opaque colour ends at 0.3 in dark mode and 0.1 in
  // light mode, while a fully transparent one stays transparent.
  color.alpha *= dark ? 0.3 : 0.1;
  return color;
}

}  // namespace

SelectionOptionImage SelectionOptionImage::checkmark() {
  return {ui::Image::named("icon_checkmark", corvaneSDK()), true};
}

SelectionOptionImage SelectionOptionImage::chevron(Direction direction) {
  const char* name = direction == Direction::down ? "icon_chevron_down" : "icon_chevron_right";
  return {ui::Image::named(name, corvaneSDK()), true};
}

ui::View SelectionOption::body() const {
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  const auto family = ui::useEnvironment<FontFamilyKey>();
  const auto tokens = theme.selectionList();

  std::vector<ui::View> texts;
  if (!viewState.title.empty()) {
    // At least a picture's height: the check mark of a chosen row must not
    // make it taller than the others.
    texts.push_back(ui::View(PralixText(viewState.title, PralixTextAlignment::leading))
                        .font(pralixBody(family))
                        .foregroundColor(tokens.selectionListItemLabelContentColor())
                        .frame({.minHeight = rowContentHeight}));
  }
  // An absent and an empty subtitle are treated alike, so no blank line with its spacing is added
  // under the title.
  if (viewState.subtitle && !viewState.subtitle->empty()) {
    texts.push_back(ui::View(PralixText(*viewState.subtitle, PralixTextAlignment::leading))
                        .font(pralixBannerBody(family))
                        .foregroundColor(tokens.selectionListItemDescriptionContentColor()));
  }

  std::vector<ui::View> content;
  if (viewState.leadingImage) {
    content.push_back(
        picture(*viewState.leadingImage, tokens.selectionListItemLeadingIconContentColor())
            .frame(kPictureSide, kPictureSide)
            .accessibilityHidden(true));
  }
  content.push_back(ui::VStack({.alignment = ui::HorizontalAlignment::leading,
                                .spacing = pralixContentSpacingSmall},
                               std::move(texts))
                        .padding(ui::Edge::trailing, pralixContentSpacingDefault));
  // One tint serves every templated trailing picture, check mark or chevron. The padding comes
  // after the frame, so it lies outside the 24 by 24 square and the picture keeps its size.
  if (viewState.trailingImage) {
    content.push_back(picture(*viewState.trailingImage, tokens.selectionListChevronContentColor())
                          .frame(kPictureSide, kPictureSide)
                          .padding(ui::Edge::trailing, pralixContentPaddingDefault)
                          .accessibilityHidden(true));
  }

  const platform::Color background = viewState.isSelected
                                         ? selectedBackground(theme.mode())
                                         : tokens.selectionListItemBackgroundColorDefault();
  // The vertical padding adds 12 above and 12 below, so a lone title no taller than 24 gives a row
  // of 12 + 24 + 12 = 48. Background and clip come after the paddings and the width, and so cover
  // the whole row rather than the texts alone.
  ui::View label = ui::HStack({.alignment = ui::VerticalAlignment::center,
                               .spacing = pralixContentSpacingMedium},
                              std::move(content))
                       .padding(ui::Edge::leading, leadingPadding)
                       .padding(ui::EdgeSet::vertical(), verticalPadding)
                       .frame({.maxWidth = std::numeric_limits<double>::infinity()})
                       .background(ui::View(background))
                       .clipShape(rowShape());

  ui::View row = ui::Button(onTap, std::move(label))
                     .buttonStyle(selectionOptionButtonStyle(theme, viewState.isBorderless));
  // An absent label is left unset rather than replaced by an empty one.
  if (viewState.accessibilityLabel) row = row.accessibilityLabel(*viewState.accessibilityLabel);
  row = row.accessibilityAddTraits(viewState.isSelected ? ui::AccessibilityTraits::isSelected()
                                                        : ui::AccessibilityTraits{});
  if (viewState.accessibilityIdentifier) {
    row = row.accessibilityIdentifier(*viewState.accessibilityIdentifier);
  }
  return row;
}

}  // namespace core
