/*
 * Reports a change in the flow as a state, a reason text and error details on top of the common
 * event data. The base class receives the shared arguments, and encodeFields contributes the three
 * stored here.
 */
#include "analytics-events/flow_state_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// The three fields are not checked against each other, so errorInfo may accompany a state other
// than error.
FlowStateEvent::FlowStateEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                               bool customerFacing, std::optional<EventType> eventType,
                               std::optional<State> state, std::optional<std::string> stateReason,
                               std::optional<ErrorInfo> errorInfo)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      state_(state),
      stateReason_(std::move(stateReason)),
      errorInfo_(std::move(errorInfo)) {}

std::unique_ptr<AnalyticsEvent> FlowStateEvent::clone() const {
  // Making the exact type here lets code that holds just an AnalyticsEvent copy it without
  // slicing.
  return std::make_unique<FlowStateEvent>(*this);
}

void FlowStateEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  detail::encodeMembers(object, *this, platform::field("state", &FlowStateEvent::state_),
                        platform::field("stateReason", &FlowStateEvent::stateReason_),
                        platform::field("errorInfo", &FlowStateEvent::errorInfo_));
}

}  // namespace eventline
