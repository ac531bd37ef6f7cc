#pragma once
// That the whole verification flow started, failed, went inactive, resumed,
// completed or was left.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/error_info.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

#define EVENTLINE_FLOW_STATE_CASES(X) \
  X(started, "Started")               \
  X(error, "Error")                   \
  X(inactive, "Inactive")             \
  X(resumed, "Resumed")               \
  X(completed, "Completed")           \
  X(exited, "Exited")

// Meant to be sent as an essential event. "stateReason" is free text: the kit fills it with a raw
// value of one of the FlowStates vocabularies.
class FlowStateEvent final : public AnalyticsEventBase {
 public:
  enum class State { EVENTLINE_FLOW_STATE_CASES(PLATFORM_ENUM_CASE) };

  FlowStateEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                 bool customerFacing, std::optional<EventType> eventType,
                 std::optional<State> state, std::optional<std::string> stateReason,
                 std::optional<ErrorInfo> errorInfo);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<State> state_;
  std::optional<std::string> stateReason_;
  std::optional<ErrorInfo> errorInfo_;
};

PLATFORM_RAW_VALUES(FlowStateEvent::State, EVENTLINE_FLOW_STATE_CASES)

}  // namespace eventline
