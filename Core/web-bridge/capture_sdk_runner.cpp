/*
 * Stands between a hosted page and the module that shows it. buildWebContext prepares the request
 * and the web view configuration, the script engine then hands each accepted message to
 * webViewScriptEngineDidReceive, and that makes the matching delegate call. Failures to build the
 * context take the same path as a page's own error, while reportPageFailure covers those seen from
 * outside the page. The two share bootstrapSignalled_, which is cleared per context and decides
 * how an outside failure is named.
 */
#include "Core/web-bridge/capture_sdk_runner.h"

#include <exception>
#include <utility>

#include "Core/foundation/error_description.h"
#include "Core/foundation/functional.h"
#include "Core/web-bridge/bridge_message_bodies.h"
#include "Core/web-bridge/capture_sdk_test_scripts.h"
#include "platform/dispatch/main_queue.h"

namespace core {

namespace {

// The body the page would have posted for a failure: [{<members>}].
UntypedValue failureBody(UntypedMap members) {
  // The members become one object in a one-element array, because the page's functions post their
  // argument list as the body and an error is its first argument.
  return UntypedArray{UntypedValue(std::move(members))};
}

}  // namespace

std::shared_ptr<CaptureSDKRunner> CaptureSDKRunner::make(
    std::shared_ptr<const Logging> logger,
    std::shared_ptr<const CaptureSDKRequestBuilding> requestBuilder,
    std::shared_ptr<const CaptureSDKConfigProviding> configProvider,
    std::optional<bool> setAriaLabelToDataQa,
    std::optional<platform::URL> videoUrlForDocumentCaptureTests,
    std::shared_ptr<WebViewScriptEngine> webViewScriptEngine) {
  // The constructor is private, which std::make_shared cannot reach, hence the plain new.
  std::shared_ptr<CaptureSDKRunner> runner(new CaptureSDKRunner(
      std::move(logger), std::move(requestBuilder), std::move(configProvider), setAriaLabelToDataQa,
      std::move(videoUrlForDocumentCaptureTests), std::move(webViewScriptEngine)));
  // This waits until a shared_ptr owns the runner, since a constructor has none to hand out. The
  // engine is reached through the member because the parameter was moved from above.
  runner->webViewScriptEngine_->setDelegate(runner);
  return runner;
}

CaptureSDKRunner::CaptureSDKRunner(std::shared_ptr<const Logging> logger,
                                   std::shared_ptr<const CaptureSDKRequestBuilding> requestBuilder,
                                   std::shared_ptr<const CaptureSDKConfigProviding> configProvider,
                                   std::optional<bool> setAriaLabelToDataQa,
                                   std::optional<platform::URL> videoUrlForDocumentCaptureTests,
                                   std::shared_ptr<WebViewScriptEngine> webViewScriptEngine)
    : logger_(std::move(logger)),
      requestBuilder_(std::move(requestBuilder)),
      captureWebSDKConfigProvider_(std::move(configProvider)),
      setAriaLabelToDataQa_(setAriaLabelToDataQa),
      videoUrlForDocumentCaptureTests_(std::move(videoUrlForDocumentCaptureTests)),
      webViewScriptEngine_(std::move(webViewScriptEngine)) {}

void CaptureSDKRunner::setDelegate(std::weak_ptr<CaptureSDKRunnerDelegate> delegate) {
  // Held weakly, so the runner does not keep its delegate alive. Each use locks it again, and once
  // the delegate is gone its calls are skipped.
  delegate_ = std::move(delegate);
}

BridgeBootstrapVariant CaptureSDKRunner::bootstrapFor(
    const WebViewConfigurationParameters& parameters) const {
  // Both lambdas spell out their return type: the provider's two methods return different payload
  // types, and std::visit needs one common type from every alternative.
  return std::visit(
      Overloaded{
          [&](const WebViewConfigurationParameters::ManuallyMapped& classic)
              -> BridgeBootstrapVariant {
            const auto& p = classic.parameters;
            return captureWebSDKConfigProvider_->manuallyMappedBootstrap(
                p.module, p.moduleVersion, p.configuration, p.taskDefinitionId, p.taskId,
                p.workflowRunID);
          },
          [&](const WebViewConfigurationParameters::RawJSON& workflow) -> BridgeBootstrapVariant {
            const auto& p = workflow.parameters;
            return captureWebSDKConfigProvider_->rawJSONBootstrap(p.task.definitionId, p.task.id,
                                                                  p.configuration, p.workflowRunID);
          },
      },
      parameters.value);
}

std::optional<CaptureSDKRunner::Context> CaptureSDKRunner::buildWebContext(
    const WebViewConfigurationParameters& parameters) {
  // Cleared before anything can throw, so a failure of the new page counts as a bootstrap failure
  // even if the previous page had signalled.
  bootstrapSignalled_ = false;
  try {
    // The request comes first: the bootstrap script runs only on its origin.
    platform::URLRequest request = requestBuilder_->request();
    auto configuration =
        webViewScriptEngine_->makeConfiguration(bootstrapFor(parameters), request.url.origin());
    // The test scripts are appended after whatever the engine put into the configuration. The
    // camera mock is injected at document start, ahead of the page's own scripts, so that they
    // find the mock in place.
    if (videoUrlForDocumentCaptureTests_) {
      configuration.mediaPlaybackRequiresUserAction = false;
      configuration.userScripts.push_back({cameraMockScript(*videoUrlForDocumentCaptureTests_),
                                           platform::UserScriptInjectionTime::atDocumentStart,
                                           true});
    }
    // An absent setting counts as false. This script waits for the document's end, when the
    // elements it works on have been parsed.
    if (setAriaLabelToDataQa_.value_or(false)) {
      configuration.userScripts.push_back(
          {ariaLabelScript(), platform::UserScriptInjectionTime::atDocumentEnd, true});
    }
    logger_->info("Web context was successfully built");
    return Context{std::move(configuration), std::move(request)};
  } catch (const std::exception&) {
    // Taken inside the handler, because std::current_exception gives null once the handler has
    // been left.
    const auto error = std::current_exception();
    logger_->error(error, "Failed to build web context");
    // Goes through the message entry point, so the delegate's didError runs before this method
    // returns none. A module error leaves bootstrapSignalled_ false. The body here is an opaque
    // object with the description, not the array a page would post, so readers of didError bodies
    // must accept both.
    webViewScriptEngineDidReceive(CaptureSDKCallback::captureModuleError,
                                  UntypedValue(OpaqueObject{errorDescription(error)}));
    return std::nullopt;
  }
}

std::optional<std::string> CaptureSDKRunner::startScript(const JSON& input) const {
  try {
    // The builder throws when the input's text is not valid UTF-8; the handler below turns that
    // into none.
    return webViewScriptEngine_->scriptBuilder().startScript(input);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

void CaptureSDKRunner::webViewScriptEngineDidReceive(CaptureSDKCallback type,
                                                     std::optional<UntypedValue> body) {
  // Noted before the delegate is looked up, so the signal counts even when nobody listens. It also
  // means that a reportPageFailure made from within the bootstrap call already goes out as a
  // module error.
  if (type == CaptureSDKCallback::bootstrapComplete || type == CaptureSDKCallback::bootstrapError) {
    bootstrapSignalled_ = true;
  }
  // The first switch takes the three types whose bodies must be decoded into typed arguments. Each
  // of them returns from here, and a body that yields no value ends the message without a delegate
  // call.
  switch (type) {
    case CaptureSDKCallback::onBiometricTokenRequested: {
      const auto hash = biometricTokenRequest(body, *logger_);
      if (!hash) return;
      if (const auto delegate = delegate_.lock()) delegate->didRequestBiometricToken(*hash);
      return;
    }
    case CaptureSDKCallback::onBiometricTokenGenerated: {
      const auto token = generatedBiometricToken(body, *logger_);
      if (!token) return;
      if (const auto delegate = delegate_.lock()) {
        delegate->didGenerateBiometricToken(token->customerUserHash,
                                            token->encryptedBiometricToken);
      }
      return;
    }
    case CaptureSDKCallback::navigationExternalLink: {
      auto link = externalLink(body, *logger_);
      if (!link) return;
      // A later turn of the main queue: the delegate may present a view,
      // which it must not do inside the page's message.
      platform::mainQueue()->async([self = shared_from_this(), link = std::move(*link)] {
        // The task owns the runner through self, so it outlives the wait. The delegate is looked
        // up when the task runs, not when the message came, so one released or replaced in between
        // is respected.
        if (const auto delegate = self->delegate_.lock()) {
          delegate->didNavigateToExternalLink(link.url, link.target);
        }
      });
      return;
    }
    default:
      break;
  }

  const auto delegate = delegate_.lock();
  if (!delegate) return;
  // This switch names every type and has no default, so a compiler that warns about unhandled
  // enumerators points here when one is added. The last three labels were dealt with above and are
  // listed only for that completeness.
  switch (type) {
    case CaptureSDKCallback::bootstrapError:
      return delegate->didFailBootstrapping(std::move(body));
    case CaptureSDKCallback::bootstrapComplete:
      // The body is dropped for this type, as it is for crossDeviceStart and navigationExit, whose
      // delegate methods take no argument.
      return delegate->didFinishBootstrapping();
    case CaptureSDKCallback::captureModuleFinish:
      return delegate->didFinishModule(std::move(body));
    case CaptureSDKCallback::captureModuleError:
      return delegate->didError(std::move(body));
    case CaptureSDKCallback::captureModuleUnsupported:
      return delegate->didFailWithUnsupportedModule(std::move(body));
    case CaptureSDKCallback::crossDeviceStart:
      return delegate->didStartCrossDevice();
    case CaptureSDKCallback::navigationExit:
      return delegate->didTriggerExit();
    case CaptureSDKCallback::analyticsV2Send:
      return delegate->didSendAnalyticsV2(std::move(body));
    case CaptureSDKCallback::onMedia:
      return delegate->didReceiveOnMediaPayload(std::move(body));
    case CaptureSDKCallback::permissionDenied:
      return delegate->didReceivePermissionDenied(std::move(body));
    case CaptureSDKCallback::navigationExternalLink:
    case CaptureSDKCallback::onBiometricTokenGenerated:
    case CaptureSDKCallback::onBiometricTokenRequested:
      return;
  }
}

void CaptureSDKRunner::reportPageFailure(const std::string& reason) {
  const auto delegate = delegate_.lock();
  if (!delegate) return;
  // Reporting does not set the flag: two failures before any signal both arrive as bootstrap
  // failures. With a page that posted bootstrapComplete and then lost its process, the same call
  // takes the other branch.
  if (!bootstrapSignalled_) {
    delegate->didFailBootstrapping(failureBody({{"message", reason}}));
  } else {
    delegate->didError(failureBody({{"type", "exception"}, {"message", reason}}));
  }
}

}  // namespace core
