#pragma once
// The error screen was shown.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/flow_states.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Meant to be sent as a behavioural event. ErrorReason has the cases of
// FlowStates::FlowErrorStates but is a type of its own.
class ErrorScreenEvent final : public AnalyticsEventBase {
 public:
  enum class ErrorReason { EVENTLINE_FLOW_ERROR_CASES(PLATFORM_ENUM_CASE) };

  ErrorScreenEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                   bool customerFacing, std::optional<EventType> eventType,
                   std::optional<AnalyticsScreenName> screenName,
                   std::optional<AnalyticsModule> module, ErrorReason errorReason);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::error;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::error;
  ErrorReason errorReason_;
};

PLATFORM_RAW_VALUES(ErrorScreenEvent::ErrorReason, EVENTLINE_FLOW_ERROR_CASES)

}  // namespace eventline
