#pragma once
// Runs one hosted capture module for one instruction: has a web view
// controller load the module's page with its bootstrap payload, waits for
// the page's bootstrap signal, primes camera and microphone, starts the
// module, shows the page and waits for the module's outcome. It is the
// runner's delegate: the page's messages end its two waits and serve media,
// analytics, biometric tokens, links, permission failures and the exit.
//
// Made with std::make_shared. prefetch and execute are called off the main
// thread and end on a stop request; the delegate calls come on the main
// thread. Every wait ends: a failure of the page or its load ends the
// bootstrap wait, and a signal that comes before its waiter is kept for it.

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/analytics/logging.h"
#include "Core/configuration/i18n.h"
#include "Core/configuration/permissions_managing.h"
#include "Core/foundation/system_url_opening.h"
#include "Core/runtime/media_callback_handling.h"
#include "Core/runtime/module_executing.h"
#include "Core/web-bridge/capture_sdk_runner.h"
#include "Core/web-bridge/web_media_result_builder.h"
#include "Core/web-bridge/web_view_configuration_parameters.h"
#include "public-api/biometrics_token_handler.h"
#include "public-api/idv_error_type.h"
#include "public-api/theme.h"

namespace lingoset {
class CommonTranslations;
}  // namespace lingoset

namespace platform {
template <class T>
class Continuation;
}  // namespace platform

namespace core {

class CorvaneNavigationController;
class NavigationMiddleware;
class WebViewController;
class WebViewControllerDelegate;

// What the container's builder makes a web view controller from.
struct WebViewControllerParameters {
  WebViewConfigurationParameters configurationParameters;
  std::weak_ptr<WebViewControllerDelegate> viewControllerDelegate;
  std::weak_ptr<CaptureSDKRunnerDelegate> runnerDelegate;
};

// Called on the main thread.
using WebModuleViewControllerBuilder =
    std::function<std::shared_ptr<WebViewController>(const WebViewControllerParameters&)>;

class WebModuleExecutor final : public ModuleExecuting,
                                public CaptureSDKRunnerDelegate,
                                public std::enable_shared_from_this<WebModuleExecutor> {
 public:
  WebModuleExecutor(std::shared_ptr<const Logging> logger,
                    std::shared_ptr<CorvaneNavigationController> moduleNavigationController,
                    WebModuleViewControllerBuilder webModuleViewControllerBuilder,
                    std::optional<std::string> workflowRunID, std::optional<portica::Theme> theme,
                    std::shared_ptr<I18NProtocol> i18n,
                    std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker,
                    std::shared_ptr<const PermissionsManaging> permissionsManager,
                    std::shared_ptr<MediaCallbackHandling> mediaCallbackHandler,
                    std::shared_ptr<portica::BiometricsTokenHandler> biometricsTokenHandler,
                    std::shared_ptr<SystemURLOpening> urlOpener);
  ~WebModuleExecutor() override;

  ModuleVariant variant() const override { return ModuleVariant::web; }
  void prefetch(const Instruction& instruction, std::stop_token stopToken) override;
  ExecutionResult execute(const Instruction& instruction, std::stop_token stopToken) override;
  void cleanup() override {}

  // The runner's delegate.
  void didFailBootstrapping(std::optional<UntypedValue> error) override;
  void didFinishModule(std::optional<UntypedValue> options) override;
  void didError(std::optional<UntypedValue> error) override;
  void didFailWithUnsupportedModule(std::optional<UntypedValue> error) override;
  void didNavigateToExternalLink(const platform::URL& url, portica::LinkTarget target) override;
  void didFinishBootstrapping() override;
  void didTriggerExit() override;
  void didSendAnalyticsV2(std::optional<UntypedValue> analyticsData) override;
  void didReceiveOnMediaPayload(std::optional<UntypedValue> payload) override;
  void didGenerateBiometricToken(const std::string& customerUserHash,
                                 const std::string& encryptedBiometricToken) override;
  void didRequestBiometricToken(const std::string& customerUserHash) override;
  void didReceivePermissionDenied(std::optional<UntypedValue> data) override;

  // The script that asks the page for the streams already allowed and stops
  // them at once; none when neither camera nor microphone is granted.
  std::optional<std::string> mediaPermissionPrimingScript() const;

 private:
  // One message's handling, run on the main thread in the order the
  // messages came; a media message holds the ones after it until its
  // result, converted off the main thread, has reached onMedia.
  struct PendingMessage {
    std::function<void()> handle;
    bool ready = false;
  };

  // The shared view-controller task: its first caller builds the page and
  // waits for its bootstrap; every caller gets that outcome.
  std::shared_ptr<WebViewController> webViewController(const Instruction& instruction,
                                                       std::stop_token stopToken);
  std::shared_ptr<WebViewController> prefetchWebViewController(const Instruction& instruction,
                                                               std::stop_token stopToken);
  std::shared_ptr<WebViewController> makeWebViewController(const Instruction& instruction,
                                                           std::stop_token stopToken);
  WebViewConfigurationParameters configurationParameters(const Instruction& instruction) const;
  // Main thread: runs `action` with the view controller once the shared task
  // has given one; never when there is no task or it failed.
  void whenViewControllerReady(
      std::function<void(const std::shared_ptr<WebViewController>&)> action);

  // Main thread; made on first use.
  NavigationMiddleware& navigationMiddleware();

  void finish(ExecutionResult result);
  void fireErrorOnce(std::exception_ptr error, const std::string& source);
  // Builds the error on the main queue, then fires it once.
  void fireErrorOnceOnMain(std::function<std::exception_ptr(WebModuleExecutor&)> makeError,
                           std::string source);
  std::exception_ptr permissionDeniedError(bool video, bool audio) const;
  std::exception_ptr permissionsUnavailableError() const;
  void presentExternalLinkOverlay(const platform::URL& url);
  void handleMedia(std::optional<UntypedValue> payload);

  // Main thread: handles at once when nothing is pending, else after what
  // is pending.
  void inOrder(std::function<void()> handle);
  void drainPendingMessages();

  const std::shared_ptr<const Logging> logger_;
  const std::shared_ptr<SystemURLOpening> urlOpener_;
  const WebModuleViewControllerBuilder webModuleViewControllerBuilder_;
  const std::shared_ptr<CorvaneNavigationController> moduleNavigationController_;
  const std::shared_ptr<const AnalyticsTrackerProtocol> analyticsTracker_;
  const std::optional<std::string> workflowRunID_;
  const std::optional<portica::Theme> theme_;
  const std::shared_ptr<const PermissionsManaging> permissionsManager_;
  const std::shared_ptr<MediaCallbackHandling> mediaCallbackHandler_;
  const std::shared_ptr<portica::BiometricsTokenHandler> biometricsTokenHandler_;
  const WebMediaResultBuilder mediaResultBuilder_;
  const std::shared_ptr<I18NProtocol> i18n_;

  // The two waits. Each keeps its first outcome, also one that comes before
  // its waiter.
  const std::shared_ptr<platform::Continuation<void>> bootstrapCompleted_;
  const std::shared_ptr<platform::Continuation<ExecutionResult>> execution_;

  mutable std::mutex mutex_;
  std::optional<std::string> currentInstructionID_;
  std::shared_ptr<lingoset::CommonTranslations> commonTranslations_;
  std::shared_ptr<platform::Continuation<void>> viewControllerTask_;
  // The page's controller from the moment it is made; let go on the main
  // thread.
  std::shared_ptr<WebViewController> webViewController_;
  bool viewControllerSettled_ = false;
  bool viewControllerFailed_ = false;
  std::vector<std::function<void(const std::shared_ptr<WebViewController>&)>>
      viewControllerWaiters_;

  // Main thread only.
  bool isOverlayPresenting_ = false;
  std::shared_ptr<NavigationMiddleware> navigationMiddleware_;
  std::deque<std::shared_ptr<PendingMessage>> pendingMessages_;
};

// Error codes of the page and the public errors they stand for.
const std::map<std::string, portica::IdvErrorType>& webErrorTypeMapping();

}  // namespace core
