// What the run does with a module's result, and how it ends on an error.

#include "Core/analytics/error_info_conversion.h"
#include "Core/analytics/flow_state_events.h"
#include "Core/analytics/idv_error_conversion.h"
#include "Core/foundation/main_queue_hop.h"
#include "Core/foundation/sdk_error.h"
#include "Core/network/session_configuration.h"
#include "Core/runtime/capture_run.h"
#include "Core/runtime/execution_result_description.h"
#include "Core/runtime/module_analytics.h"
#include "Core/runtime/output_outline.h"
#include "Core/runtime/public_error.h"
#include "Core/runtime/web_module_executor_error.h"
#include "analytics-events/module_state_event.h"

namespace core {

using eventline::ModuleInfo;
using eventline::ModuleStateEvent;

namespace {

// The error information is left out except for interrupted modules.
ModuleStateEvent moduleEvent(ModuleStateEvent::State state, const ModuleInfo& moduleInfo,
                             std::optional<eventline::ErrorInfo> errorInfo = std::nullopt) {
  return ModuleStateEvent("ModuleStateEvent", std::nullopt, false, eventline::EventType::essential,
                          state, std::nullopt, std::move(errorInfo), moduleInfo);
}

// How start() ends for an error: the flow error's reason (none: no event),
// and the error thrown, or the user exit of a denied consent.
struct Failure {
  std::optional<FlowStateReason::Error> reason;
  bool consentDenied = false;
};

// The first match wins, so the order of the checks matters. An SDKError gives its own reason if it
// has one, otherwise genericException; a denied consent gives no reason but sets the flag; an
// IdvError gives a reason only for the camera and microphone permissions. Rethrowing is the way to
// get at the type behind an exception_ptr.
Failure classify(const std::exception_ptr& error) {
  using Reason = FlowStateReason::Error;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& thrown) {
    const auto* sdkError = dynamic_cast<const SDKError*>(&thrown);
    // A cross-cast: the interface need not derive from std::exception, as long as the thrown
    // object has both as bases.
    const auto* representable = dynamic_cast<const FlowStateEventRepresentable*>(&thrown);
    if (sdkError && representable) return {representable->analyticsStateReason()};
    if (sdkError) return {Reason::genericException};
    if (const auto* web = dynamic_cast<const WebModuleExecutorError*>(&thrown)) {
      // Other web module errors fall through to the checks below.
      if (web->isConsentDenied()) return {std::nullopt, true};
    }
    if (const auto* idvError = dynamic_cast<const portica::IdvError*>(&thrown)) {
      switch (idvError->type()) {
        case portica::IdvErrorType::cameraPermissionDenied:
          return {Reason::cameraPermissionDenied};
        case portica::IdvErrorType::microphonePermissionDenied:
          return {Reason::microphonePermissionDenied};
        default:
          // Returns before the certificate pinning check, so for such an IdvError no flow event is
          // tracked, though endWithFailure still throws it.
          return {std::nullopt};
      }
    }
  } catch (...) {
  }
  // Reached by errors no check above matched, and by thrown values that do not derive from
  // std::exception.
  if (isCertificatePinningFailure(error)) return {Reason::networkException};
  return {Reason::genericException};
}

}  // namespace

// Sorts the result into exit, skip, unsupported output or data. Exit and unsupported output end
// the flow; skip and data move the navigator on and let the loop proceed, unless the navigator
// throws.
CaptureRun::StepOutcome CaptureRun::handleResult(
    const ExecutionResult& result, const portica::Module& module, ModuleInfo::Variant variant,
    const std::string& instructionID, const JSON& configuration, std::stop_token stopToken) {
  const auto& logger = *dependencies_.logger;
  logger.debug([&] { return "Handling result: " + describe(result) + "."; });

  if (const auto* exit = std::get_if<ExecutionResult::Exit>(&result.value)) {
    const auto reason = flowStateExitReason(exit->reason);
    logger.debug([&] { return "Output: Exit -> " + std::string(platform::rawValue(reason)); });
    // Tracked even for a stopped run; the stop only suppresses the callback below, and the step
    // counts as ended either way.
    dependencies_.analyticsTracker->track(
        flowStateEvent(eventline::FlowStateEvent::State::exited, FlowStateReason::exit(reason)));
    const auto& onUserExit = dependencies_.callbacks->onUserExit();
    if (!stopToken.stop_requested() && onUserExit) onUserExit(portica::UserAction::userExit);
    return StepOutcome::ended;
  }

  const auto moduleInfo = makeModuleInfo(module, variant, instructionID, configuration);
  auto& navigator = *dependencies_.navigator;
  if (std::holds_alternative<ExecutionResult::Skip>(result.value)) {
    logger.debug([&] { return "Skipping module: " + module.name(); });
    // Shown before the navigator call, which can take a while, so the user is not left looking at
    // the finished module.
    showLoading(stopToken);
    try {
      // A skipped module stores nothing and gets no completed event.
      navigator.next(stopToken);
    } catch (...) {
      // Rethrown so that start() ends the run quietly; going on to interrupted() would track an
      // event and log a fatal error for a mere stop.
      if (stopToken.stop_requested()) throw;
      return interrupted(std::current_exception(), moduleInfo, stopToken);
    }
    return StepOutcome::proceed;
  }

  const auto& output = std::get<ExecutionResult::Output>(result.value);
  if (const auto* unsupported = std::get_if<ExecutionResult::Output::Unsupported>(&output.value)) {
    logger.debug([&] { return "Output: Unsupported " + outputOutline(unsupported->data); });
    // Built as an exception_ptr without being thrown, so it takes the same path through fail() as
    // caught errors.
    fail(std::make_exception_ptr(portica::IdvError(portica::IdvErrorType::unsupportedError,
                                                   module.name() + " is not supported.",
                                                   platform::UUID())),
         stopToken);
    return StepOutcome::ended;
  }

  const auto& data = std::get<ExecutionResult::Output::Data>(output.value);
  logger.debug(
      [&] { return "Received output for current step: " + outputOutline(data.data) + "."; });
  showLoading(stopToken);
  // Says that the module delivered its output, not that the output was stored: if store() throws,
  // an interrupted event for the same module follows.
  dependencies_.analyticsTracker->track(
      moduleEvent(ModuleStateEvent::State::completed, moduleInfo));
  try {
    // Must precede next(): if storing fails, the navigator has not been asked to move on.
    navigator.store(data.data, data.options, stopToken);
    navigator.next(stopToken);
  } catch (...) {
    if (stopToken.stop_requested()) throw;
    return interrupted(std::current_exception(), moduleInfo, stopToken);
  }
  return StepOutcome::proceed;
}

// Turns a navigator error into a normal end of the step. The error goes to onError through fail()
// and does not reach start(), which would otherwise handle it a second time.
CaptureRun::StepOutcome CaptureRun::interrupted(std::exception_ptr error,
                                                const ModuleInfo& moduleInfo,
                                                std::stop_token stopToken) {
  // The error information is made before the pointer is moved from on the next statement.
  dependencies_.analyticsTracker->track(
      moduleEvent(ModuleStateEvent::State::interrupted, moduleInfo, makeErrorInfo(error)));
  fail(std::move(error), std::move(stopToken));
  return StepOutcome::ended;
}

// Used where the run itself calls onError; the caller must then return ended, so the loop asks for
// nothing more. The log entry is written even when a stop or an empty callback keeps onError from
// being called.
void CaptureRun::fail(std::exception_ptr error, std::stop_token stopToken) {
  dependencies_.logger->fatal(error, [] { return "SDK flow ended with an error"; });
  const auto& onError = dependencies_.callbacks->onError();
  if (!stopToken.stop_requested() && onError) onError(publicError(error));
}

void CaptureRun::trackFlowError(std::exception_ptr error, FlowStateReason::Error reason) const {
  dependencies_.analyticsTracker->track(eventline::FlowStateEvent(
      "FlowStateEvent", std::nullopt, false, eventline::EventType::essential,
      eventline::FlowStateEvent::State::error, std::string(platform::rawValue(reason)),
      makeErrorInfo(error)));
}

// Called from start()'s catch block, so what it throws leaves start() and the caller passes it to
// onError. This method must not call onError itself, or the integrator would be told twice.
void CaptureRun::endWithFailure(std::exception_ptr error, std::stop_token stopToken) {
  const auto failure = classify(error);
  if (failure.consentDenied) {
    dependencies_.analyticsTracker->track(
        flowStateEvent(eventline::FlowStateEvent::State::error,
                       FlowStateReason::exit(FlowStateReason::Exit::consentDenied)));
    const auto& onUserExit = dependencies_.callbacks->onUserExit();
    if (!stopToken.stop_requested() && onUserExit) {
      onUserExit(portica::UserAction::userConsentDenied);
    }
    // Returning without a throw lets start() end normally, since onUserExit is the one callback
    // for this case.
    return;
  }
  // The event is optional, the throw is not: cameraPermissionDenied is tracked and thrown, while
  // an IdvError of type networkException is only thrown.
  if (failure.reason) trackFlowError(error, *failure.reason);
  throw publicError(error);
}

// The block captures the root controller rather than the run, so it does not need the run to exist
// while it executes.
void CaptureRun::showLoading(std::stop_token stopToken) {
  onMainQueue(std::move(stopToken),
              [root = dependencies_.rootContainerViewController] { root->showLoading(); });
}

}  // namespace core
