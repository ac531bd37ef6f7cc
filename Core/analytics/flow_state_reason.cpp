/*
 * Converts flow-state reasons to and from text.
 */
#include "Core/analytics/flow_state_reason.h"

namespace core {

std::optional<FlowStateReason> FlowStateReason::fromRawValue(std::string_view text) {
  // No text is in two of the lists, so the order matters only if a later entry repeats one.
  if (auto reason = platform::fromRawValue<Exit>(text)) return exit(*reason);
  if (auto reason = platform::fromRawValue<Error>(text)) return error(*reason);
  if (auto reason = platform::fromRawValue<Resumed>(text)) return resumed(*reason);
  return std::nullopt;
}

std::string_view FlowStateReason::rawValue() const {
  return std::visit([](auto reason) { return platform::rawValue(reason); }, value);
}

}  // namespace core
