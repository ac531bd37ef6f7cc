#pragma once
// The screen of a hosted module: owns the module's web view, loads the
// bridge page into it, evaluates scripts for the executor, starts the module
// and answers the page's navigation and media-capture questions. Main
// thread, except the blocking evaluateJavaScript for background callers.
//
// The page may not leave the bridge origin: a main-frame document of another
// origin is refused with a warning, and so is an error page (a status other
// than 2xx), before any script of it runs. The engine tells the main frame
// from an iframe only once a document's response has arrived; navigations
// are asked about for every frame alike and are all allowed, so that iframes
// of any origin, about:blank, srcdoc and data: included, keep working. Camera
// and microphone are granted only while the main frame shows the bridge
// origin. pageView() stands for the page in the controller's view: the
// desktop window shows the page on its rectangle.
//
// A load of the bridge page that fails, times out or is refused, a web
// process that goes away and a page that sends no bootstrap signal within
// bootstrapSignalLimit after it loaded are reported through the runner
// (CaptureSDKRunner::reportPageFailure), so that every wait of the executor
// ends. A refused navigation of a page that has loaded leaves it where it is.

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>

#include "Core/analytics/logging.h"
#include "Core/configuration/permissions_managing.h"
#include "Core/foundation/json.h"
#include "Core/foundation/untyped_value.h"
#include "Core/web-bridge/capture_sdk_runner.h"
#include "Core/web-bridge/web_view_configuration_parameters.h"
#include "platform/ui/controllers/view.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/web/web_view.h"
#include "public-api/theme.h"

namespace core {

class WebViewController;

class WebViewControllerDelegate {
 public:
  virtual ~WebViewControllerDelegate() = default;
  virtual void webViewControllerDidLoad(WebViewController& controller) = 0;
  virtual void webViewControllerDidFail(WebViewController& controller,
                                        const platform::WebEngineError& error) = 0;
};

class WebViewControllerError : public std::runtime_error {
 public:
  enum class Code { webViewNotReady };
  explicit WebViewControllerError(Code code);
  Code code() const { return code_; }

 private:
  Code code_;
};

class WebViewController : public platform::ui::controllers::ViewController {
 public:
  static constexpr std::chrono::seconds defaultBootstrapSignalLimit{60};

  WebViewController(std::shared_ptr<CaptureSDKRunner> runner,
                    WebViewConfigurationParameters configurationParameters,
                    std::shared_ptr<PermissionsManaging> permissionsManager,
                    std::optional<portica::ThemeMode> theme, std::shared_ptr<const Logging> logger);
  ~WebViewController() override;

  void setDelegate(std::weak_ptr<WebViewControllerDelegate> delegate);
  // Tests shorten the wait for the page's bootstrap signal.
  void setBootstrapSignalLimit(std::chrono::milliseconds limit);
  // Tests: the engine's synthetic camera and microphone stand in for the
  // devices. Takes effect at bootstrapWebModule.
  void setMockCaptureDevices(bool mock) { mockCaptureDevices_ = mock; }

  // Main thread: builds the web context through the runner, makes the web
  // view (none when the context could not be built; the runner has told its
  // delegate) and loads the page.
  void bootstrapWebModule();
  // Main thread: the result or the engine's error reaches `completion` on
  // the main thread; without a web view, webViewNotReady at once.
  void evaluateJavaScript(
      const std::string& script,
      std::function<void(std::optional<UntypedValue>, std::exception_ptr)> completion);
  // Off the main thread: waits for the evaluation and returns its result or
  // throws its error (WebViewControllerError, platform::WebEngineError);
  // a stop request ends the wait with platform::CancellationError, and one
  // made before the call evaluates nothing.
  std::optional<UntypedValue> evaluateJavaScript(const std::string& script,
                                                 std::stop_token stopToken);
  // Main thread: hides the page for 200 ms while the start script runs.
  // Nothing happens without a web view or a start script.
  void startModule(const JSON& input);

  CaptureSDKRunner& runner() { return *runner_; }
  // The module's page; none before bootstrapWebModule or when it failed.
  platform::WebView* webView() { return webView_.get(); }
  // What stands for the page in the controller's view: the sides at the
  // view's edges, top and bottom at its safe area; hidden with the page.
  const std::shared_ptr<platform::ui::controllers::View>& pageView() const { return pageView_; }

 protected:
  void viewDidLayoutSubviews() override;

 private:
  struct PageDelegate;

  std::weak_ptr<WebViewController> weakSelf();
  void layoutPage();
  void setPageHidden(bool hidden);
  bool showsBridgeOrigin(const std::string& url) const;
  void pageDidFinishLoad();
  void pageDidFailLoad(const platform::WebEngineError& error);
  void pageDidTerminate();
  bool shouldShowMainFrameDocument(const std::string& url, int httpStatusCode);
  void decideMediaCapture(const platform::MediaCaptureRequest& request,
                          std::function<void(bool)> decide) const;
  void startBootstrapSignalTimer();

  std::weak_ptr<WebViewControllerDelegate> delegate_;
  std::unique_ptr<platform::WebView> webView_;
  std::shared_ptr<CaptureSDKRunner> runner_;
  WebViewConfigurationParameters configurationParameters_;
  std::shared_ptr<PermissionsManaging> permissionsManager_;
  std::optional<portica::ThemeMode> theme_;
  std::shared_ptr<PageDelegate> pageDelegate_;
  std::chrono::milliseconds bootstrapSignalLimit_ = defaultBootstrapSignalLimit;
  std::shared_ptr<const Logging> logger_;
  std::shared_ptr<platform::ui::controllers::View> pageView_;
  // The bridge page's address: its origin is the one the page may show.
  std::optional<platform::URL> bridgeURL_;
  std::chrono::milliseconds loadTimeout_{0};
  bool mockCaptureDevices_ = false;
  // Why the main frame's last document was refused, until a failed load
  // reports it.
  std::optional<std::string> refusal_;
};

}  // namespace core
