/*
 * Turns an execution result into log text and an exit reason into its analytics counterpart. Text
 * is built by visiting the result's variant, and documents pass through outputOutline rather than
 * being printed directly.
 */
#include "Core/runtime/execution_result_description.h"

#include "Core/runtime/output_outline.h"

namespace core {

// The switch has no default, so a compiler that checks enum switches can point out a new reason
// left unmapped; a value outside the enumerators ends up as userExit.
FlowStateReason::Exit flowStateExitReason(ExecutionResult::ExitReason reason) {
  switch (reason) {
    case ExecutionResult::ExitReason::userExit:
      return FlowStateReason::Exit::userExit;
    case ExecutionResult::ExitReason::consentDenied:
      return FlowStateReason::Exit::consentDenied;
    case ExecutionResult::ExitReason::requiredNfcNotCompleted:
      return FlowStateReason::Exit::requiredNfcNotCompleted;
  }
  return FlowStateReason::Exit::userExit;
}

namespace {

std::string exitCaseName(ExecutionResult::ExitReason reason) {
  switch (reason) {
    case ExecutionResult::ExitReason::userExit:
      return "userExit";
    case ExecutionResult::ExitReason::consentDenied:
      return "consentDenied";
    case ExecutionResult::ExitReason::requiredNfcNotCompleted:
      return "requiredNfcNotCompleted";
  }
  return "userExit";
}

// std::visit needs a call operator for each alternative of the result, so a new alternative fails
// to compile until it is described here.
struct Describe {
  std::string operator()(const ExecutionResult::Exit& exit) const {
    return "exit(" + exitCaseName(exit.reason) + ")";
  }
  std::string operator()(const ExecutionResult::Skip&) const { return "skip"; }
  std::string operator()(const ExecutionResult::Output& output) const {
    if (const auto* data = std::get_if<ExecutionResult::Output::Data>(&output.value)) {
      return "output(data(" + outputOutline(data->data) +
             ", complete: " + (data->options.complete ? "true" : "false") + "))";
    }
    // Whatever is not Data must be Unsupported: std::get throws std::bad_variant_access for any
    // other alternative.
    const auto& unsupported = std::get<ExecutionResult::Output::Unsupported>(output.value);
    return "output(unsupported(" + outputOutline(unsupported.data) + "))";
  }
};

}  // namespace

std::string describe(const ExecutionResult& result) {
  return std::visit(Describe{}, result.value);
}

}  // namespace core
