#pragma once
// One snapshot of what changes while a flow runs: the appearance the device
// asks for, the one the kit shows, the network, the screen on display.

#include <optional>

#include "analytics-events/analytics_screen.h"
#include "analytics-events/network.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/date.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Shared by DeviceTheme, DisplayedTheme and UIConfiguration::ThemeConfigured,
// distinct types with the same cases.
#define EVENTLINE_THEME_CASES(X) \
  X(light, "Light")              \
  X(dark, "Dark")                \
  X(automatic, "Automatic")

class DynamicRuntimeInfo {
 public:
  enum class DeviceTheme { EVENTLINE_THEME_CASES(PLATFORM_ENUM_CASE) };
  enum class DisplayedTheme { EVENTLINE_THEME_CASES(PLATFORM_ENUM_CASE) };

  DynamicRuntimeInfo(DeviceTheme deviceTheme, DisplayedTheme displayedTheme, Network network,
                     std::optional<AnalyticsScreen> screen,
                     std::optional<platform::Date> timeOfChange);

  void encode(platform::Encoder& encoder) const;

 private:
  DeviceTheme deviceTheme_;
  DisplayedTheme displayedTheme_;
  Network network_;
  std::optional<AnalyticsScreen> screen_;
  std::optional<platform::Date> timeOfChange_;
};

PLATFORM_RAW_VALUES(DynamicRuntimeInfo::DeviceTheme, EVENTLINE_THEME_CASES)
PLATFORM_RAW_VALUES(DynamicRuntimeInfo::DisplayedTheme, EVENTLINE_THEME_CASES)

}  // namespace eventline
