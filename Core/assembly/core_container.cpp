/*
 * Builds the object graph of a capture run through dependency factories, most of which capture the
 * container strongly and read shared services from the common container when they are resolved.
 * Resolution starts at captureRun, which pulls in the navigator, the module factory and the
 * application-state observer. The module factory receives two executor-making functions, and the
 * web one leads on through the view-controller builder to a runner, a script engine and a bridge
 * request. A double call such as logger()(label) first fetches a factory and then resolves it. The
 * callbacks and SDK parameters may be null, and the code that reads them falls back to defaults.
 */
#include "Core/assembly/core_container.h"

#include <chrono>

#include "Core/analytics/app_lifecycle_observer.h"
#include "Core/assembly/flow_scope.h"
#include "Core/camera/file_path_helper.h"
#include "Core/configuration/content_host.h"
#include "Core/foundation/system_url_opener.h"
#include "Core/runtime/capture_run.h"
#include "Core/runtime/media_callback_handler.h"
#include "Core/runtime/module_executor_cache.h"
#include "Core/runtime/native_module_executor.h"
#include "Core/runtime/nfc_unavailable_module_executor.h"
#include "Core/ui/fonts/url_session_font_downloader.h"
#include "Core/web-bridge/capture_sdk_config_provider.h"
#include "Core/web-bridge/capture_sdk_request_builder.h"
#include "Core/web-bridge/capture_sdk_script_builder.h"
#include "Core/web-bridge/web_view_controller.h"
#include "Core/workflow/api_workflow_run_repository.h"
#include "Core/workflow/classic_navigator.h"
#include "Core/workflow/talven_navigator.h"
#include "Core/workflow/user_consent_processor.h"
#include "platform/coding/fatal_error.h"
#include "platform/files/file_manager.h"
#include "platform/notifications/notification_center.h"
#include "platform/ui/controllers/warning.h"
#include "public-api/classic_parameters.h"
#include "public-api/talven_parameters.h"

namespace core {

namespace {

using platform::di::Scope;

// The one-second value converts without loss to 1,000,000,000 nanoseconds, the unit the constant
// is declared in. It goes to the workflow-run repository as its polling interval.
constexpr std::chrono::nanoseconds kWorkflowRunPollingInterval = std::chrono::seconds(1);
// Starts with a slash because webBridgeURLPath appends it directly to the host address. The number
// in the path is fixed here and is not derived from the sdkVersion sent to the page, so changing
// one leaves the other as it was.
constexpr const char* kWebBridgePath = "/capture/bridge/4.6.0/bridge.html";

}  // namespace

// The common and permissions containers must not be null, since the factories dereference them
// without a check. Null callbacks or SDK parameters are accepted. No factory method that uses
// shared_from_this may be called from here, because the owning shared pointer does not exist until
// construction has finished.
CoreContainer::CoreContainer(std::shared_ptr<platform::di::ContainerManager> manager,
                             std::shared_ptr<CommonContainer> commonContainer,
                             std::shared_ptr<PermissionsContainer> permissionsContainer,
                             std::shared_ptr<const portica::Callbacks> callbacks,
                             std::shared_ptr<const portica::SdkParameters> sdkParameters)
    : Container(std::move(manager)),
      commonContainer_(std::move(commonContainer)),
      permissionsContainer_(std::move(permissionsContainer)),
      callbacks_(std::move(callbacks)),
      sdkParameters_(std::move(sdkParameters)) {}

platform::di::ParameterFactory<CoreContainer::CaptureRunParameters, std::shared_ptr<CaptureRunning>>
CoreContainer::captureRun() const {
  // Resolving this assembles the whole run in one go. The flow scope makes later resolutions in
  // the same run return the first object, so parameters passed to them have no effect.
  return makeParameterFactory<CaptureRunParameters, std::shared_ptr<CaptureRunning>>(
             "captureRun",
             [self = shared_from_this()](CaptureRunParameters parameters) {
               const auto& common = *self->commonContainer_;
               CaptureRun::Dependencies dependencies;
               // Copied, not moved, because the same pointer is needed again two lines down to
               // choose the navigator. The root container has no later use here and can be moved.
               dependencies.sdkParameters = parameters.sdkParameters;
               dependencies.rootContainerViewController = std::move(parameters.rootContainer);
               // The navigator follows the parameters given to this resolution, while the web
               // runner and the exit button read the container's own sdkParameters_. Callers have
               // to pass the same set to both for the run to be consistent.
               dependencies.navigator = self->navigator()(parameters.sdkParameters);
               dependencies.callbacks = self->callbacks_;
               dependencies.workflowRunID = common.workflowRunId();
               dependencies.moduleFactory = self->moduleFactory()();
               dependencies.logger = common.logger()(LoggerLabel::core);
               dependencies.analyticsTracker = common.analyticsTracker()();
               dependencies.analyticsAppStateObserver = self->analyticsAppStateObserver()();
               dependencies.sdkConfig = common.sdkConfigResponse();
               // The path helper and the executor cache below are created directly, not through
               // factories, so they belong to this capture run alone.
               dependencies.filePathHelper =
                   std::make_shared<FilePathHelper>(platform::FileManager::defaultManager());
               dependencies.currentModuleInfoProvider = common.currentModuleInfoProvider()();
               dependencies.moduleExecutorCache = std::make_shared<ModuleExecutorCache>();
               return std::make_shared<CaptureRun>(std::move(dependencies));
             })
      .scope(flow());
}

platform::di::ParameterFactory<std::shared_ptr<const portica::SdkParameters>,
                               std::shared_ptr<Navigating>>
CoreContainer::navigator() const {
  using Parameters = std::shared_ptr<const portica::SdkParameters>;
  // Picks the workflow style by the runtime type of the parameters. A null pointer fails both
  // casts and so ends in the fatal error, just like an unknown type. A new kind of parameter set
  // needs its own branch before that call.
  return makeParameterFactory<Parameters, std::shared_ptr<Navigating>>(
      "navigator",
      [self = shared_from_this()](const Parameters& parameters) -> std::shared_ptr<Navigating> {
        const auto& common = *self->commonContainer_;
        if (std::dynamic_pointer_cast<const portica::TalvenParameters>(parameters)) {
          auto consentProcessor = self->userConsentProcessor()();
          // The run identifier is optional in the common container but the repository factory
          // takes a plain string, so a missing identifier is passed on as an empty one.
          auto repository = self->workflowRunRepository()(common.workflowRunId().value_or(""));
          auto networking = common.pralixNetworking()();
          return std::make_shared<TalvenNavigator>(std::move(consentProcessor),
                                                   std::move(repository), std::move(networking),
                                                   common.workflowTaskIdStore()());
        }
        if (const auto classic =
                std::dynamic_pointer_cast<const portica::ClassicParameters>(parameters)) {
          auto logger = common.logger()(LoggerLabel::core);
          // The classic navigator works from the steps listed in the parameters, so this branch
          // needs neither a repository nor networking of its own. Consent processing is shared
          // with the other branch.
          return std::make_shared<ClassicNavigator>(
              std::move(logger), self->userConsentProcessor()(), classic->steps());
        }
        platform::fatalError("Cannot process parameters");
      });
}

platform::di::Factory<std::shared_ptr<ModuleFactory>> CoreContainer::moduleFactory() const {
  return makeFactory<std::shared_ptr<ModuleFactory>>(
             "moduleFactory",
             [self = shared_from_this()]() -> std::shared_ptr<ModuleFactory> {
               // Everything below is resolved once per run because of the flow scope. The list of
               // registered modules is therefore fixed at that point, and a module registered
               // later is not seen by this factory.
               auto logger = self->commonContainer_->logger()(LoggerLabel::core);
               const bool webOnly = self->shouldUseWebOnlyExecutors()();
               auto modules = self->registeredModules()();
               auto webExecutors = self->webModuleExecutorFactory()();
               // The last argument is a function, not an object: each call makes a new executor
               // for the case where NFC is unavailable. It captures nothing, so unlike the two
               // executor factories it does not keep the container alive.
               return std::make_shared<DynamicRegistrationModuleFactory>(
                   std::move(logger), webOnly, std::move(modules), std::move(webExecutors),
                   self->nativeModuleExecutorFactory()(),
                   [] { return std::make_shared<NFCUnavailableModuleExecutor>(); });
             })
      .scope(flow());
}

platform::di::Factory<std::shared_ptr<AnalyticsAppStateObserver>>
CoreContainer::analyticsAppStateObserver() const {
  return makeFactory<std::shared_ptr<AnalyticsAppStateObserver>>(
             "analyticsAppStateObserver",
             [self = shared_from_this()] {
               auto tracker = self->commonContainer_->analyticsTracker()();
               auto lifecycle = std::make_shared<AppLifecycleObserver>(
                   platform::NotificationCenter::defaultCenter());
               auto observer =
                   std::make_shared<AnalyticsAppStateObserver>(std::move(tracker), lifecycle);
               // The delegate is set before observing starts, so that a notification arriving
               // straight away already has a receiver. Swapping the two calls would open a gap in
               // which an event could be lost to analytics.
               lifecycle->setDelegate(observer);
               lifecycle->startObserving();
               return observer;
             })
      .scope(flow());
}

platform::di::Factory<std::shared_ptr<const UserConsentProcessing>>
CoreContainer::userConsentProcessor() const {
  // Takes its networking and SDK token from the common container at resolution. Both navigator
  // branches resolve it.
  return makeFactory<std::shared_ptr<const UserConsentProcessing>>(
      "userConsentProcessor",
      [self = shared_from_this()]() -> std::shared_ptr<const UserConsentProcessing> {
        auto networking = self->commonContainer_->pralixNetworking()();
        return std::make_shared<UserConsentProcessor>(std::move(networking),
                                                      self->commonContainer_->sdkToken()());
      });
}

platform::di::ParameterFactory<std::string, std::shared_ptr<const WorkflowRunRepository>>
CoreContainer::workflowRunRepository() const {
  return makeParameterFactory<std::string, std::shared_ptr<const WorkflowRunRepository>>(
      "workflowRunRepository",
      [self = shared_from_this()](
          std::string workflowRunId) -> std::shared_ptr<const WorkflowRunRepository> {
        // The identifier is a parameter because it comes from the caller, while networking, the
        // polling interval and the identifier cache are filled in here.
        auto networking = self->commonContainer_->pralixNetworking()();
        return std::make_shared<ApiWorkflowRunRepository>(
            std::move(workflowRunId), std::move(networking), kWorkflowRunPollingInterval,
            self->commonContainer_->workflowIdentifierCache()());
      });
}

platform::di::Factory<bool> CoreContainer::shouldUseWebOnlyExecutors() const {
  // The constant false reaches the module factory as its webOnly argument.
  return makeFactory<bool>("shouldUseWebOnlyExecutors", [] { return false; });
}

platform::di::Factory<PXFlexModuleRegistration::Modules> CoreContainer::registeredModules() const {
  // Reads the static registry when resolved and sets no scope here. Within a run it is the flow
  // scope of moduleFactory that keeps the result stable.
  return makeFactory<PXFlexModuleRegistration::Modules>(
      "registeredModules", [] { return PXFlexModuleRegistration::registeredModules(); });
}

platform::di::Factory<DynamicRegistrationModuleFactory::WebModuleExecutorFactory>
CoreContainer::webModuleExecutorFactory() const {
  using Make = DynamicRegistrationModuleFactory::WebModuleExecutorFactory;
  // There are two levels here. Resolving the factory merely returns a function; the services are
  // looked up later, when that function is called for a particular module. The returned function
  // holds its own copy of the container pointer, since the outer one may be gone by then.
  return makeFactory<Make>("webModuleExecutorFactory", [self = shared_from_this()]() -> Make {
    return [self](const std::shared_ptr<CorvaneNavigationController>& navigationController,
                  const std::string& moduleName) -> std::shared_ptr<ModuleExecuting> {
      const auto& common = *self->commonContainer_;
      auto logger = common.logger()(LoggerLabel::core);
      // This resolves to another function, not to a page. The executor receives it and can build
      // the page controller when it has the parameters for one.
      auto builder = self->webModuleViewControllerBuilder()();
      auto workflowRunID = common.workflowRunId();
      auto theme = common.themeFromPublicAPI();
      auto i18n = common.i18n()();
      auto tracker = common.analyticsTracker()();
      auto permissions = self->permissionsContainer_->permissionsManager()();
      auto media = self->mediaCallbackHandler(moduleName);
      // Without callbacks the executor gets a null token handler. The same condition drives
      // enableBiometricCallback in captureSDKRunner, so the page's setting and the executor's
      // handler agree; change them together.
      auto tokens = self->callbacks_ ? self->callbacks_->biometricsTokenHandler() : nullptr;
      return std::make_shared<WebModuleExecutor>(
          std::move(logger), navigationController, std::move(builder), std::move(workflowRunID),
          std::move(theme), std::move(i18n), std::move(tracker), std::move(permissions),
          std::move(media), std::move(tokens), std::make_shared<SystemURLOpener>());
    };
  });
}

platform::di::Factory<DynamicRegistrationModuleFactory::NativeModuleExecutorFactory>
CoreContainer::nativeModuleExecutorFactory() const {
  using Make = DynamicRegistrationModuleFactory::NativeModuleExecutorFactory;
  // Has the same two levels as the web variant, but the module object itself is handed in by the
  // caller and passed on to the executor. No bridge, permissions manager or token handler is
  // involved.
  return makeFactory<Make>("nativeModuleExecutorFactory", [self = shared_from_this()]() -> Make {
    return [self](const std::shared_ptr<SDKCaptureModuleProtocol>& captureModule,
                  const std::shared_ptr<CorvaneNavigationController>& navigationController,
                  const std::string& moduleName) -> std::shared_ptr<ModuleExecuting> {
      const auto& common = *self->commonContainer_;
      auto logger = common.logger()(LoggerLabel::core);
      auto i18n = common.i18n()();
      auto theme = common.themeFromPublicAPI();
      // The exit button is decided for each executor from the container's parameters, and each
      // executor gets a media handler carrying its own module name.
      return std::make_shared<NativeModuleExecutor>(
          std::move(logger), navigationController, std::move(i18n), captureModule, std::move(theme),
          self->showsExitButton(), self->mediaCallbackHandler(moduleName),
          common.analyticsTracker()());
    };
  });
}

platform::di::Factory<std::shared_ptr<RemoteFontRegistrar>> CoreContainer::remoteFontRegistrar()
    const {
  return makeFactory<std::shared_ptr<RemoteFontRegistrar>>(
      "remoteFontRegistrar", [self = shared_from_this()] {
        // Its own session: font downloads have their own body cap and deadlines.
        return std::make_shared<RemoteFontRegistrar>(
            std::make_shared<URLSessionFontDownloader>(),
            self->commonContainer_->logger()(LoggerLabel::core));
      });
}

platform::di::Factory<std::shared_ptr<const FontRegistrationPolicy>>
CoreContainer::fontRegistrationPolicy() const {
  // Needs nothing from the container, so the function captures no self and does not extend its
  // lifetime.
  return makeFactory<std::shared_ptr<const FontRegistrationPolicy>>(
      "fontRegistrationPolicy", []() -> std::shared_ptr<const FontRegistrationPolicy> {
        return std::make_shared<DefaultFontRegistrationPolicy>();
      });
}

platform::di::Factory<WebModuleViewControllerBuilder>
CoreContainer::webModuleViewControllerBuilder() const {
  return makeFactory<WebModuleViewControllerBuilder>(
      "webModuleViewControllerBuilder",
      [self = shared_from_this()]() -> WebModuleViewControllerBuilder {
        return [self](const WebViewControllerParameters& parameters) {
          // The runner comes first because the controller takes ownership of it at construction.
          // Both are built from the same parameters, which carry two delegates: the runner's is
          // set inside captureSDKRunner and the controller's further down.
          auto runner = self->captureSDKRunner()(parameters);
          auto permissions = self->permissionsContainer_->permissionsManager()();
          const auto theme = self->commonContainer_->themeFromPublicAPI();
          // The permissions manager is resolved as a pointer to const, whereas the controller
          // takes a mutable one. The cast changes constness only and still shares the same object.
          // A missing theme is passed as no mode at all.
          auto controller = std::make_shared<WebViewController>(
              std::move(runner), parameters.configurationParameters,
              std::const_pointer_cast<PermissionsManaging>(std::move(permissions)),
              theme ? theme->mode : std::nullopt,
              self->commonContainer_->logger()(LoggerLabel::webView));
          controller->setDelegate(parameters.viewControllerDelegate);
          return controller;
        };
      });
}

platform::di::ParameterFactory<WebViewControllerParameters, std::shared_ptr<CaptureSDKRunner>>
CoreContainer::captureSDKRunner() const {
  return makeParameterFactory<WebViewControllerParameters, std::shared_ptr<CaptureSDKRunner>>(
      "captureSDKRunner", [self = shared_from_this()](WebViewControllerParameters parameters) {
        const auto& common = *self->commonContainer_;
        // One arm of the conditional is a temporary, so the result is a temporary as well, and
        // binding it to a const reference keeps it alive until the function returns. The overrides
        // reference taken below points into it and must not outlive this scope.
        const auto& configuration =
            self->sdkParameters_ ? self->sdkParameters_->configuration() : portica::Configuration{};
        auto provider = std::make_shared<CaptureSDKConfigProvider>();
        provider->logger = common.logger()(LoggerLabel::webView);
        provider->sdkToken = common.sdkToken()().rawToken;
        const auto locales = common.supportedLanguageCodesProvider()()->supportedCorvaneLocales();
        // The first supported locale wins, and an empty list gives an empty language string
        // instead of reading front() of nothing, which would be undefined behaviour.
        provider->language = locales.empty() ? std::string() : locales.front().identifier();
        // Checks each optional layer before dereferencing it. Only the language chosen above is
        // looked up: if the locales are "fr" then "en" and the overrides hold just "en", the
        // search for "fr" fails and translations keeps its default.
        if (configuration.localisation && configuration.localisation->overrides &&
            !configuration.localisation->overrides->empty()) {
          const auto& overrides = *configuration.localisation->overrides;
          const auto found = overrides.find(provider->language);
          if (found != overrides.end()) provider->translations = found->second;
        }
        provider->shouldSkipPermissionScreen = self->shouldSkipWebModulePermissionScreen()();
        provider->osVersion = common.deviceInfoProvider()()->systemVersion();
        provider->sdkVersion = common.sdkVersion()();
        provider->supportsBack = false;
        // Matches the test in showsExitButton, so web and native modules follow the same
        // navigation-bar setting. Any other bar value gives false.
        provider->supportsExit =
            configuration.navigation.navigationBar == portica::NavigationBar::backAndExit;
        provider->supportsExternalLink = true;
        // The page is told to send media events only if the integrator supplied a callback. Null
        // callbacks short-circuit to false, so the pointer is not dereferenced.
        provider->enableMediaCallback = self->callbacks_ && self->callbacks_->onMedia();
        provider->enableBiometricCallback =
            self->callbacks_ && self->callbacks_->biometricsTokenHandler();
        provider->theme = configuration.theme;
        provider->navigation = configuration.navigation;
        provider->integrationMetadata =
            common.integrationMetadataProvider()()->integrationMetadata();
        // The address is resolved here, for each runner, so a content host set before a later page
        // is opened is picked up. The provider's logger is shared with the request builder.
        auto requestBuilder = std::make_shared<CaptureSDKRequestBuilder>(
            provider->logger, self->webBridgeURLPath()());
        auto engine = self->webViewScriptEngine()();
        const bool setAriaLabelToDataQa = self->setAriaLabelToDataQa()();
        auto videoURL = self->videoUrlForDocumentCaptureTests()();
        // The provider is passed by copy while its logger is read in the same argument list.
        // Moving it instead could leave it null before the logger is read, as the order in which
        // arguments are evaluated is not fixed. All its fields must be filled before this point.
        auto runner =
            CaptureSDKRunner::make(provider->logger, std::move(requestBuilder), provider,
                                   setAriaLabelToDataQa, std::move(videoURL), std::move(engine));
        runner->setDelegate(parameters.runnerDelegate);
        return runner;
      });
}

platform::di::Factory<std::shared_ptr<WebViewScriptEngine>> CoreContainer::webViewScriptEngine()
    const {
  // Each script engine gets a script builder of its own and logs under the web view label, like
  // the runner that uses it.
  return makeFactory<std::shared_ptr<WebViewScriptEngine>>(
      "webViewScriptEngine", [self = shared_from_this()] {
        return std::make_shared<WebViewScriptEngine>(
            self->commonContainer_->logger()(LoggerLabel::webView),
            std::make_shared<CaptureSDKScriptBuilder>());
      });
}

platform::di::Factory<bool> CoreContainer::shouldSkipWebModulePermissionScreen() const {
  // Copied into the provider's shouldSkipPermissionScreen when a runner is made.
  return makeFactory<bool>("shouldSkipWebModulePermissionScreen", [] { return false; });
}

// Empty while no content host is set: the kit names no host of its own. The
// hosted module then fails to start with a bootstrap error, and the kit's
// records reach no console, so the integrator is told why on the standard
// log stream.
platform::di::Factory<std::string> CoreContainer::webBridgeURLPath() const {
  return makeFactory<std::string>("webBridgeURLPath", []() -> std::string {
    // Joins host and path as plain text: a host H gives H/capture/bridge/4.6.0/bridge.html. The
    // host is looked up when the factory is resolved, not when it is created.
    if (const auto host = contentHostAddress()) return *host + kWebBridgePath;
    // Runs when no address is available, and the problem text is asked for at that moment so that
    // the message describes the current state. The empty result below is returned without stopping
    // the process.
    platform::ui::controllers::logWarning(
        "A hosted module cannot start: " + contentHostProblem() +
        ". Set it to the address of the content host that serves the hosted pages.");
    return {};
  });
}

platform::di::Factory<std::optional<platform::URL>> CoreContainer::videoUrlForDocumentCaptureTests()
    const {
  // Holds no value, and the runner receives that absence as its video URL argument.
  return makeFactory<std::optional<platform::URL>>(
      "videoUrlForDocumentCaptureTests",
      []() -> std::optional<platform::URL> { return std::nullopt; });
}

platform::di::Factory<bool> CoreContainer::setAriaLabelToDataQa() const {
  return makeFactory<bool>("setAriaLabelToDataQa", [] { return false; });
}

platform::di::Factory<bool> CoreContainer::addTextBoxForBridgeTests() const {
  return makeFactory<bool>("addTextBoxForBridgeTests", [] { return false; });
}

bool CoreContainer::showsExitButton() const {
  // Missing parameters fall back to the default navigation constant, so the answer then depends on
  // that constant's bar. The value is taken by copy, which avoids a reference into a temporary.
  const auto navigation = sdkParameters_ ? sdkParameters_->configuration().navigation
                                         : portica::Configuration::Constants::defaultNavigation;
  return navigation.navigationBar == portica::NavigationBar::backAndExit;
}

std::shared_ptr<MediaCallbackHandling> CoreContainer::mediaCallbackHandler(
    const std::string& moduleName) const {
  // A handler is made even when there is no media callback; it then gets a null callback along
  // with the tracker and module name. Executors can therefore rely on receiving a handler object.
  return std::make_shared<MediaCallbackHandler>(commonContainer_->analyticsTracker()(), moduleName,
                                                callbacks_ ? callbacks_->onMedia() : nullptr);
}

}  // namespace core
