#pragma once
// How results and outputs appear in log records: their case and the
// top-level keys of their documents, never a value. Outputs hold NFC access
// data, biometric tokens and personal data, and records leave the device.

#include <string>

#include "Core/analytics/flow_state_reason.h"
#include "Core/foundation/execution_result.h"
#include "Core/foundation/json.h"

namespace core {

// "object(keys: [a, b])" with the keys sorted; for other documents only the
// kind: "array", "string", "number", "boolean", "date", "null".
std::string describeShape(const JSON& document);

// "exit(consentDenied)", "skip", "output(unsupported(object(keys: [...])))",
// "output(data(object(keys: [...]), complete: true))".
std::string describe(const ExecutionResult& result);

// The flow-state reason an exit reason is reported with ("UserExit", ...).
FlowStateReason::Exit flowStateExitReason(ExecutionResult::ExitReason reason);

}  // namespace core
