/*
 * Pairs a light and a dark colour under each name and picks one side of a pair for a given
 * appearance. The named pairs draw on the palette and the design tokens, some with reduced
 * opacity, and are built on first use, after which callers share the same object by reference. The
 * resolve overloads take a theme mode, a colour scheme or an interface style, and nothing they
 * return is remembered here, so a caller must resolve again after the appearance changes.
 */
#include "Core/ui/theme/adaptive_color.h"

#include "Core/ui/theme/bridge_theme.h"
#include "Core/ui/theme/palette.h"
#include "design-tokens/colors.h"
#include "design-tokens/light.h"

namespace core {

namespace {

// Takes the colour by value, so the shared palette entry passed in keeps its own alpha.
platform::Color withOpacity(platform::Color color, double opacity) {
  // Scales the existing alpha instead of replacing it: an opaque colour at 0.1 ends at 0.1, while
  // one already at 0.5 would end at 0.05.
  color.alpha *= opacity;
  return color;
}

}  // namespace

platform::UIColor AdaptiveColor::resolve(std::optional<portica::ThemeMode> mode) const {
  auto style = userInterfaceStyle(mode);
  // Must run before the choice below, which would otherwise read unspecified as light and ignore a
  // process running in dark.
  if (style == platform::UserInterfaceStyle::unspecified)
    style = platform::currentUserInterfaceStyle();
  // If the process's style is unspecified too, the pair still yields a colour, the light one.
  return (style == platform::UserInterfaceStyle::dark ? dark : light).uiColor();
}

platform::Color AdaptiveColor::resolve(platform::ui::ColorScheme scheme) const {
  return scheme == platform::ui::ColorScheme::dark ? dark : light;
}

// Folds the style into a two-way scheme first, so the choice between the sides stays in the
// overload above.
platform::UIColor AdaptiveColor::resolvedUIColor(platform::UserInterfaceStyle style) const {
  return resolve(style == platform::UserInterfaceStyle::dark ? platform::ui::ColorScheme::dark
                                                             : platform::ui::ColorScheme::light)
      .uiColor();
}

// A function-local static is initialised once, even with concurrent first callers, and only when
// called, so no pair depends on the order in which source files initialise their globals. The
// braces fill the struct's fields by position: light must stay declared before dark, or every pair
// would swap sides. A new pair also needs its declaration in the struct.
#define CORE_ADAPTIVE_COLOR(name, lightColor, darkColor)     \
  const AdaptiveColor& AdaptiveColor::name() {               \
    static const AdaptiveColor color{lightColor, darkColor}; \
    return color;                                            \
  }

// The first colour is for light, the second for dark. Passing one colour twice makes the pair
// ignore the appearance, as here, where both sides are #3640F5. The pairs built from Light tokens
// do the same, so they keep their light values in dark mode. For a tinted pair,
// backgroundNegativeSubtle gives #C32F2F at alpha 0.1 in light and #985D61 at 0.3 in dark.
CORE_ADAPTIVE_COLOR(backgroundAction, Palette::primary500(), Palette::primary500())
CORE_ADAPTIVE_COLOR(contentOnAction, Palette::neutral200(), Palette::neutral200())
CORE_ADAPTIVE_COLOR(backgroundActionDisabled, Palette::neutral300(), Palette::neutral700())
CORE_ADAPTIVE_COLOR(contentOnActionDisabled, Palette::neutral600(), Palette::neutral500())
CORE_ADAPTIVE_COLOR(contentAction, Palette::primary500(), Palette::neutral200())
CORE_ADAPTIVE_COLOR(backgroundSurface, Palette::neutral100(), Palette::neutral900())
CORE_ADAPTIVE_COLOR(borderAction, Palette::primary500(), Palette::neutral600())
CORE_ADAPTIVE_COLOR(contentMain, Palette::neutral900(), Palette::neutral200())
CORE_ADAPTIVE_COLOR(contentSecondary, Palette::neutral700(), Palette::neutral500())
CORE_ADAPTIVE_COLOR(backgroundSurfaceAlt, Palette::neutral300(), Palette::neutral700())
CORE_ADAPTIVE_COLOR(contentNegative, Palette::error500(), Palette::error100())
CORE_ADAPTIVE_COLOR(backgroundNegativeSubtle, withOpacity(Palette::error500(), 0.1),
                    withOpacity(Palette::error700(), 0.3))
CORE_ADAPTIVE_COLOR(backgroundInfoSubtle, withOpacity(Palette::info500(), 0.1),
                    withOpacity(Palette::info300(), 0.2))
CORE_ADAPTIVE_COLOR(contentInfo, Palette::info500(), Palette::info100())
CORE_ADAPTIVE_COLOR(backgroundWarningSubtle, withOpacity(Palette::warning500(), 0.1),
                    withOpacity(Palette::warning100(), 0.2))
CORE_ADAPTIVE_COLOR(contentWarning, Palette::warning700(), Palette::warning300())
CORE_ADAPTIVE_COLOR(borderInputActive, Palette::primary500(), Palette::primary500())
CORE_ADAPTIVE_COLOR(backgroundSpinner, withOpacity(Palette::neutral700(), 0.15),
                    withOpacity(Palette::neutral400(), 0.15))
CORE_ADAPTIVE_COLOR(contentSpinner, Palette::neutral700(), Palette::neutral500())
CORE_ADAPTIVE_COLOR(contentAlwaysLight, Palette::neutral200(), Palette::neutral200())
CORE_ADAPTIVE_COLOR(backgroundPositiveLight, Palette::success100(), Palette::success100())
CORE_ADAPTIVE_COLOR(borderPositiveLight, Palette::success300(), Palette::success300())
CORE_ADAPTIVE_COLOR(borderPositive, Palette::success500(), Palette::success500())
CORE_ADAPTIVE_COLOR(borderInverseAction, Palette::neutralWhite(), Palette::neutralWhite())
CORE_ADAPTIVE_COLOR(borderNeutralLight, Palette::neutral100(), Palette::neutral100())
CORE_ADAPTIVE_COLOR(contentPositiveBase, tokenry::Light::contentColorPositiveBaseDefault(),
                    tokenry::Light::contentColorPositiveBaseDefault())
CORE_ADAPTIVE_COLOR(backgroundPositiveSubtle,
                    tokenry::Light::backgroundColorPositiveSubtleDefault(),
                    tokenry::Light::backgroundColorPositiveSubtleDefault())
CORE_ADAPTIVE_COLOR(contentWarningBase, tokenry::Light::contentColorWarningBaseDefault(),
                    tokenry::Light::contentColorWarningBaseDefault())
CORE_ADAPTIVE_COLOR(backgroundNegativeSubtleCapture,
                    tokenry::Light::backgroundColorNegativeSubtleDefault(),
                    tokenry::Light::backgroundColorNegativeSubtleDefault())
CORE_ADAPTIVE_COLOR(borderPositiveRing, tokenry::Colors::colorGreen400(),
                    tokenry::Colors::colorGreen400())
CORE_ADAPTIVE_COLOR(borderNegativeBase, tokenry::Light::borderColorNegativeBaseDefault(),
                    tokenry::Light::borderColorNegativeBaseDefault())
CORE_ADAPTIVE_COLOR(backgroundVerificationSpinner, withOpacity(Palette::neutral1000(), 0.8),
                    withOpacity(Palette::neutral1000(), 0.8))
CORE_ADAPTIVE_COLOR(borderVerificationSpinnerTrack, Palette::neutral800(), Palette::neutral800())
CORE_ADAPTIVE_COLOR(borderVerificationSpinnerProgress, Palette::neutralWhite(),
                    Palette::neutralWhite())
CORE_ADAPTIVE_COLOR(directionBoxArrow, tokenry::Colors::colorGray300(),
                    tokenry::Colors::colorGray300())
CORE_ADAPTIVE_COLOR(backgroundActionSubtleHover, withOpacity(Palette::primary500(), 0.05),
                    withOpacity(Palette::primary500(), 0.05))
CORE_ADAPTIVE_COLOR(borderInput, Palette::neutral600(), Palette::neutral600())
CORE_ADAPTIVE_COLOR(dragHandle, Palette::neutral500(), Palette::neutral500())

#undef CORE_ADAPTIVE_COLOR

}  // namespace core
