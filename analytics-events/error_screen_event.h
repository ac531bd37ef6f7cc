#pragma once
// The error screen was shown.

#include <string_view>

#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/flow_states.h"
#include "analytics-events/nested_raw_values.h"
#include "analytics-events/screen_event_shapes.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// The last field of the error screen event: an ErrorReason with the cases of
// FlowStates::FlowErrorStates but of a type of its own, written as
// "errorReason". `Tag::name` names the event.
template <class Tag>
struct ErrorReasonDetail {
  enum class ErrorReason { EVENTLINE_FLOW_ERROR_CASES(PLATFORM_ENUM_CASE) };
  EVENTLINE_NESTED_RAW_VALUES(Tag, ErrorReason, EVENTLINE_FLOW_ERROR_CASES)

  using Type = ErrorReason;
  static constexpr std::string_view key = "errorReason";
};

struct ErrorScreenTag {
  static constexpr std::string_view name = "ErrorScreenEvent";
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::error;
  static constexpr AnalyticsModule module = AnalyticsModule::error;
};

// Meant to be sent as a behavioural event.
using ErrorScreenEvent = ScreenEventShape<ErrorScreenTag, ErrorReasonDetail<ErrorScreenTag>>;

}  // namespace eventline
