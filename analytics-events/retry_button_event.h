#pragma once
// The retry button was pressed.

#include <string_view>

#include "analytics-events/analytics_button_name.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/retry_screen_event.h"
#include "analytics-events/screen_event_shapes.h"

namespace eventline {

struct RetryButtonTag {
  static constexpr std::string_view name = "RetryButtonEvent";
  static constexpr AnalyticsButtonName buttonName = AnalyticsButtonName::retry;
  static constexpr AnalyticsModule module = AnalyticsModule::retry;
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::retry;
};

// Meant to be sent as a behavioural event.
using RetryButtonEvent = ButtonEventShape<RetryButtonTag, RetryReasonDetail<RetryButtonTag>>;

}  // namespace eventline
