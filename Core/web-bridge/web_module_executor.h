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

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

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
#include "public-api/theme.h"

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
                    std::shared_ptr<AnalyticsTrackerProtocol> analyticsTracker,
                    std::shared_ptr<PermissionsManaging> permissionsManager,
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
};

}  // namespace core
