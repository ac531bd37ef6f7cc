#pragma once
// Failures of running a hosted module. They carry no message of their own:
// the run turns them into a public error or a user exit. Their description
// names the case only, never what the page sent.

#include <optional>
#include <string>
#include <variant>

#include "Core/foundation/untyped_value.h"
#include "public-api/kit_error.h"

namespace core {

class WebModuleExecutorError : public portica::KitError {
 public:
  // What an error message of the page stood for.
  struct CaptureError {
    struct Unknown {
      std::optional<UntypedValue> data;
    };
    struct ConsentDenied {};

    static CaptureError unknown(std::optional<UntypedValue> data) {
      return {Unknown{std::move(data)}};
    }
    static CaptureError consentDenied() { return {ConsentDenied{}}; }

    std::variant<Unknown, ConsentDenied> value;
  };

  struct BootstrapFailed {
    std::string reason;
  };
  struct ModuleFinishedWithIncorrectData {
    std::optional<UntypedValue> data;
  };
  struct ModuleUnsupported {
    std::optional<UntypedValue> data;
  };
  struct CannotBootstrapExternalModule {};
  struct WorkflowRunIDNotProvided {};

  using Value = std::variant<BootstrapFailed, ModuleFinishedWithIncorrectData, ModuleUnsupported,
                             CaptureError, CannotBootstrapExternalModule, WorkflowRunIDNotProvided>;

  static WebModuleExecutorError bootstrapFailed(std::string reason) {
    return WebModuleExecutorError(BootstrapFailed{std::move(reason)});
  }
  static WebModuleExecutorError moduleFinishedWithIncorrectData(std::optional<UntypedValue> data) {
    return WebModuleExecutorError(ModuleFinishedWithIncorrectData{std::move(data)});
  }
  static WebModuleExecutorError moduleUnsupported(std::optional<UntypedValue> data) {
    return WebModuleExecutorError(ModuleUnsupported{std::move(data)});
  }
  static WebModuleExecutorError captureError(CaptureError error) {
    return WebModuleExecutorError(std::move(error));
  }
  static WebModuleExecutorError cannotBootstrapExternalModule() {
    return WebModuleExecutorError(CannotBootstrapExternalModule{});
  }
  static WebModuleExecutorError workflowRunIDNotProvided() {
    return WebModuleExecutorError(WorkflowRunIDNotProvided{});
  }

  const Value& value() const { return value_; }
  // True for captureError(consentDenied).
  bool isConsentDenied() const;

  // "WebModuleExecutorError.<case>", or for a capture error
  // "WebModuleExecutorError.captureError(<case>)".
  const char* what() const noexcept override;
  std::string_view typeName() const override { return "Core.WebModuleExecutorError"; }

 private:
  explicit WebModuleExecutorError(Value value) : value_(std::move(value)) {}
  Value value_;
};

}  // namespace core
