// The order in which the containers' default closures resolve the services
// they are built from. The watched keys of the tested run log their name and
// hand out what a second run of the same kind, on its own manager, makes by
// default: only the order is observed, never a different service.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Core/assembly/common_container.h"
#include "Core/assembly/core_container.h"
#include "Core/assembly/flow_scope.h"
#include "Core/assembly/shared_container.h"
#include "Core/network/tests/network_test_support.h"
#include "Core/runtime/root_container_view_controller.h"
#include "Core/runtime/tests/scripted_native_module.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"
#include "Core/web-bridge/web_view_controller.h"
#include "design-tokens/tokens_theme.h"
#include "platform/operation/tests/event_log.h"
#include "public-api/classic_parameters.h"
#include "public-api/talven_parameters.h"
#include "tests/support/row_name.h"

namespace core::container_resolution_order_test {
namespace {

using platform::di::ContainerManager;

using ResolutionLog = platform::testing::EventLog;

// Chosen per row and passed to both runs of a test, so that the closures of the tested run and
// those of the source run see the same kind of parameters.
enum class ParameterKind { classic, workflow };

// Makes a new object on each call, with the least each kind accepts: the classic kind gets an
// empty list of steps, the workflow kind needs none. The result is typed as the common base, which
// is what the parameters key hands out.
std::shared_ptr<const portica::SdkParameters> parametersOf(ParameterKind kind) {
  if (kind == ParameterKind::workflow) {
    return std::make_shared<portica::TalvenParameters>("token", portica::Configuration{});
  }
  return std::make_shared<portica::ClassicParameters>(
      "token", std::vector<std::shared_ptr<const portica::Step>>{}, portica::Configuration{});
}

// One run's containers on a manager of its own, made by the shared container
// from the inputs start-up registers.
struct Run {
  // The token and the parameters have to be registered before the core container is resolved,
  // because making it also makes the common container, and both ask for these inputs on the way.
  // The kind decides nothing else here.
  explicit Run(ParameterKind kind) {
    // Made once and captured by value, so every resolution within a run gets the same token while
    // the other run has its own.
    const auto token = testing::makeToken("http://127.0.0.1:9");
    shared->sdkToken().registerClosure([token] { return token; });
    // The init-capture calls parametersOf once, when the closure is made. Resolving the key
    // repeatedly therefore hands out one shared object, not a new one each time.
    shared->sdkParameters().registerClosure(
        [parameters = parametersOf(kind)] { return parameters; });
    // The first pair of parentheses gets the factory and the second resolves it. The same double
    // call recurs in the rows below.
    core = shared->coreContainer()();
    common = core->commonContainer();
    permissions = core->permissionsContainer();
    // Comes after the common container exists because the key is reached through it. When a row
    // watches this key, the watch replaces the closure on the tested run, yet the value is still
    // JSON null: it is fetched from the source run, which keeps this one.
    common->sdkConfigurationJSON().registerClosure([] { return JSON::null(); });
  }
  // Values of the run scope hold their containers, which hold the manager.
  ~Run() { manager->reset(); }
  // A copy would share the manager, and destroying the copy would reset it while the first run
  // still used it.
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // Has to stay declared before the shared container, whose initializer takes it: members are
  // initialized in the order of declaration.
  std::shared_ptr<ContainerManager> manager = std::make_shared<ContainerManager>();
  std::shared_ptr<SharedContainer> shared = std::make_shared<SharedContainer>(manager);
  // This and the two containers below stay null until the constructor's body fills them in. The
  // watches read them through member pointers, so they need a fully built run.
  std::shared_ptr<CoreContainer> core;
  std::shared_ptr<CommonContainer> common;
  std::shared_ptr<PermissionsContainer> permissions;
};

// Watches one key: when `keys` names it, the tested run's closure for it logs
// the key (with the logger's label) and hands out the source run's default.
using Watch =
    std::function<void(const Run& tested, const Run& source,
                       const std::shared_ptr<ResolutionLog>& log, std::set<std::string>& keys)>;

// The overload for keys resolved without a parameter. It holds pointers to members rather than a
// container, so one watch can reach the same factory on both the tested and the source run.
template <class C, class T>
Watch watch(std::shared_ptr<C> Run::*container, platform::di::Factory<T> (C::*member)() const) {
  return
      [container, member](const Run& tested, const Run& source,
                          const std::shared_ptr<ResolutionLog>& log, std::set<std::string>& keys) {
        // Only gets the factory, in order to learn its key and register on it. Nothing is resolved
        // yet, so nothing can enter the log here.
        const auto factory = ((*(tested.*container)).*member)();
        // The erase both asks whether the key is wanted and claims it. A second watch for the same
        // key finds it gone and leaves the first closure in place, and whatever remains in the set
        // at the end has had no watch.
        if (keys.erase(factory.key()) == 0) return;
        // The closure outlives this call, so it owns copies of all it needs. The key is logged
        // before the value is made. The value's own dependencies are resolved on the source run,
        // where no closure logs, so a watched key adds one entry and not those of everything
        // beneath it.
        factory.registerClosure([log, from = source.*container, member, key = factory.key()] {
          log->add(key);
          return ((*from).*member)()();
        });
      };
}

// The overload for keys resolved with a parameter. It claims the key in the same way and passes
// the caller's value on to the source run's factory.
template <class C, class P, class T>
Watch watch(std::shared_ptr<C> Run::*container,
            platform::di::ParameterFactory<P, T> (C::*member)() const) {
  return [container, member](const Run& tested, const Run& source,
                             const std::shared_ptr<ResolutionLog>& log,
                             std::set<std::string>& keys) {
    const auto factory = ((*(tested.*container)).*member)();
    if (keys.erase(factory.key()) == 0) return;
    factory.registerClosure([log, from = source.*container, member, key = factory.key()](P value) {
      // Has to be decided at compile time, since the raw value of a label cannot be taken for
      // every parameter type.
      if constexpr (std::is_same_v<P, LoggerLabel>) {
        // A logger asked for with the core label is logged as "logger core", the form the rows
        // use. This lets a row tell apart two loggers that share one key.
        log->add(key + " " + std::string(platform::rawValue(value)));
      } else {
        // Other parameters leave no trace: an encoder passed to pralixNetworkingWithEncoder gives
        // just the key.
        log->add(key);
      }
      // The value is moved away here, so the label has to be read before this line.
      return ((*from).*member)()(std::move(value));
    });
  };
}

// Every key that a row names needs an entry here, otherwise resolutionOrder reports a failure. The
// type of the member picks the overload. The order of the entries has no effect on the order that
// is logged, because each one merely registers a closure.
std::vector<Watch> watches() {
  return {
      // Shared container.
      watch(&Run::shared, &SharedContainer::callbacks),
      watch(&Run::shared, &SharedContainer::sdkParameters),
      watch(&Run::shared, &SharedContainer::commonContainer),
      watch(&Run::shared, &SharedContainer::permissionsContainer),
      // Core container.
      watch(&Run::core, &CoreContainer::navigator),
      watch(&Run::core, &CoreContainer::moduleFactory),
      watch(&Run::core, &CoreContainer::analyticsAppStateObserver),
      watch(&Run::core, &CoreContainer::userConsentProcessor),
      watch(&Run::core, &CoreContainer::workflowRunRepository),
      watch(&Run::core, &CoreContainer::shouldUseWebOnlyExecutors),
      watch(&Run::core, &CoreContainer::registeredModules),
      watch(&Run::core, &CoreContainer::webModuleExecutorFactory),
      watch(&Run::core, &CoreContainer::nativeModuleExecutorFactory),
      watch(&Run::core, &CoreContainer::webModuleViewControllerBuilder),
      watch(&Run::core, &CoreContainer::captureSDKRunner),
      watch(&Run::core, &CoreContainer::webViewScriptEngine),
      watch(&Run::core, &CoreContainer::shouldSkipWebModulePermissionScreen),
      watch(&Run::core, &CoreContainer::webBridgeURLPath),
      watch(&Run::core, &CoreContainer::videoUrlForDocumentCaptureTests),
      watch(&Run::core, &CoreContainer::setAriaLabelToDataQa),
      // Permissions container.
      watch(&Run::permissions, &PermissionsContainer::permissionsManager),
      // Common container: run values, configuration, translations, stores. The
      // token's key and type are those of the shared container's too.
      watch(&Run::common, &CommonContainer::sdkToken),
      watch(&Run::common, &CommonContainer::sdkConfigurationJSON),
      watch(&Run::common, &CommonContainer::translationsRegistry),
      watch(&Run::common, &CommonContainer::i18n),
      watch(&Run::common, &CommonContainer::displayedLocaleStore),
      watch(&Run::common, &CommonContainer::supportedLanguageCodesProvider),
      watch(&Run::common, &CommonContainer::deviceLocale),
      watch(&Run::common, &CommonContainer::defaultSDKLocale),
      watch(&Run::common, &CommonContainer::workflowTaskIdStore),
      watch(&Run::common, &CommonContainer::workflowIdentifierCache),
      // Common container: networking, device and application.
      watch(&Run::common, &CommonContainer::pralixNetworking),
      watch(&Run::common, &CommonContainer::pralixNetworkingWithEncoder),
      watch(&Run::common, &CommonContainer::networkingWithEncoder),
      watch(&Run::common, &CommonContainer::encoder),
      watch(&Run::common, &CommonContainer::decoder),
      watch(&Run::common, &CommonContainer::session),
      watch(&Run::common, &CommonContainer::sessionConfiguration),
      watch(&Run::common, &CommonContainer::sessionStore),
      watch(&Run::common, &CommonContainer::networkOperationExecutor),
      watch(&Run::common, &CommonContainer::defaultApiHeadersProvider),
      watch(&Run::common, &CommonContainer::sdkVersion),
      watch(&Run::common, &CommonContainer::networkInfoProvider),
      watch(&Run::common, &CommonContainer::screen),
      watch(&Run::common, &CommonContainer::device),
      watch(&Run::common, &CommonContainer::application),
      watch(&Run::common, &CommonContainer::mainBundle),
      watch(&Run::common, &CommonContainer::metricKitManager),
      watch(&Run::common, &CommonContainer::applicationManifestReader),
      watch(&Run::common, &CommonContainer::applicationInfoProvider),
      watch(&Run::common, &CommonContainer::deviceInfoProvider),
      watch(&Run::common, &CommonContainer::nfcAvailabilityChecker),
      watch(&Run::common, &CommonContainer::integrationMetadataProvider),
      watch(&Run::common, &CommonContainer::localizationInfoProvider),
      watch(&Run::common, &CommonContainer::dateProvider),
      watch(&Run::common, &CommonContainer::uuidProvider),
      // Common container: analytics, logging and crash reporting.
      watch(&Run::common, &CommonContainer::logger),
      watch(&Run::common, &CommonContainer::currentModuleInfoProvider),
      watch(&Run::common, &CommonContainer::remoteErrorLogPrinter),
      watch(&Run::common, &CommonContainer::errorReportingApiService),
      watch(&Run::common, &CommonContainer::analyticsTracker),
      watch(&Run::common, &CommonContainer::analyticsSQSService),
      watch(&Run::common, &CommonContainer::analyticsEventsEncoder),
      watch(&Run::common, &CommonContainer::eventEncoder),
      watch(&Run::common, &CommonContainer::eventDecoder),
      watch(&Run::common, &CommonContainer::analyticsEventMapper),
      watch(&Run::common, &CommonContainer::sdkContextProvider),
      watch(&Run::common, &CommonContainer::sdkInfoMapper),
      watch(&Run::common, &CommonContainer::runtimeInfoMapper),
      watch(&Run::common, &CommonContainer::dynamicRuntimeInfoMapper),
      watch(&Run::common, &CommonContainer::deviceMapper),
      watch(&Run::common, &CommonContainer::configurationMapper),
      watch(&Run::common, &CommonContainer::identifierProvider),
      watch(&Run::common, &CommonContainer::sessionUUIDService),
      watch(&Run::common, &CommonContainer::deviceInfoHelper),
      watch(&Run::common, &CommonContainer::analyticsConfigHelper),
      watch(&Run::common, &CommonContainer::callbackConfigHelper),
      watch(&Run::common, &CommonContainer::orchestrationConfigHelper),
      watch(&Run::common, &CommonContainer::uiConfigHelper),
      watch(&Run::common, &CommonContainer::languageInfoHelper),
      watch(&Run::common, &CommonContainer::crashObserver),
      watch(&Run::common, &CommonContainer::crashReportFilter),
  };
}

// One case: a composite to resolve and the order in which it should ask for its services. The two
// trailing fields have defaults, so most rows give just a name, an order and a closure.
struct OrderRow {
  std::string name;
  // What the composite resolves, in order: the watched keys, a logger with
  // its label.
  std::vector<std::string> expected;
  // Runs on the tested run after the watches are in place. Whatever it resolves, directly or
  // through unwatched services, can reach the log.
  std::function<void(const Run&)> resolve;
  // Matters just to composites that choose by the kind of parameters, such as
  // orchestrationConfigHelper.
  ParameterKind parameters = ParameterKind::classic;
  // Keys watched as well, to show that they are not resolved.
  std::vector<std::string> unresolved = {};
};

// googletest finds this by argument-dependent lookup and prints the name in its messages instead
// of the bytes of the row.
void PrintTo(const OrderRow& row, std::ostream* os) {
  *os << row.name;
}

// Watches the keys the row expects on a run, resolves the row's composite
// there and returns what it resolved.
std::vector<std::string> resolutionOrder(const OrderRow& row) {
  // Built, with its containers already resolved, before any watch is registered, so nothing from
  // the construction is logged.
  const Run tested(row.parameters);
  // Has the same kind as the tested run, so the services it lends match the ones they stand in
  // for, and a separate manager, so resolving them caches nothing on the tested run.
  const Run source(row.parameters);
  const auto log = std::make_shared<ResolutionLog>();
  // A set, because a key may be expected several times but needs one closure. The four entries of
  // the first shared row give three keys, as sdkParameters appears twice.
  std::set<std::string> keys;
  // Cuts an entry at its first space, so "logger core" becomes "logger". Without a space, find
  // returns npos and substr keeps the whole entry.
  for (const auto& entry : row.expected) keys.insert(entry.substr(0, entry.find(' ')));
  // These are taken whole, so they must be plain keys without a label. Naming a key here that is
  // also expected does no harm.
  keys.insert(row.unresolved.begin(), row.unresolved.end());
  // Replaces closures on the tested run, including those its constructor registered for the token
  // and the parameters. This must precede the row's closure, or the first resolutions would go
  // unlogged.
  for (const auto& watchKey : watches()) watchKey(tested, source, log, keys);
  // Keys still in the set were claimed by no watch. Without this check a misspelt name under
  // `unresolved` would pass unnoticed, since it could never show up in the log.
  for (const auto& key : keys) ADD_FAILURE() << "no watch for " << key;
  row.resolve(tested);
  // Holds watched keys only. A service the row does not name runs its default on the tested run
  // and leaves no entry itself, though watched keys that it asks for are logged.
  return log->entries();
}

class ContainerResolutionOrder : public ::testing::TestWithParam<OrderRow> {};

// Compares whole lists, so a missing entry, an extra repeat or a swapped pair fails the row just
// as a wrong key does.
TEST_P(ContainerResolutionOrder, TheDefaultClosureResolvesInItsOrder) {
  EXPECT_EQ(resolutionOrder(GetParam()), GetParam().expected);
}

// Shared by the rows that open a web page. It fills in just what the types demand, as the rows
// look at the order of resolution and not at the page.
WebViewControllerParameters pageParameters() {
  return {{WebViewConfigurationParameters::ManuallyMapped{
              {"poa", "1", JSON::emptyObject(), std::nullopt, std::nullopt, std::nullopt}}},
          {},
          {}};
}

// The constructor of the run has already resolved the containers, so they are cached in the flow
// scope. Without this reset the shared rows would get the cached ones and log nothing. The
// watches' closures stay registered, which the entries logged afterwards depend on.
void aNewRun(const Run& run) {
  run.manager->reset(flow());
}

// The first row watches no container keys, so the common container is made on the tested run and
// logs callbacks, sdkToken and sdkParameters; the core container then adds the second
// sdkParameters. In the second row the common container is watched and comes from the source run,
// so the callbacks logged there are the core container's own request.
const OrderRow kSharedRows[] = {
    {"coreContainerFirstInARunThenCached",
     {"callbacks", "sdkToken", "sdkParameters", "sdkParameters"},
     [](const Run& run) {
       aNewRun(run);
       run.shared->coreContainer()();
       // Has to add nothing to the log: the core container is cached until the next reset. Were it
       // made again, sdkParameters would appear more than twice.
       run.shared->coreContainer()();
     }},
    {"coreContainer",
     {"commonContainer", "permissionsContainer", "callbacks", "sdkParameters"},
     [](const Run& run) {
       aNewRun(run);
       run.shared->coreContainer()();
     }},
    {"commonContainer",
     {"callbacks", "sdkToken", "sdkParameters"},
     [](const Run& run) {
       aNewRun(run);
       run.shared->commonContainer()();
     }},
    {"permissionsContainer",
     {"commonContainer"},
     [](const Run& run) {
       aNewRun(run);
       run.shared->permissionsContainer()();
     }},
};

INSTANTIATE_TEST_SUITE_P(Shared, ContainerResolutionOrder, ::testing::ValuesIn(kSharedRows),
                         kit::testing::RowName());

// These rows go straight to the core container that the run's constructor made, so they need no
// new run. Several composites here are keys in other rows: captureRun lists navigator but not the
// userConsentProcessor beneath it, because the navigator it receives is made on the source run.
const OrderRow kCoreRows[] = {
    {"captureRun",
     {"navigator", "sdkToken", "moduleFactory", "logger core", "analyticsTracker",
      "analyticsAppStateObserver", "sdkConfigurationJSON", "currentModuleInfoProvider"},
     [](const Run& run) {
       run.core->captureRun()(
           {run.core->sdkParameters(),
            std::make_shared<RootContainerViewController>(tokenry::TokensTheme())});
     }},
    {"navigatorForAWorkflow",
     {"userConsentProcessor", "sdkToken", "workflowRunRepository", "pralixNetworking",
      "workflowTaskIdStore"},
     [](const Run& run) { run.core->navigator()(parametersOf(ParameterKind::workflow)); }},
    {"navigatorForClassicSteps",
     {"logger core", "userConsentProcessor"},
     [](const Run& run) { run.core->navigator()(parametersOf(ParameterKind::classic)); }},
    {"moduleFactory",
     {"logger core", "shouldUseWebOnlyExecutors", "registeredModules", "webModuleExecutorFactory",
      "nativeModuleExecutorFactory"},
     [](const Run& run) { run.core->moduleFactory()(); }},
    {"userConsentProcessor",
     {"pralixNetworking", "sdkToken"},
     [](const Run& run) { run.core->userConsentProcessor()(); }},
    {"workflowRunRepository",
     {"pralixNetworking", "workflowIdentifierCache"},
     [](const Run& run) { run.core->workflowRunRepository()("run-1"); }},
    // The media handler's tracker, then the one handed to the module.
    {"nativeModuleExecutor",
     {"logger core", "i18n", "analyticsTracker", "analyticsTracker"},
     [](const Run& run) {
       // Three calls: get the factory, resolve the executor factory, then have it make an
       // executor. The log covers the last two steps together, so the row does not say which of
       // them asks for a service.
       run.core->nativeModuleExecutorFactory()()(
           std::make_shared<testing::ScriptedNativeModule>(),
           std::make_shared<CorvaneNavigationController>(false), "facePhoto");
     }},
    {"webModuleExecutor",
     {"logger core", "webModuleViewControllerBuilder", "sdkToken", "i18n", "analyticsTracker",
      "permissionsManager", "analyticsTracker"},
     [](const Run& run) {
       // Resolves in the same three steps. The tracker is expected twice with permissionsManager
       // between, so the position of each request is checked and not just their number.
       run.core->webModuleExecutorFactory()()(std::make_shared<CorvaneNavigationController>(false),
                                              "poa");
     }},
    {"webModuleViewController",
     {"captureSDKRunner", "permissionsManager", "logger webView"},
     [](const Run& run) { run.core->webModuleViewControllerBuilder()()(pageParameters()); }},
    {"captureSDKRunner",
     {"logger webView", "sdkToken", "supportedLanguageCodesProvider",
      "shouldSkipWebModulePermissionScreen", "deviceInfoProvider", "sdkVersion",
      "integrationMetadataProvider", "webBridgeURLPath", "webViewScriptEngine",
      "setAriaLabelToDataQa", "videoUrlForDocumentCaptureTests"},
     [](const Run& run) { run.core->captureSDKRunner()(pageParameters()); }},
    {"webViewScriptEngine",
     {"logger webView"},
     [](const Run& run) { run.core->webViewScriptEngine()(); }},
};

INSTANTIATE_TEST_SUITE_P(Core, ContainerResolutionOrder, ::testing::ValuesIn(kCoreRows),
                         kit::testing::RowName());

// The i18n row lists defaultSDKLocale once although supportedLanguageCodesProvider asks for it
// too, as the last row shows. The provider is watched in the i18n row, so its own request happens
// on the source run and is not logged.
const OrderRow kConfigurationRows[] = {
    {"scopedConfigRepository",
     {"logger scopedConfig", "sdkConfigurationJSON"},
     [](const Run& run) { run.common->scopedConfigRepository()(); }},
    {"cdnTranslationProviderFactory",
     {"logger core", "session"},
     [](const Run& run) { run.common->cdnTranslationProviderFactory()(); }},
    {"i18n",
     {"translationsRegistry", "supportedLanguageCodesProvider", "defaultSDKLocale"},
     [](const Run& run) { run.common->i18n()(); }},
    {"supportedLanguageCodesProvider",
     {"deviceLocale", "defaultSDKLocale", "mainBundle"},
     [](const Run& run) { run.common->supportedLanguageCodesProvider()(); }},
};

INSTANTIATE_TEST_SUITE_P(Configuration, ContainerResolutionOrder,
                         ::testing::ValuesIn(kConfigurationRows), kit::testing::RowName());

// The rows for the variants with an encoder pass one in directly, so "encoder" is absent from
// their lists. The variants without one list it first, followed by the key they delegate to.
const OrderRow kNetworkRows[] = {
    {"pralixNetworking",
     {"encoder", "pralixNetworkingWithEncoder"},
     [](const Run& run) { run.common->pralixNetworking()(); }},
    {"pralixNetworkingWithEncoder",
     {"networkingWithEncoder", "sdkToken", "defaultApiHeadersProvider", "workflowTaskIdStore"},
     [](const Run& run) { run.common->pralixNetworkingWithEncoder()(platform::JSONEncoder()); }},
    {"networking",
     {"encoder", "networkingWithEncoder"},
     [](const Run& run) { run.common->networking()(); }},
    {"networkingWithEncoder",
     {"session", "networkOperationExecutor", "decoder"},
     [](const Run& run) { run.common->networkingWithEncoder()(platform::JSONEncoder()); }},
    {"session",
     {"sdkToken", "sessionStore", "sessionConfiguration"},
     [](const Run& run) { run.common->session()(); }},
    {"defaultApiHeadersProvider",
     {"sdkToken", "integrationMetadataProvider", "applicationInfoProvider", "encoder"},
     [](const Run& run) { run.common->defaultApiHeadersProvider()(); }},
    {"sdkInfo", {"device", "sdkVersion"}, [](const Run& run) { run.common->sdkInfo()(); }},
    {"deviceInfoProvider",
     {"device", "screen"},
     [](const Run& run) { run.common->deviceInfoProvider()(); }},
    {"deviceTypeConfig",
     {"device", "screen"},
     [](const Run& run) { run.common->deviceTypeConfig()(); }},
    {"applicationInfoProvider",
     {"applicationManifestReader", "mainBundle"},
     [](const Run& run) { run.common->applicationInfoProvider()(); }},
    {"nfcAvailabilityChecker",
     {"device", "applicationManifestReader"},
     [](const Run& run) { run.common->nfcAvailabilityChecker()(); }},
};

INSTANTIATE_TEST_SUITE_P(Network, ContainerResolutionOrder, ::testing::ValuesIn(kNetworkRows),
                         kit::testing::RowName());

// The two orchestrationConfigHelper rows differ in the kind of parameters: a workflow asks for
// workflowIdentifierCache, classic steps do not. The classic row expects an empty list, so it has
// to name that key as unresolved; otherwise nothing would be watched and the row would pass
// whatever was resolved.
const OrderRow kAnalyticsRows[] = {
    {"analyticsTracker",
     {"analyticsEventMapper", "analyticsSQSService", "sdkConfigurationJSON", "eventEncoder",
      "eventDecoder", "dateProvider", "uuidProvider"},
     [](const Run& run) { run.common->analyticsTracker()(); }},
    {"analyticsSQSService",
     {"analyticsEventsEncoder", "pralixNetworkingWithEncoder"},
     [](const Run& run) { run.common->analyticsSQSService()(); }},
    {"remoteErrorLogPrinter",
     {"errorReportingApiService", "sdkContextProvider"},
     [](const Run& run) { run.common->remoteErrorLogPrinter()(); }},
    {"errorReportingApiService",
     {"analyticsEventsEncoder", "pralixNetworkingWithEncoder"},
     [](const Run& run) { run.common->errorReportingApiService()(); }},
    {"analyticsEventMapper",
     {"sdkInfoMapper", "runtimeInfoMapper", "dynamicRuntimeInfoMapper", "deviceMapper",
      "configurationMapper", "eventEncoder", "eventDecoder"},
     [](const Run& run) { run.common->analyticsEventMapper()(); }},
    {"runtimeInfoMapper",
     {"identifierProvider", "applicationInfoProvider", "dateProvider"},
     [](const Run& run) { run.common->runtimeInfoMapper()(); }},
    {"dynamicRuntimeInfoMapper",
     {"networkInfoProvider", "screen", "dateProvider"},
     [](const Run& run) { run.common->dynamicRuntimeInfoMapper()(); }},
    {"deviceMapper",
     {"deviceInfoHelper", "nfcAvailabilityChecker"},
     [](const Run& run) { run.common->deviceMapper()(); }},
    {"configurationMapper",
     {"analyticsConfigHelper", "callbackConfigHelper", "orchestrationConfigHelper",
      "uiConfigHelper", "languageInfoHelper"},
     [](const Run& run) { run.common->configurationMapper()(); }},
    {"identifierProvider",
     {"sdkToken", "sessionUUIDService"},
     [](const Run& run) { run.common->identifierProvider()(); }},
    {"sessionUUIDService",
     {"dateProvider", "uuidProvider"},
     [](const Run& run) { run.common->sessionUUIDService()(); }},
    {"screenHelper",
     {"application", "screen"},
     [](const Run& run) { run.common->screenHelper()(); }},
    {"deviceInfoHelper",
     {"device", "localizationInfoProvider"},
     [](const Run& run) { run.common->deviceInfoHelper()(); }},
    {"languageInfoHelper",
     {"displayedLocaleStore", "deviceLocale"},
     [](const Run& run) { run.common->languageInfoHelper()(); }},
    {"orchestrationConfigHelperForAWorkflow",
     {"workflowIdentifierCache"},
     [](const Run& run) { run.common->orchestrationConfigHelper()(); },
     ParameterKind::workflow},
    {"orchestrationConfigHelperForClassicSteps",
     {},
     [](const Run& run) { run.common->orchestrationConfigHelper()(); },
     ParameterKind::classic,
     {"workflowIdentifierCache"}},
    {"crashReporter",
     {"crashObserver", "crashReportFilter", "logger crashReporting"},
     [](const Run& run) { run.common->crashReporter()(); }},
    {"crashObserver",
     {"metricKitManager", "logger crashReporting"},
     [](const Run& run) { run.common->crashObserver()(); }},
};

INSTANTIATE_TEST_SUITE_P(Analytics, ContainerResolutionOrder, ::testing::ValuesIn(kAnalyticsRows),
                         kit::testing::RowName());

// The test-runner flag is worked out once per process: each row runs in a
// child that sets or clears the variables before anything reads them.
struct LoggerRow {
  std::string name;
  // Decides whether the child sets one of the variables or leaves them all cleared.
  bool underATestRunner;
  std::vector<std::string> expected;
};

void PrintTo(const LoggerRow& row, std::ostream* os) {
  *os << row.name;
}

// Gives "[a, b]" for two entries and "[]" for none. The brackets mark both ends, which matters
// because the parent searches for the text within stderr: without them a short list would also
// match the start of a longer one.
std::string joined(const std::vector<std::string>& entries) {
  std::string text;
  for (const auto& entry : entries) text += (text.empty() ? "" : ", ") + entry;
  return "[" + text + "]";
}

// In the child: what resolving a logger resolved, on stderr.
[[noreturn]] void reportLoggerOrder(const LoggerRow& row) {
  // Clears all three first, so that variables inherited from the process that started the tests
  // cannot decide the outcome.
  for (const char* name :
       {"XCTestConfigurationFilePath", "XCTestBundlePath", "XCTestSessionIdentifier"}) {
    ::unsetenv(name);
  }
  if (row.underATestRunner) ::setenv("XCTestSessionIdentifier", "session", 1);
  // Both keys are passed as unresolved whatever the row expects. Under a test runner the printer
  // is therefore still watched, and would show up in the text if the logger asked for it.
  const auto entries =
      resolutionOrder({row.name,
                       row.expected,
                       [](const Run& run) { run.common->logger()(LoggerLabel::core); },
                       ParameterKind::classic,
                       {"remoteErrorLogPrinter", "currentModuleInfoProvider"}});
  // The child compares nothing itself; this line is what the parent matches against the expected
  // list.
  std::fprintf(stderr, "resolved %s\n", joined(entries).c_str());
  // Flushed by hand because _Exit need not write out buffered streams.
  std::fflush(stderr);
  // Ends the child at once, without running static destructors or exit handlers, and with the code
  // the parent expects.
  std::_Exit(0);
}

// The suite's name ends in DeathTest so that googletest runs it ahead of the others, before they
// can start threads.
class ContainerResolutionOrderLoggerDeathTest : public ::testing::TestWithParam<LoggerRow> {};

TEST_P(ContainerResolutionOrderLoggerDeathTest, TheLoggerResolvesItsPrinterOnlyOutsideATestRunner) {
  // Makes the child start the test program afresh instead of just forking. A forked child would
  // inherit a test-runner flag already worked out in the parent, and changing the variables would
  // then have no effect.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string pattern = "resolved ";
  for (const char c : joined(GetParam().expected)) {
    // Unescaped brackets would form a character class, which matches a single character. One
    // expected key turns into "resolved \[currentModuleInfoProvider\]". Keys, commas and spaces
    // need no escape; a key with another special character would.
    if (c == '[' || c == ']') pattern += '\\';
    pattern += c;
  }
  // The report runs in the child alone, so its changes to the environment never reach the parent
  // or the other rows. Both the exit code and the text on stderr have to match.
  EXPECT_EXIT(reportLoggerOrder(GetParam()), ::testing::ExitedWithCode(0), pattern);
}

// The two rows differ by one entry: outside a test runner the printer is resolved before
// currentModuleInfoProvider, under one it is not resolved at all.
INSTANTIATE_TEST_SUITE_P(
    Environments, ContainerResolutionOrderLoggerDeathTest,
    ::testing::Values(LoggerRow{"OutsideATestRunner",
                                false,
                                {"remoteErrorLogPrinter", "currentModuleInfoProvider"}},
                      LoggerRow{"UnderATestRunner", true, {"currentModuleInfoProvider"}}),
    kit::testing::RowName());

}  // namespace
}  // namespace core::container_resolution_order_test
