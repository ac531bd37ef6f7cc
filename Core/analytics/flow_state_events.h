#pragma once
// Flow-state events the kit builds: essential, not customer-facing, without
// metadata (the tracker stamps them).

#include <string_view>

#include "Core/analytics/flow_state_reason.h"
#include "analytics-events/flow_state_event.h"

namespace core {

// The state with the reason's text.
eventline::FlowStateEvent flowStateEvent(eventline::FlowStateEvent::State state,
                                         const FlowStateReason& reason);
// The state with a reason text of the event model's vocabularies.
eventline::FlowStateEvent flowStateEvent(eventline::FlowStateEvent::State state,
                                         std::string_view stateReason);

}  // namespace core
