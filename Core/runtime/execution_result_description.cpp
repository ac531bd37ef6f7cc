#include "Core/runtime/execution_result_description.h"

#include <algorithm>
#include <vector>

namespace core {

std::string describeShape(const JSON& document) {
  switch (document.kind()) {
    case JSON::Kind::object: {
      std::vector<std::string> keys;
      for (const auto& [key, value] : *document.asObject()) keys.push_back(key);
      std::sort(keys.begin(), keys.end());
      std::string text = "object(keys: [";
      for (std::size_t i = 0; i < keys.size(); ++i) text += (i ? ", " : "") + keys[i];
      return text + "])";
    }
    case JSON::Kind::array:
      return "array";
    case JSON::Kind::string:
      return "string";
    case JSON::Kind::number:
      return "number";
    case JSON::Kind::boolean:
      return "boolean";
    case JSON::Kind::date:
      return "date";
    case JSON::Kind::null:
      return "null";
  }
  return "null";
}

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

struct Describe {
  std::string operator()(const ExecutionResult::Exit& exit) const {
    return "exit(" + exitCaseName(exit.reason) + ")";
  }
  std::string operator()(const ExecutionResult::Skip&) const { return "skip"; }
  std::string operator()(const ExecutionResult::Output& output) const {
    if (const auto* data = std::get_if<ExecutionResult::Output::Data>(&output.value)) {
      return "output(data(" + describeShape(data->data) +
             ", complete: " + (data->options.complete ? "true" : "false") + "))";
    }
    const auto& unsupported = std::get<ExecutionResult::Output::Unsupported>(output.value);
    return "output(unsupported(" + describeShape(unsupported.data) + "))";
  }
};

}  // namespace

std::string describe(const ExecutionResult& result) {
  return std::visit(Describe{}, result.value);
}

}  // namespace core
