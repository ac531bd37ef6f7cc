#pragma once
// The screen an event was raised on, as the screen and button events name it.

#include "analytics-events/analytics_screen.h"
#include "platform/coding/raw_value.h"

namespace eventline {

enum class AnalyticsScreenName { EVENTLINE_ANALYTICS_SCREEN_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(AnalyticsScreenName, EVENTLINE_ANALYTICS_SCREEN_CASES)

}  // namespace eventline
