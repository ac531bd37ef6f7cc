/*
 * Lays out one list row as a marker and a text side by side, lined up on the first text baseline.
 * body() picks the marker from the icon variant and, for numbered rows, a longer spoken label,
 * then builds the stack from them. Colours and font family come from the environment. Both visible
 * parts are hidden from accessibility, and the row as a whole carries the label instead.
 */
#include "Core/ui/components/list_item.h"

#include <limits>

#include "Core/ui/theme/layout_constants.h"
#include "Core/ui/theme/text_styles.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/content_list_tokens.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;

namespace {

constexpr double kIconSide = 20;
constexpr double kBulletSize = 6;
constexpr double kBulletWidth = 10;
// Pictures and bullets centre 5 points above the text's first baseline.
constexpr double kCentreAboveBaseline = 5;

// The guide is measured down from the marker's top, so putting it 5 points below the centre lifts
// the centre 5 points above the baseline. A picture 20 points high has its centre at 10 and its
// guide at 15, which leaves its lowest 5 points under the baseline.
ui::View onFirstBaseline(ui::View marker) {
  return marker.alignmentGuide(
      ui::VerticalAlignment::firstTextBaseline, [](const ui::ViewDimensions& dimensions) {
        return dimensions[ui::VerticalAlignment::center] + kCentreAboveBaseline;
      });
}

}  // namespace

ui::View ListItem::body() const {
  const auto theme = ui::useEnvironment<TokensThemeKey>();
  const auto family = ui::useEnvironment<FontFamilyKey>();
  const auto localizer = ui::useEnvironment<ui::LocalizerKey>();
  const auto tokens = theme.contentList();
  const platform::Color contentColor = tokens.contentListContentColor();

  ui::View marker;
  // Pictures and bullets add nothing to what is spoken; only the numbered branch replaces this.
  std::string label = text;
  if (const auto* numbered = std::get_if<Numbered>(&icon)) {
    const std::string number = std::to_string(numbered->number);
    // Text has a first baseline of its own, so this marker does not go through onFirstBaseline().
    marker = ui::Text(ui::LocalizedStringKey{"%lld.", {number}})
                 .font(pralixBody(family))
                 .foregroundColor(contentColor)
                 .multilineTextAlignment(ui::TextAlignment::leading);
    // The number is a separate view on screen, so the spoken form has to join the two: 3 and
    // "Rest" give "3. Rest" if the translated format keeps that pattern.
    label = ui::interpolate(localizer("%lld. %@", "Localizable"), {number, text});
  } else if (const auto* picture = std::get_if<Icon>(&icon)) {
    marker = onFirstBaseline(ui::View(picture->image.resizable())
                                 .aspectRatio(std::nullopt, ui::ContentMode::fit)
                                 .foregroundColor(tokens.contentListIconContentColor())
                                 .frame(kIconSide, kIconSide));
  } else {
    marker = onFirstBaseline(ui::View(ui::Image::system("circle.fill"))
                                 .font(ui::Font::system(kBulletSize))
                                 .foregroundColor(contentColor)
                                 .frame(kBulletWidth, std::nullopt, ui::Alignment::leading()));
  }

  return ui::HStack({.alignment = ui::VerticalAlignment::firstTextBaseline,
                     .spacing = pralixContentSpacingDefault},
                    {
                        ui::VStack({.alignment = ui::HorizontalAlignment::center},
                                   {marker.accessibilityHidden(true)})
                            .frame({.alignment = ui::Alignment::top()}),
                        ui::Text(text)
                            .font(pralixBody(family))
                            .foregroundColor(contentColor)
                            .frame({.maxWidth = std::numeric_limits<double>::infinity(),
                                    .alignment = ui::Alignment::leading()})
                            .accessibilityHidden(true),
                    })
      .accessibilityElement(ui::AccessibilityChildBehavior::ignore)
      .accessibilityLabel(label)
      .accessibilityAddTraits(ui::AccessibilityTraits::isStaticText());
}

}  // namespace core
