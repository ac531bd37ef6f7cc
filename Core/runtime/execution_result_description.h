#pragma once
// How results and outputs appear in log records: their case and the
// top-level keys of their documents, never a value. Outputs hold NFC access
// data, biometric tokens and personal data, and records leave the device.

#include <string>

#include "Core/analytics/flow_state_reason.h"
#include "Core/foundation/execution_result.h"
#include "Core/foundation/json.h"

namespace core {

// "exit(consentDenied)", "skip", "output(unsupported({reason}))",
// "output(data({a, b}, complete: true))": documents as outputOutline shows
// them.
std::string describe(const ExecutionResult& result);

// The flow-state reason an exit reason is reported with ("UserExit", ...).
FlowStateReason::Exit flowStateExitReason(ExecutionResult::ExitReason reason);

}  // namespace core
