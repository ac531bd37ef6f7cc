#pragma once
// Appearances in the terms of analytics. Its three theme enumerations
// (device, displayed and configured theme) share the cases light, dark and
// automatic.

#include <optional>

#include "platform/graphics/user_interface_style.h"
#include "public-api/theme.h"

namespace core {

// Unspecified is automatic.
template <class AnalyticsTheme>
AnalyticsTheme analyticsTheme(platform::UserInterfaceStyle style) {
  switch (style) {
    case platform::UserInterfaceStyle::light:
      return AnalyticsTheme::light;
    case platform::UserInterfaceStyle::dark:
      return AnalyticsTheme::dark;
    case platform::UserInterfaceStyle::unspecified:
      break;
  }
  return AnalyticsTheme::automatic;
}

// The theme's mode, automatic without a theme or a mode.
template <class AnalyticsTheme>
AnalyticsTheme analyticsTheme(const std::optional<portica::Theme>& theme) {
  if (theme && theme->mode) {
    switch (*theme->mode) {
      case portica::ThemeMode::light:
        return AnalyticsTheme::light;
      case portica::ThemeMode::dark:
        return AnalyticsTheme::dark;
    }
  }
  return AnalyticsTheme::automatic;
}

}  // namespace core
