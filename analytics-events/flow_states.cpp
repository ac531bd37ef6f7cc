/*
 * Stores up to four reasons, one from each vocabulary, and encodes them as a record with a
 * separate key for each.
 */
#include "analytics-events/flow_states.h"

#include "analytics-events/record_coding.h"

namespace eventline {

// No rule demands exactly one reason: all four may be set, or none.
FlowStates::FlowStates(std::optional<FlowErrorStates> flowErrorStates,
                       std::optional<FlowExitStates> flowExitStates,
                       std::optional<FlowInactiveReasons> flowInactiveReasons,
                       std::optional<FlowResumedReasons> flowResumedReasons)
    : flowErrorStates_(flowErrorStates),
      flowExitStates_(flowExitStates),
      flowInactiveReasons_(flowInactiveReasons),
      flowResumedReasons_(flowResumedReasons) {}

void FlowStates::encode(platform::Encoder& encoder) const {
  // The enums are handed over as they are, and their raw values supply the text, such as UserExit
  // for userExit.
  detail::encodeRecord(encoder, *this,
                       platform::field("flowErrorStates", &FlowStates::flowErrorStates_),
                       platform::field("flowExitStates", &FlowStates::flowExitStates_),
                       platform::field("flowInactiveReasons", &FlowStates::flowInactiveReasons_),
                       platform::field("flowResumedReasons", &FlowStates::flowResumedReasons_));
}

}  // namespace eventline
