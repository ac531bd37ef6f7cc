#pragma once
// How a module run ends: it exits the flow, produces an output, or is
// skipped.

#include <variant>

#include "Core/foundation/json.h"
#include "Core/foundation/module_options.h"

namespace core {

struct ExecutionResult {
  enum class ExitReason { userExit, consentDenied, requiredNfcNotCompleted };

  struct Output {
    // The module cannot serve the request; the run reports an error.
    struct Unsupported {
      JSON data;
      bool operator==(const Unsupported&) const = default;
    };
    // The module's output document, stored through the navigator.
    struct Data {
      JSON data;
      ModuleOptions options;
      bool operator==(const Data&) const = default;
    };

    static Output unsupported(JSON data) { return {Unsupported{std::move(data)}}; }
    static Output data(JSON data, ModuleOptions options) {
      return {Data{std::move(data), options}};
    }

    std::variant<Unsupported, Data> value;
    bool operator==(const Output&) const = default;
  };

  struct Exit {
    ExitReason reason;
  };
  struct Skip {};

  static ExecutionResult exit(ExitReason reason) { return {Exit{reason}}; }
  static ExecutionResult output(Output output) { return {std::move(output)}; }
  static ExecutionResult skip() { return {Skip{}}; }

  // The output case holds the Output itself.
  std::variant<Exit, Output, Skip> value;
};

}  // namespace core
