// What the page's messages do while its module runs: end the two waits,
// map the page's errors, open links, pass on media, analytics and biometric
// tokens, and confirm the exit. Every operation comes on the main thread.

#include <atomic>
#include <utility>

#include "Core/foundation/error_description.h"
#include "Core/runtime/corvane_hosting_controller.h"
#include "Core/runtime/execution_result_description.h"
#include "Core/runtime/navigation_middleware.h"
#include "Core/runtime/web_module_executor_error.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "Core/ui/presentation/modal_presentation_queue.h"
#include "Core/ui/presentation/user_exit_alert.h"
#include "Core/web-bridge/biometric_token_script.h"
#include "Core/web-bridge/bridge_message_bodies.h"
#include "Core/web-bridge/bridge_message_receipt.h"
#include "Core/web-bridge/web_module_executor.h"
#include "Core/web-bridge/web_view.h"
#include "Core/web-bridge/web_view_controller.h"
#include "platform/dispatch/concurrent_queue.h"
#include "platform/dispatch/continuation.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/platform_view.h"
#include "public-api/idv_error.h"
#include "translation-keys/common_translations.h"

namespace core {

using portica::IdvError;
using portica::IdvErrorType;

namespace {

std::exception_ptr idvError(IdvErrorType type, std::optional<std::string> message = std::nullopt) {
  return std::make_exception_ptr(IdvError(type, std::move(message), platform::UUID()));
}

}  // namespace

// The table is built on the first call and only read afterwards. Codes that didError treats on its
// own, such as user_consent_denied, are not in it.
const std::map<std::string, IdvErrorType>& webErrorTypeMapping() {
  static const std::map<std::string, IdvErrorType> mapping = {
      {"invalid_token", IdvErrorType::invalidToken},
      {"expired_token", IdvErrorType::expiredToken},
      {"geoblocked_request", IdvErrorType::geoBlocked},
      {"exception", IdvErrorType::genericException},
      {"unsupported", IdvErrorType::unsupportedError},
      {"unsupported_feature", IdvErrorType::unsupportedFeatureError},
      {"invalid_sdk_parameter", IdvErrorType::invalidSdkParameter},
      {"unsupported_sdk_version", IdvErrorType::sdkVersionInsufficient},
      {"no_camera", IdvErrorType::cameraNotDetected},
      {"uncaught_fetch_error", IdvErrorType::networkException},
      {"lazy_component_load_error", IdvErrorType::moduleLoadError},
      {"module_load_error", IdvErrorType::moduleLoadError},
      {"api_error", IdvErrorType::apiError},
      {"workflow_abandoned", IdvErrorType::workflowTaskAbandoned},
      {"workflow_error", IdvErrorType::workflowTaskError},
  };
  return mapping;
}

void WebModuleExecutor::didFailBootstrapping(std::optional<UntypedValue> error) {
  inOrder([this, error = std::move(error)] {
    logger_->debug([&] { return "Failed to bootstrap WebView: " + summarizeBridgeValue(error); });
    const auto payload = parseErrorPayload(error);
    const auto reason =
        payload && payload->message ? *payload->message : std::string("Unknown error");
    // Ends only the bootstrap wait, so execute throws out of webViewController before the module
    // is started, and execution_ is left alone. A body that cannot be parsed, or has no message,
    // gives the reason "Unknown error".
    bootstrapCompleted_->resume(
        std::make_exception_ptr(WebModuleExecutorError::bootstrapFailed(reason)));
  });
}

void WebModuleExecutor::didFinishModule(std::optional<UntypedValue> options) {
  inOrder([this, options = std::move(options)] {
    auto outcome = finishResult(options);
    if (auto* result = std::get_if<ExecutionResult>(&outcome)) {
      logger_->debug([&] { return "captureModuleFinish: " + describe(*result); });
      finish(std::move(*result));
    } else {
      execution_->resume(std::make_exception_ptr(std::get<WebModuleExecutorError>(outcome)));
    }
  });
}

// Picks the outcome by the page's error code. No code gives an unknown capture error with the body
// as received, three codes have their own branch, and the rest go through the table: "no_camera"
// becomes cameraNotDetected, an unlisted "foo" becomes genericException. A missing code and a
// denied consent end the wait at once; the others build their error in a later main-queue turn.
void WebModuleExecutor::didError(std::optional<UntypedValue> error) {
  inOrder([this, error = std::move(error)] {
    const auto payload = parseErrorPayload(error);
    // The page's body is never raw bytes here, so the text-body form of an
    // unknown error does not arise.
    if (!payload || !payload->type) {
      execution_->resume(std::make_exception_ptr(WebModuleExecutorError::captureError(
          WebModuleExecutorError::CaptureError::unknown(error))));
      return;
    }
    const std::string& type = *payload->type;
    if (type == "user_consent_denied") {
      execution_->resume(std::make_exception_ptr(WebModuleExecutorError::captureError(
          WebModuleExecutorError::CaptureError::consentDenied())));
      return;
    }
    if (type == "permissions_unavailable") {
      fireErrorOnceOnMain(
          [](WebModuleExecutor& self) { return self.permissionsUnavailableError(); },
          "didError.permissions_unavailable");
      return;
    }
    if (type == "workflow_input_error") {
      auto message = payload->message.value_or("Workflow input error");
      // The message is copied into the block, since the parsed payload is gone when the main queue
      // runs it.
      fireErrorOnceOnMain(
          [message](WebModuleExecutor&) {
            return idvError(IdvErrorType::workflowInputError, message);
          },
          "didError.workflow_input_error");
      return;
    }
    const auto& mapping = webErrorTypeMapping();
    const auto found = mapping.find(type);
    const auto errorType = found != mapping.end() ? found->second : IdvErrorType::genericException;
    auto message = payload->message.value_or("Unknown error");
    fireErrorOnceOnMain(
        [errorType, message](WebModuleExecutor&) { return idvError(errorType, message); },
        "didError." + type);
  });
}

void WebModuleExecutor::didFailWithUnsupportedModule(std::optional<UntypedValue> error) {
  // The page's body is never raw bytes here: an unsupported message always
  // fails the step with the body as received.
  inOrder([this, error = std::move(error)] {
    execution_->resume(
        std::make_exception_ptr(WebModuleExecutorError::moduleUnsupported(std::move(error))));
  });
}

void WebModuleExecutor::didNavigateToExternalLink(const platform::URL& url,
                                                  portica::LinkTarget target) {
  // The URL is captured by value because the message may wait behind a media message and run after
  // this call has returned.
  inOrder([this, url, target] {
    switch (target) {
      case portica::LinkTarget::browser:
        urlOpener_->open(url);
        return;
      case portica::LinkTarget::overlay:
        presentExternalLinkOverlay(url);
        return;
    }
  });
}

// A link that comes while an overlay is up is dropped, not queued. The flag covers this executor's
// own overlay from the request on; the cast catches a navigation controller already presented over
// the module, and gives null when nothing is presented.
void WebModuleExecutor::presentExternalLinkOverlay(const platform::URL& url) {
  if (isOverlayPresenting_) return;
  if (std::dynamic_pointer_cast<CorvaneNavigationController>(
          moduleNavigationController_->presentedViewController())) {
    return;
  }
  isOverlayPresenting_ = true;
  auto& middleware = navigationMiddleware();
  // A plain page: none of the bridge's scripts, no message handler.
  auto overlay = CorvaneHostingController::make(
      platform::ui::PlatformViewWrapper(WebView{url}), middleware.userInterfaceStyle(),
      NavigationBarStyle::solid, middleware.tokensTheme());
  // The callback hops to the main queue because the flag belongs to that thread, and holds the
  // executor weakly so that the overlay does not keep it alive.
  middleware.present(std::move(overlay), true, true, [weak = weak_from_this()] {
    platform::mainQueue()->async([weak] {
      if (const auto self = weak.lock()) self->isOverlayPresenting_ = false;
    });
  });
}

// Releases the thread waiting in prefetchWebViewController. If a failure was signalled first, that
// outcome stays and this call changes nothing.
void WebModuleExecutor::didFinishBootstrapping() {
  inOrder([this] { bootstrapCompleted_->resume(); });
}

void WebModuleExecutor::didTriggerExit() {
  inOrder([this] {
    std::shared_ptr<lingoset::CommonTranslations> texts;
    {
      std::lock_guard lock(mutex_);
      texts = commonTranslations_;
    }
    // The texts are stored at the end of the shared task, so an exit before then has no wording
    // for the confirmation. The run then ends as a user exit without asking.
    if (!texts) {
      logger_->warning("Failed to retrieve Common translations in WebModuleExecutor");
      finish(ExecutionResult::exit(ExecutionResult::ExitReason::userExit));
      return;
    }
    platform::mainQueue()->async([weak = weak_from_this(), texts] {
      const auto self = weak.lock();
      if (!self) return;
      // The first callback lets deferred presentations go on and leaves the run waiting. The
      // second stops further presentations before it finishes, so the queue is already closed when
      // execute is released.
      auto alert = makeForUserExit(
          *texts,
          [weak] {
            if (const auto self = weak.lock()) {
              self->navigationMiddleware().presentationQueue().resumeDeferredPresentation();
            }
          },
          [weak] {
            if (const auto self = weak.lock()) {
              self->navigationMiddleware().presentationQueue().preventFurtherPresentations();
              self->finish(ExecutionResult::exit(ExecutionResult::ExitReason::userExit));
            }
          });
      self->navigationMiddleware().present(std::move(alert), false, true, nullptr);
    });
  });
}

void WebModuleExecutor::didSendAnalyticsV2(std::optional<UntypedValue> analyticsData) {
  inOrder([this, analyticsData = std::move(analyticsData)] {
    auto event = analyticsEventAndContext(analyticsData);
    if (!event) {
      logger_->warning([&] {
        return "analyticsSend in incorrect format: " + summarizeBridgeValue(analyticsData);
      });
      return;
    }
    logger_->debug(
        [&] { return "Received analytics event: " + summarizeBridgeValue(analyticsData); });
    // The block holds the tracker instead of the executor, so a queued event is still tracked when
    // the executor is gone. inOrder settles only when the event is queued, not when it is tracked.
    platform::globalQueue()->async([tracker = analyticsTracker_, event = std::move(*event)] {
      tracker->track(event.first, event.second);
    });
  });
}

void WebModuleExecutor::didReceiveOnMediaPayload(std::optional<UntypedValue> payload) {
  std::optional<std::string> instructionID;
  {
    std::lock_guard lock(mutex_);
    instructionID = currentInstructionID_;
  }
  if (!instructionID) {
    inOrder([this] { logger_->warning("onMedia received but currentInstructionID is nil"); });
    return;
  }
  // The bytes are converted off the main thread; what comes after waits
  // until the result has reached onMedia.
  auto pending = std::make_shared<PendingMessage>();
  // Takes the message's place in line before the conversion starts, with no handler and ready
  // still false. Take media A, media B, then a finish: if B is converted first, the drain stops at
  // A. Once A is ready, A, B and the finish are handled in that order, so that finish cannot
  // release execute before both results are handed on.
  pendingMessages_.push_back(pending);
  platform::globalQueue()->async([weak = weak_from_this(), builder = mediaResultBuilder_,
                                  payload = std::move(payload), id = std::move(*instructionID),
                                  pending]() mutable {
    auto result = builder.makeMediaResult(payload, id);
    payload.reset();
    platform::mainQueue()->async([weak, pending, result = std::move(result)] {
      const auto self = weak.lock();
      if (!self) return;
      // A strong capture would make a cycle, as the executor's own queue holds this handler. The
      // plain pointer is enough, because the handler is called only from drainPendingMessages on a
      // live executor.
      pending->handle = [self = self.get(), result] {
        if (!result) {
          self->logger_->error("didReceivedOnMediaPayload: failed to parse media payload");
          return;
        }
        if (self->mediaCallbackHandler_) self->mediaCallbackHandler_->handleMedia(*result);
      };
      // Set for a failed conversion as well; otherwise the messages behind it would wait for good.
      pending->ready = true;
      self->drainPendingMessages();
    });
  });
}

void WebModuleExecutor::didGenerateBiometricToken(const std::string& customerUserHash,
                                                  const std::string& encryptedBiometricToken) {
  inOrder([this, customerUserHash, encryptedBiometricToken] {
    if (!biometricsTokenHandler_) {
      logger_->warning(
          "onBiometricTokenGenerated received but no biometricsTokenHandler is registered");
      return;
    }
    biometricsTokenHandler_->onTokenGenerated(customerUserHash, encryptedBiometricToken);
  });
}

void WebModuleExecutor::didRequestBiometricToken(const std::string& customerUserHash) {
  inOrder([this, customerUserHash] {
    if (!biometricsTokenHandler_) {
      logger_->warning(
          "onBiometricTokenRequested received but no biometricsTokenHandler is registered");
      return;
    }
    // The integrator may answer on any thread, late or more than once: the
    // first answer is evaluated on the main thread, the others are dropped.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    biometricsTokenHandler_->onTokenRequested(
        customerUserHash, [weak = weak_from_this(), answered](std::string token) {
          // exchange gives back the earlier value: the first answer reads false and goes on, a
          // later one reads true and returns, also when two threads answer together.
          if (answered->exchange(true)) return;
          platform::mainQueue()->async([weak, script = provideBiometricTokenScript(token)] {
            const auto self = weak.lock();
            if (!self) return;
            // The page may ask for a token while the shared task is still running; the script then
            // waits until the task settles. After a failed task it is dropped.
            self->whenViewControllerReady(
                [script](const std::shared_ptr<WebViewController>& controller) {
                  controller->evaluateJavaScript(script, [](auto, auto) {});
                });
          });
        });
  });
}

void WebModuleExecutor::didReceivePermissionDenied(std::optional<UntypedValue> data) {
  inOrder([this, data = std::move(data)] {
    const auto flags = permissionDeniedFlags(data);
    fireErrorOnceOnMain(
        [flags](WebModuleExecutor& self) {
          return self.permissionDeniedError(flags.video, flags.audio);
        },
        "didReceivePermissionDenied");
  });
}

// Follows the page's flags while they name one device: video true and audio false gives
// cameraPermissionDenied. With both set, the permissions manager decides, camera first; if it
// reports neither as denied, the error is generic.
std::exception_ptr WebModuleExecutor::permissionDeniedError(bool video, bool audio) const {
  if (!video && !audio) {
    return idvError(IdvErrorType::genericException, "Unknown permission denied");
  }
  if (!video) return idvError(IdvErrorType::microphonePermissionDenied);
  if (!audio) return idvError(IdvErrorType::cameraPermissionDenied);
  if (permissionsManager_->permissionStatus(Permission::camera) ==
      PermissionAuthorisationStatus::denied) {
    return idvError(IdvErrorType::cameraPermissionDenied);
  }
  if (permissionsManager_->permissionStatus(Permission::microphone) ==
      PermissionAuthorisationStatus::denied) {
    return idvError(IdvErrorType::microphonePermissionDenied);
  }
  return idvError(IdvErrorType::genericException, "Permission unavailable");
}

// The page names no device here, so the current permissions decide. The camera is tested first:
// with both denied the error names the camera, and microphonePermissionDenied is left for a
// microphone denied alone.
std::exception_ptr WebModuleExecutor::permissionsUnavailableError() const {
  const auto camera = permissionsManager_->permissionStatus(Permission::camera);
  const auto microphone = permissionsManager_->permissionStatus(Permission::microphone);
  if (camera == PermissionAuthorisationStatus::denied) {
    return idvError(IdvErrorType::cameraPermissionDenied);
  }
  if (microphone != PermissionAuthorisationStatus::denied) {
    return idvError(IdvErrorType::genericException, "Unknown permission denied");
  }
  return idvError(IdvErrorType::microphonePermissionDenied);
}

// What resume returns is ignored: if the run has already ended, the earlier outcome stands and
// this one is dropped.
void WebModuleExecutor::finish(ExecutionResult result) {
  execution_->resume(std::move(result));
}

void WebModuleExecutor::fireErrorOnce(std::exception_ptr error, const std::string& source) {
  // first is false when an outcome was already there; the log line is then the only effect. The
  // error is passed without a move because the log still describes it.
  const bool first = execution_->resume(error);
  logger_->debug([&] {
    return std::string(first ? "🚫 Fired error once. source="
                             : "🔁 Ignoring duplicate error (already finished). source=") +
           source + " error=" + errorDescription(error);
  });
}

// makeError receives the executor as an argument, so a caller's block need not capture it, and
// permissions are read when the error is built. As that happens in a later turn, an outcome that
// reaches execution_ in between wins and the error is only logged.
void WebModuleExecutor::fireErrorOnceOnMain(
    std::function<std::exception_ptr(WebModuleExecutor&)> makeError, std::string source) {
  platform::mainQueue()->async(
      [weak = weak_from_this(), makeError = std::move(makeError), source = std::move(source)] {
        if (const auto self = weak.lock()) self->fireErrorOnce(makeError(*self), source);
      });
}

// A handler may capture this directly: it either runs before the call returns or sits in
// pendingMessages_, which goes with the executor. A message queued here is ready from the start,
// since it waits only for those ahead of it.
void WebModuleExecutor::inOrder(std::function<void()> handle) {
  if (pendingMessages_.empty()) {
    handle();
    return;
  }
  auto pending = std::make_shared<PendingMessage>();
  pending->handle = std::move(handle);
  pending->ready = true;
  pendingMessages_.push_back(std::move(pending));
}

void WebModuleExecutor::drainPendingMessages() {
  // Stops at the first message still being converted, even if later ones are ready; that message's
  // own completion calls the drain again.
  while (!pendingMessages_.empty() && pendingMessages_.front()->ready) {
    const auto next = pendingMessages_.front();
    // Removed before it is handled, so a drain or a new message started from inside the handler
    // does not meet it again. The local next keeps it alive meanwhile.
    pendingMessages_.pop_front();
    next->handle();
  }
}

}  // namespace core
