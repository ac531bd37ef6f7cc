/*
 * Hosts the bridge page in a web view and turns what the engine reports into calls on the runner,
 * the controller's delegate and the permissions manager. bootstrapWebModule comes first: it sets
 * the web view, the bridge address and the load timeout that other methods read, then starts the
 * load. Engine callbacks enter through PageDelegate, which locks the controller for the call;
 * messages go on to the runner's script engine, navigation and load events to the controller. Load
 * failures reach the runner at once and the delegate on a later main-queue turn. Background
 * callers post their evaluation to the main queue and block for its outcome.
 */
#include "Core/web-bridge/web_view_controller.h"

#include <algorithm>
#include <utility>

#include "Core/web-bridge/media_capture_permission.h"
#include "Core/web-bridge/script_value_bridging.h"
#include "platform/coding/fatal_error.h"
#include "platform/dispatch/async_after.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/continuation.h"
#include "platform/dispatch/main_queue.h"

namespace core {
namespace {

using platform::WebEngineError;

// The page is hidden this long while the module starts, so that its first
// frames of the start are not seen.
constexpr std::chrono::milliseconds startHidingTime{200};
// Whole seconds are written as seconds, anything else as milliseconds: 60000 ms gives "60 s", 1500
// ms gives "1500 ms".
std::string seconds(std::chrono::milliseconds duration) {
  const auto count = duration.count();
  if (count % 1000 == 0) return std::to_string(count / 1000) + " s";
  return std::to_string(count) + " ms";
}

// What a failed load of the bridge page becomes for the module's waits. The
// engine's detail names the address, which stays out.
std::string loadFailureReason(const WebEngineError& error, std::chrono::milliseconds timeout) {
  switch (error.code()) {
    case WebEngineError::Code::timedOut:
      return "The bridge page did not load within " + seconds(timeout);
    case WebEngineError::Code::navigationRefused:
      return "The bridge page was refused";
    case WebEngineError::Code::noDisplay:
      return "The bridge page cannot be shown: no display";
    default:
      return "The bridge page failed to load";
  }
}

// Scheme and host at most: an address's path and query may carry tokens.
std::string originOf(const std::string& url) {
  if (auto parsed = platform::URL::fromString(url)) return parsed->origin();
  // Reached when the address does not parse: only the text up to the first colon is kept, so an
  // unparsed "foo:bar?x=1" becomes "foo:".
  const auto colon = url.find(':');
  return colon == std::string::npos ? std::string("an address without scheme")
                                    : url.substr(0, colon + 1);
}

}  // namespace

WebViewControllerError::WebViewControllerError(Code code)
    : std::runtime_error("WebViewController.JavaScriptEvaluationError.webViewNotReady"),
      code_(code) {}

// The web view's delegate. It holds the controller weakly and keeps it alive
// until a later turn of the main queue: a call that ends the module must not
// destroy the web view from inside the engine's own callback.
struct WebViewController::PageDelegate final : platform::WebViewDelegate {
  explicit PageDelegate(std::weak_ptr<WebViewController> owner) : owner(std::move(owner)) {}

  template <class F>
  void withController(F&& work) {
    // The strong reference lasts through the whole call, so the work may drop the controller's
    // other owners without destroying it midway. Once the controller is gone, the event is
    // ignored.
    auto controller = owner.lock();
    if (!controller) return;
    work(*controller);
    // The empty block carries the reference onto the queue. If it is the last one, the controller
    // goes when the queue drops the block, after this callback has returned.
    platform::mainQueue()->async([keep = std::move(controller)] {});
  }

  bool webViewShouldReceiveScriptMessage(platform::WebView&,
                                         const platform::PostedScriptMessage& posted) override {
    // With the controller gone the answer is false, so a late message is not taken.
    const auto controller = owner.lock();
    return controller && controller->runner().scriptEngine().shouldReceive(posted);
  }
  void webViewDidReceiveScriptMessage(platform::WebView&,
                                      platform::ScriptMessage&& message) override {
    withController([&](WebViewController& controller) {
      controller.runner().scriptEngine().didReceive(std::move(message));
    });
  }
  void webViewDidRefuseScriptMessage(platform::WebView&, const std::string& handlerName,
                                     platform::ScriptValueRefusal refusal) override {
    withController([&](WebViewController& controller) {
      controller.runner().scriptEngine().didRefuse(handlerName, refusal);
    });
  }
  bool webViewShouldShowMainFrameDocument(platform::WebView&, const std::string& url,
                                          int httpStatusCode) override {
    // Stays false when the controller is gone, which refuses the document.
    bool allowed = false;
    withController([&](WebViewController& controller) {
      allowed = controller.shouldShowMainFrameDocument(url, httpStatusCode);
    });
    return allowed;
  }
  void webViewDidFinishLoad(platform::WebView&, int) override {
    withController([](WebViewController& controller) { controller.pageDidFinishLoad(); });
  }
  void webViewDidFailLoad(platform::WebView&, const WebEngineError& error, bool) override {
    withController([&](WebViewController& controller) { controller.pageDidFailLoad(error); });
  }
  void webViewWebProcessDidTerminate(platform::WebView&) override {
    withController([](WebViewController& controller) { controller.pageDidTerminate(); });
  }
  void webViewRequestMediaCapturePermission(platform::WebView&,
                                            const platform::MediaCaptureRequest& request,
                                            std::function<void(bool)> decide) override {
    auto controller = owner.lock();
    // withController would return without calling decide, so a missing controller is handled here
    // with a denial.
    if (!controller) return decide(false);
    controller->decideMediaCapture(request, std::move(decide));
    platform::mainQueue()->async([keep = std::move(controller)] {});
  }

  std::weak_ptr<WebViewController> owner;
};

WebViewController::WebViewController(std::shared_ptr<CaptureSDKRunner> runner,
                                     WebViewConfigurationParameters configurationParameters,
                                     std::shared_ptr<PermissionsManaging> permissionsManager,
                                     std::optional<portica::ThemeMode> theme,
                                     std::shared_ptr<const Logging> logger)
    : runner_(std::move(runner)),
      configurationParameters_(std::move(configurationParameters)),
      permissionsManager_(std::move(permissionsManager)),
      theme_(theme),
      logger_(std::move(logger)) {}

WebViewController::~WebViewController() = default;

// shared_from_this needs a shared_ptr that already owns the controller, so this cannot be used in
// the constructor. Queued blocks capture the weak form so that a pending timer does not keep a
// closed module alive.
std::weak_ptr<WebViewController> WebViewController::weakSelf() {
  return std::static_pointer_cast<WebViewController>(shared_from_this());
}

void WebViewController::setDelegate(std::weak_ptr<WebViewControllerDelegate> delegate) {
  delegate_ = std::move(delegate);
}

// The timer takes the limit when a page finishes loading; a change after that does not move a wait
// already running.
void WebViewController::setBootstrapSignalLimit(std::chrono::milliseconds limit) {
  bootstrapSignalLimit_ = limit;
}

void WebViewController::bootstrapWebModule() {
  auto context = runner_->buildWebContext(configurationParameters_);
  if (!context) return;
  context->configuration.mockCaptureDevices = mockCaptureDevices_;
  try {
    webView_ = platform::WebView::make(context->configuration);
  } catch (const WebEngineError& error) {
    logger_->error(std::current_exception(), [] { return "Failed to make the web view"; });
    // Without a web view no load event can follow, so the runner has to be told here.
    runner_->reportPageFailure(loadFailureReason(error, context->request.timeoutInterval));
    return;
  }
  // Address and timeout are stored before the load starts: showsBridgeOrigin refuses every
  // document while the address is unset, and pageDidFailLoad quotes the timeout.
  bridgeURL_ = context->request.url;
  loadTimeout_ = context->request.timeoutInterval;
  pageDelegate_ = std::make_shared<PageDelegate>(weakSelf());
  // Attached before load, so that the first events of the load already find their receiver.
  webView_->setDelegate(pageDelegate_);
  pageView_ = std::make_shared<platform::ui::controllers::View>();
  view()->addSubview(pageView_);
  webView_->setPlacement(pageView_);
  // Gives the new page view its frame now instead of waiting for the next layout pass.
  layoutPage();
  webView_->setScrollEnabled(false);
  webView_->load(context->request);
}

void WebViewController::viewDidLayoutSubviews() {
  layoutPage();
}

void WebViewController::layoutPage() {
  // Layout can run before bootstrapWebModule has made the page view.
  if (!pageView_) return;
  const auto& host = view();
  const auto bounds = host->bounds();
  const auto insets = host->safeAreaInsets();
  // With bounds 800 high and insets of 50 at the top and 30 at the bottom, the page starts 50 down
  // and is 720 high. Insets larger than the bounds give height 0, not a negative one.
  pageView_->setFrame({bounds.x, bounds.y + insets.top, bounds.width,
                       std::max(0.0, bounds.height - insets.top - insets.bottom)});
}

void WebViewController::setPageHidden(bool hidden) {
  // bootstrapWebModule makes the web view and then the page view, so this one check covers both.
  // The two are hidden together because the page view stands for the page.
  if (!webView_) return;
  webView_->setHidden(hidden);
  pageView_->setHidden(hidden);
}

void WebViewController::evaluateJavaScript(
    const std::string& script,
    std::function<void(std::optional<UntypedValue>, std::exception_ptr)> completion) {
  if (!webView_) {
    completion(std::nullopt, std::make_exception_ptr(WebViewControllerError(
                                 WebViewControllerError::Code::webViewNotReady)));
    return;
  }
  webView_->evaluateJavaScript(
      script, [completion = std::move(completion)](platform::WebView::EvaluationResult result) {
        if (auto* error = std::get_if<WebEngineError>(&result)) {
          completion(std::nullopt, std::make_exception_ptr(*error));
          return;
        }
        auto& value = std::get<std::optional<platform::ScriptValue>>(result);
        // A script without a result is a success: both arguments are empty. Callers must therefore
        // tell failure by the exception pointer, not by the missing value.
        if (!value) return completion(std::nullopt, nullptr);
        completion(untypedValue(std::move(*value)), nullptr);
      });
}

std::optional<UntypedValue> WebViewController::evaluateJavaScript(const std::string& script,
                                                                  std::stop_token stopToken) {
  // The evaluation is queued on the main thread, so waiting for it there would block the very
  // thread that has to run it.
  if (platform::MainQueue::isMainThread()) {
    platform::fatalError("WebViewController: a blocking evaluation on the main thread");
  }
  // Else the outcome could win the race against the stop already made.
  if (stopToken.stop_requested()) throw platform::CancellationError();
  using Outcome = platform::Continuation<std::optional<UntypedValue>>;
  // Shared between this waiting call and the queued blocks: after a stop ends the wait, a late
  // result still has a live object to resume.
  auto outcome = std::make_shared<Outcome>();
  platform::mainQueue()->async([owner = weakSelf(), script, outcome] {
    auto controller = owner.lock();
    // A controller that went away while the block was queued must still resume the outcome, or the
    // caller would wait until it is stopped.
    if (!controller) {
      outcome->resume(std::make_exception_ptr(
          WebViewControllerError(WebViewControllerError::Code::webViewNotReady)));
      return;
    }
    controller->evaluateJavaScript(
        script, [outcome](std::optional<UntypedValue> value, std::exception_ptr error) {
          if (error) {
            outcome->resume(std::move(error));
          } else {
            outcome->resume(std::move(value));
          }
        });
  });
  // A stop ends only the wait. The queued block does not look at the token, so the script may
  // still run afterwards.
  return outcome->wait(std::move(stopToken));
}

void WebViewController::startModule(const JSON& input) {
  auto script = runner_->startScript(input);
  if (!script || !webView_) return;
  webView_->evaluateJavaScript(*script, [](platform::WebView::EvaluationResult) {});
  // The timer below shows the page again whatever becomes of the script, whose result is dropped
  // above.
  setPageHidden(true);
  platform::asyncAfter(platform::mainQueue(), startHidingTime, [owner = weakSelf()] {
    if (auto controller = owner.lock()) controller->setPageHidden(false);
  });
}

bool WebViewController::showsBridgeOrigin(const std::string& url) const {
  if (!bridgeURL_) return false;
  // An address that does not parse counts as foreign, as does any address before bridgeURL_ is
  // set.
  auto parsed = platform::URL::fromString(url);
  return parsed && parsed->hasSameOrigin(*bridgeURL_);
}

// The origin is checked before the status, so an error page of another host is reported as a
// change of origin. On the bridge origin 200, 204 and 0 pass, while 304, 404 and 500 are refused.
bool WebViewController::shouldShowMainFrameDocument(const std::string& url, int httpStatusCode) {
  if (!showsBridgeOrigin(url)) {
    logger_->warning([&] {
      return "Refused a main-frame navigation away from the bridge origin, to " + originOf(url);
    });
    // Kept for pageDidFailLoad: returning false only refuses the document, and the runner hears
    // the reason when the load is reported as failed.
    refusal_ = "The bridge page was refused: it led to another origin";
    return false;
  }
  // An error page of the bridge host is no bridge page (0: no HTTP server).
  if (httpStatusCode != 0 && (httpStatusCode < 200 || httpStatusCode >= 300)) {
    logger_->warning([&] {
      return "Refused a main-frame document with HTTP status " + std::to_string(httpStatusCode);
    });
    refusal_ = "The bridge page answered with HTTP status " + std::to_string(httpStatusCode);
    return false;
  }
  return true;
}

void WebViewController::pageDidFinishLoad() {
  // The delegate is called on a later turn, outside the engine's callback, and is looked up only
  // then, so one replaced or released in between is not called.
  platform::mainQueue()->async([owner = weakSelf()] {
    auto controller = owner.lock();
    if (!controller) return;
    if (auto delegate = controller->delegate_.lock())
      delegate->webViewControllerDidLoad(*controller);
  });
  // The wait for the signal counts from the end of the load, so a slow load does not use up any of
  // it.
  startBootstrapSignalTimer();
}

void WebViewController::startBootstrapSignalTimer() {
  platform::asyncAfter(platform::mainQueue(), bootstrapSignalLimit_, [owner = weakSelf()] {
    auto controller = owner.lock();
    // The timer is never cancelled; it checks on expiry whether there is still something to
    // report. A signal that has arrived by then makes it do nothing.
    if (!controller || !controller->webView_ || controller->runner_->bootstrapSignalled()) return;
    controller->runner_->reportPageFailure("The bridge page sent no bootstrap signal within " +
                                           seconds(controller->bootstrapSignalLimit_));
  });
}

// The error is copied into the queued block because the reference need not outlive the callback.
// The runner is told within this call, so it hears of the failure before the delegate does. A
// stored refusal is used once and cleared: after a refused 404 the reason is "The bridge page
// answered with HTTP status 404", not the general refusal text.
void WebViewController::pageDidFailLoad(const WebEngineError& error) {
  platform::mainQueue()->async([owner = weakSelf(), error] {
    auto controller = owner.lock();
    if (!controller) return;
    if (auto delegate = controller->delegate_.lock()) {
      delegate->webViewControllerDidFail(*controller, error);
    }
  });
  // A refusal of ours says best why the load ended.
  auto reason = error.code() == WebEngineError::Code::navigationRefused && refusal_
                    ? *std::exchange(refusal_, std::nullopt)
                    : loadFailureReason(error, loadTimeout_);
  runner_->reportPageFailure(reason);
}

// Only the runner is told; the controller's delegate has no call for this event.
void WebViewController::pageDidTerminate() {
  runner_->reportPageFailure("The bridge page's web process ended");
}

void WebViewController::decideMediaCapture(const platform::MediaCaptureRequest& request,
                                           std::function<void(bool)> decide) const {
  // No bridge address, or a request that maps to no permission, is denied before the permissions
  // manager is asked. Every path below either calls decide or hands it on to request.
  const auto permission = bridgeURL_ ? mediaCapturePermission(request, *bridgeURL_) : std::nullopt;
  if (!permission) return decide(false);
  switch (permissionsManager_->permissionStatus(*permission)) {
    case PermissionAuthorisationStatus::granted:
      return decide(true);
    case PermissionAuthorisationStatus::denied:
    case PermissionAuthorisationStatus::restricted:
      return decide(false);
    case PermissionAuthorisationStatus::undetermined:
      // The engine has no prompt of its own: the kit's request asks.
      permissionsManager_->request(*permission, std::move(decide));
      return;
  }
  // Reached only by a status outside the cases above; the page still gets an answer, a denial.
  decide(false);
}

}  // namespace core
