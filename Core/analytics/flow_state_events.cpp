/*
 * Builds flow-state events. The overload that takes a FlowStateReason turns it into text and
 * passes it to the string overload, so both give the same fixed name and essential type.
 */
#include "Core/analytics/flow_state_events.h"

#include <string>

namespace core {

eventline::FlowStateEvent flowStateEvent(eventline::FlowStateEvent::State state,
                                         const FlowStateReason& reason) {
  return flowStateEvent(state, reason.rawValue());
}

eventline::FlowStateEvent flowStateEvent(eventline::FlowStateEvent::State state,
                                         std::string_view stateReason) {
  return eventline::FlowStateEvent("FlowStateEvent", std::nullopt, false,
                                   eventline::EventType::essential, state, std::string(stateReason),
                                   std::nullopt);
}

}  // namespace core
