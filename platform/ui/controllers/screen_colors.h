#pragma once
// The platform's own colours that the screen layer paints with where no
// controller chose one: the system background, separators, the bars'
// material and the dimming behind sheets and alerts.

#include "platform/graphics/color.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/environment_keys.h"

namespace platform::ui {

// An unspecified style is light.
inline ColorScheme schemeOf(UserInterfaceStyle style) {
  return style == UserInterfaceStyle::dark ? ColorScheme::dark : ColorScheme::light;
}

inline Color systemBackgroundColor(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color::black : Color::white;
}

inline Color separatorColor(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.33, 0.33, 0.35, 0.6} : Color{0.24, 0.24, 0.26, 0.29};
}

// Nearly opaque, as the platform's blurred bars look on plain content.
inline Color barMaterialColor(ColorScheme scheme) {
  return scheme == ColorScheme::dark ? Color{0.07, 0.07, 0.07, 0.94}
                                     : Color{0.97, 0.97, 0.97, 0.94};
}

// Behind a page or form sheet at rest.
inline constexpr Color kSheetDimmingColor{0, 0, 0, 0.4};

}  // namespace platform::ui
