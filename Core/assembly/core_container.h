#pragma once
// The module runtime's container for one run: the capture run with the
// navigator for the parameter set, the module factory with its executor
// factories, consent processing, the workflow-run repository, the
// application-state observer and the remote-font registrar and policy that
// start-up uses. Shared services come from the run's common container.
//
// Built on the shared container's manager. Make it with std::make_shared:
// the function objects it hands out hold it strongly, so it lives as long
// as the module factory and the executors' builders of its run.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/analytics/analytics_app_state_observer.h"
#include "Core/assembly/common_container.h"
#include "Core/assembly/permissions_container.h"
#include "Core/foundation/flex_module_registration.h"
#include "Core/runtime/capture_running.h"
#include "Core/runtime/dynamic_registration_module_factory.h"
#include "Core/runtime/media_callback_handling.h"
#include "Core/runtime/module_factory.h"
#include "Core/runtime/navigating.h"
#include "Core/runtime/root_container_view_controller.h"
#include "Core/ui/fonts/font_registration_policy.h"
#include "Core/ui/fonts/remote_font_registrar.h"
#include "Core/web-bridge/capture_sdk_runner.h"
#include "Core/web-bridge/web_module_executor.h"
#include "Core/web-bridge/web_view_script_engine.h"
#include "Core/workflow/user_consent_processing.h"
#include "Core/workflow/workflow_run_repository.h"
#include "platform/di/container.h"
#include "platform/http/url.h"
#include "public-api/callbacks.h"
#include "public-api/sdk_parameters.h"

namespace core {

class CoreContainer : public platform::di::Container,
                      public std::enable_shared_from_this<CoreContainer> {
 public:
  // What the capture run of a run is made for.
  struct CaptureRunParameters {
    std::shared_ptr<const portica::SdkParameters> sdkParameters;
    std::shared_ptr<RootContainerViewController> rootContainer;
  };

  // Stores the values and does nothing else.
  CoreContainer(std::shared_ptr<platform::di::ContainerManager> manager,
                std::shared_ptr<CommonContainer> commonContainer,
                std::shared_ptr<PermissionsContainer> permissionsContainer,
                std::shared_ptr<const portica::Callbacks> callbacks,
                std::shared_ptr<const portica::SdkParameters> sdkParameters);

  const std::shared_ptr<CommonContainer>& commonContainer() const { return commonContainer_; }
  const std::shared_ptr<PermissionsContainer>& permissionsContainer() const {
    return permissionsContainer_;
  }
  const std::shared_ptr<const portica::Callbacks>& callbacks() const { return callbacks_; }
  const std::shared_ptr<const portica::SdkParameters>& sdkParameters() const {
    return sdkParameters_;
  }

  // Per run; the first resolution's parameters make it.
  platform::di::ParameterFactory<CaptureRunParameters, std::shared_ptr<CaptureRunning>> captureRun()
      const;
  // A workflow navigator for workflow parameters, a classic one for classic
  // ones; any other parameter set stops the process.
  platform::di::ParameterFactory<std::shared_ptr<const portica::SdkParameters>,
                                 std::shared_ptr<Navigating>>
  navigator() const;
  // Per run: the registry's snapshot when the run's capture run is made.
  platform::di::Factory<std::shared_ptr<ModuleFactory>> moduleFactory() const;
  // Per run; observes the application's life cycle from its creation on.
  platform::di::Factory<std::shared_ptr<AnalyticsAppStateObserver>> analyticsAppStateObserver()
      const;
  platform::di::Factory<std::shared_ptr<const UserConsentProcessing>> userConsentProcessor() const;
  // For the workflow run of the given identifier, polling every second.
  platform::di::ParameterFactory<std::string, std::shared_ptr<const WorkflowRunRepository>>
  workflowRunRepository() const;
  platform::di::Factory<bool> shouldUseWebOnlyExecutors() const;
  platform::di::Factory<PXFlexModuleRegistration::Modules> registeredModules() const;
  // A new WebModuleExecutor for the step's navigation controller and module.
  platform::di::Factory<DynamicRegistrationModuleFactory::WebModuleExecutorFactory>
  webModuleExecutorFactory() const;
  platform::di::Factory<DynamicRegistrationModuleFactory::NativeModuleExecutorFactory>
  nativeModuleExecutorFactory() const;
  platform::di::Factory<std::shared_ptr<RemoteFontRegistrar>> remoteFontRegistrar() const;
  platform::di::Factory<std::shared_ptr<const FontRegistrationPolicy>> fontRegistrationPolicy()
      const;
  // Called on the main thread: a new page controller with its own runner,
  // the run's permissions manager and the theme's mode.
  platform::di::Factory<WebModuleViewControllerBuilder> webModuleViewControllerBuilder() const;
  // One per page: the bootstrap payloads from the run's settings, the
  // request for webBridgeURLPath, a new script engine and the test switches;
  // its delegate is the parameters' runner delegate.
  platform::di::ParameterFactory<WebViewControllerParameters, std::shared_ptr<CaptureSDKRunner>>
  captureSDKRunner() const;
  platform::di::Factory<std::shared_ptr<WebViewScriptEngine>> webViewScriptEngine() const;
  platform::di::Factory<bool> shouldSkipWebModulePermissionScreen() const;
  // The hosted bridge page on the content host; empty while none is set.
  platform::di::Factory<std::string> webBridgeURLPath() const;
  platform::di::Factory<std::optional<platform::URL>> videoUrlForDocumentCaptureTests() const;
  platform::di::Factory<bool> setAriaLabelToDataQa() const;
  platform::di::Factory<bool> addTextBoxForBridgeTests() const;

 private:
  // Native modules show the exit button only with the back-and-exit bar.
  bool showsExitButton() const;
  // For one module's executor, with its own resolution of the tracker.
  std::shared_ptr<MediaCallbackHandling> mediaCallbackHandler(const std::string& moduleName) const;

  std::shared_ptr<CommonContainer> commonContainer_;
  std::shared_ptr<PermissionsContainer> permissionsContainer_;
  std::shared_ptr<const portica::Callbacks> callbacks_;
  std::shared_ptr<const portica::SdkParameters> sdkParameters_;
};

}  // namespace core
