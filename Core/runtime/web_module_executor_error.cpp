/*
 * Reads the variant behind the error to tell whether consent was refused and to pick a fixed
 * description. Only the active alternative matters, so a stored reason or data never shows up in
 * the text.
 */
#include "Core/runtime/web_module_executor_error.h"

namespace core {

bool WebModuleExecutorError::isConsentDenied() const {
  // Null for the alternatives other than CaptureError, so the inner variant is read only when
  // there is one.
  const auto* error = std::get_if<CaptureError>(&value_);
  return error && std::holds_alternative<CaptureError::ConsentDenied>(error->value);
}

const char* WebModuleExecutorError::what() const noexcept {
  // One overload per alternative and no catch-all: an alternative added to Value without a text
  // here stops the build. String literals keep the returned pointer valid after the error is gone.
  struct Name {
    const char* operator()(const BootstrapFailed&) const {
      return "WebModuleExecutorError.bootstrapFailed";
    }
    const char* operator()(const ModuleFinishedWithIncorrectData&) const {
      return "WebModuleExecutorError.moduleFinishedWithIncorrectData";
    }
    const char* operator()(const ModuleUnsupported&) const {
      return "WebModuleExecutorError.moduleUnsupported";
    }
    const char* operator()(const CaptureError& error) const {
      return std::holds_alternative<CaptureError::ConsentDenied>(error.value)
                 ? "WebModuleExecutorError.captureError(consentDenied)"
                 : "WebModuleExecutorError.captureError(unknown)";
    }
    const char* operator()(const CannotBootstrapExternalModule&) const {
      return "WebModuleExecutorError.cannotBootstrapExternalModule";
    }
    const char* operator()(const WorkflowRunIDNotProvided&) const {
      return "WebModuleExecutorError.workflowRunIDNotProvided";
    }
  };
  return std::visit(Name{}, value_);
}

}  // namespace core
