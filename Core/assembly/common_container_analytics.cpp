// Logging, error reporting, analytics and crash reporting of a run.

#include <string>
#include <vector>

#include "Core/analytics/analytics_tracker.h"
#include "Core/analytics/crash_diagnostics_observer.h"
#include "Core/analytics/crash_reporter.h"
#include "Core/analytics/default_logger.h"
#include "Core/analytics/error_batcher.h"
#include "Core/analytics/error_payload_mapper.h"
#include "Core/analytics/execution_environment.h"
#include "Core/analytics/remote_error_log_printer.h"
#include "Core/assembly/common_container.h"
#include "Core/assembly/flow_scope.h"
#include "Core/configuration/language_info_helper.h"
#include "Core/foundation/device_info.h"
#include "Core/foundation/kit_identity.h"
#include "analytics-events/analytics_json_encoder.h"
#include "platform/dispatch/concurrent_queue.h"
#include "platform/notifications/notification_center.h"
#include "public-api/classic_parameters.h"
#include "public-api/talven_parameters.h"

namespace core {

namespace {

using platform::di::Factory;
using platform::di::Scope;

// Handed to ErrorBatcher as the first of two arguments, with the retention limit second. Both
// constants have the same type, so swapping them at the call would still compile.
constexpr std::int64_t kErrorBatchLimit = 20;
// At these values retention is ten batches' worth (200 / 20 = 10). Neither constant is derived
// from the other, so changing one alone changes that ratio.
constexpr std::int64_t kErrorRetentionLimit = 200;
constexpr double kAnalyticsSessionTTL = 3600;

// Takes its pattern from the event library, so the container holds no second copy of it that could
// drift. dateFormatter() passes this function itself as the maker, and the event encoder and
// decoder take their date strategy from the result.
platform::DateFormatter analyticsDateFormatter() {
  return platform::DateFormatter(std::string(eventline::analyticsDatePattern));
}

}  // namespace

// --- Logging and error reporting ---

platform::di::ParameterFactory<LoggerLabel, std::shared_ptr<const Logging>>
CommonContainer::logger() const {
  // The label arrives when the factory is called, as in logger()(LoggerLabel::crashReporting), so
  // one factory serves all labels. The scope is unique, which gives the crash reporter and the
  // crash observer separate loggers even though they pass the same label.
  return makeParameterFactory<LoggerLabel, std::shared_ptr<const Logging>>(
             "logger",
             [this](LoggerLabel label) -> std::shared_ptr<const Logging> {
               // Stays empty in a test run. MultiLogPrinter then gets an empty list, and the
               // remote printer with its networking chain is not even resolved.
               std::vector<std::shared_ptr<LogPrinting>> printers;
               if (!ExecutionEnvironment::isRunningTests()) {
                 // The first call yields the factory and the second resolves it, a pattern used
                 // throughout the container. Nothing resolved beneath the remote printer may
                 // itself resolve a logger, because outside tests that would lead straight back
                 // here and recurse.
                 printers.push_back(remoteErrorLogPrinter()());
               }
               return std::make_shared<DefaultLogger>(
                   label, std::make_shared<MultiLogPrinter>(std::move(printers)),
                   platform::globalQueue(), currentModuleInfoProvider()());
             })
      .scope(Scope::unique());
}

// Built once per run, so the loggers of a run share one provider although each logger is new.
Factory<std::shared_ptr<CurrentModuleInfoProviding>> CommonContainer::currentModuleInfoProvider()
    const {
  return makeFactory<std::shared_ptr<CurrentModuleInfoProviding>>(
             "currentModuleInfoProvider",
             [] { return std::make_shared<CurrentModuleInfoProvider>(); })
      .scope(flow());
}

// Joins the error reporting service, which sends, to the SDK context, which describes the run.
// Flow scope matters because the batcher is created in here: with a printer per logger, errors
// would be spread over several batchers, each with its own count towards the limits.
Factory<std::shared_ptr<LogPrinting>> CommonContainer::remoteErrorLogPrinter() const {
  return makeFactory<std::shared_ptr<LogPrinting>>(
             "remoteErrorLogPrinter",
             [this]() -> std::shared_ptr<LogPrinting> {
               // Both dependencies are resolved into locals first, which fixes their order; inside
               // the argument list below the order would be unspecified.
               auto apiService = errorReportingApiService()();
               auto contextProvider = sdkContextProvider()();
               return RemoteErrorLogPrinter::make(
                   std::move(apiService), std::move(contextProvider),
                   std::make_shared<ErrorPayloadMapper>(),
                   std::make_shared<ErrorBatcher>(kErrorBatchLimit, kErrorRetentionLimit),
                   platform::NotificationCenter::defaultCenter());
             })
      .scope(flow());
}

// Uses the analytics events encoder instead of the container's general snake encoder, so error
// payloads are encoded the same way as the uploads of analyticsSQSService().
Factory<std::shared_ptr<const ErrorReportingApiServicing>>
CommonContainer::errorReportingApiService() const {
  return makeFactory<std::shared_ptr<const ErrorReportingApiServicing>>(
             "errorReportingApiService",
             [this]() -> std::shared_ptr<const ErrorReportingApiServicing> {
               return std::make_shared<ErrorReportingApiService>(
                   pralixNetworkingWithEncoder()(analyticsEventsEncoder()()));
             })
      .scope(flow());
}

// --- Analytics ---

Factory<std::shared_ptr<const AnalyticsTrackerProtocol>> CommonContainer::analyticsTracker() const {
  // Each resolution builds a new tracker with a new mapper, but the upload service and the session
  // service behind the mapper are built per run, so two trackers of one run still share them.
  return makeFactory<std::shared_ptr<const AnalyticsTrackerProtocol>>(
             "analyticsTracker",
             [this]() -> std::shared_ptr<const AnalyticsTrackerProtocol> {
               // In the tracker's field order.
               std::shared_ptr<const AnalyticsEventMapping> mapper = analyticsEventMapper()();
               // Sends through UploadQueue::shared(), which is also common to trackers that belong
               // to different runs.
               auto uploads = analyticsSQSService()();
               // Called once, unlike its neighbours, so the tracker receives what the member
               // returns and not the result of resolving it further.
               auto configuration = sdkConfigResponse();
               auto encoder = eventEncoder()();
               auto decoder = eventDecoder()();
               auto dates = dateProvider()();
               auto uuids = uuidProvider()();
               // A tracker is built even when analytics is disabled; the flag travels into it, so
               // callers need no null check for that case. The integrator's callback is passed
               // without a move because the container keeps it for the next tracker.
               return std::make_shared<AnalyticsTracker>(
                   std::move(mapper), std::move(uploads), std::move(configuration),
                   sdkParameters_->configuration().disableAnalytics, integratorOnAnalytics_,
                   std::move(encoder), std::move(decoder), std::move(dates), std::move(uuids));
             })
      .scope(Scope::unique());
}

// Combines a client that encodes with the analytics encoder and the process's shared upload queue.
// The service lasts for the run, while the queue outlives it.
Factory<std::shared_ptr<const AnalyticsSQSApiServicing>> CommonContainer::analyticsSQSService()
    const {
  return makeFactory<std::shared_ptr<const AnalyticsSQSApiServicing>>(
             "analyticsSQSService",
             [this]() -> std::shared_ptr<const AnalyticsSQSApiServicing> {
               return std::make_shared<AnalyticsSQSApiService>(
                   pralixNetworkingWithEncoder()(analyticsEventsEncoder()()),
                   UploadQueue::shared());
             })
      .scope(flow());
}

// The maker captures nothing from the container, so one encoder can serve every run. Both the
// error reporting and the analytics upload clients are built with it.
Factory<platform::JSONEncoder> CommonContainer::analyticsEventsEncoder() const {
  return makeFactory<platform::JSONEncoder>("analyticsEventsEncoder",
                                            [] { return eventline::analyticsJSONEncoder(); })
      .scope(Scope::singleton());
}

// A singleton, so eventEncoder() and eventDecoder() format and parse dates with the same pattern.
// A date written by one can then be read back by the other.
Factory<platform::DateFormatter> CommonContainer::dateFormatter() const {
  return makeFactory<platform::DateFormatter>("dateFormatter", analyticsDateFormatter)
      .scope(Scope::singleton());
}

// Distinct from analyticsEventsEncoder(): this one goes into the tracker and the event mapper, the
// other into the upload clients. Changing the date format here leaves the upload clients' encoder
// untouched.
Factory<platform::JSONEncoder> CommonContainer::eventEncoder() const {
  return makeFactory<platform::JSONEncoder>(
             "eventEncoder",
             [this] {
               platform::JSONEncoder encoder;
               // The date strategy is the one setting changed; everything else, key naming
               // included, stays at the platform's default.
               encoder.dateEncodingStrategy =
                   platform::DateEncodingStrategy::formatted(dateFormatter()());
               return encoder;
             })
      .scope(Scope::singleton());
}

// Counterpart of eventEncoder(). Any setting that affects the format has to be changed in both, or
// the tracker and mapper would hold an encoder and a decoder that disagree.
Factory<platform::JSONDecoder> CommonContainer::eventDecoder() const {
  return makeFactory<platform::JSONDecoder>(
             "eventDecoder",
             [this] {
               platform::JSONDecoder decoder;
               decoder.dateDecodingStrategy =
                   platform::DateDecodingStrategy::formatted(dateFormatter()());
               return decoder;
             })
      .scope(Scope::singleton());
}

// Returns the concrete type, not an interface, because it is used through two: the tracker takes
// it as AnalyticsEventMapping and sdkContextProvider() as SdkContextProviding. Narrowing the
// return type to either would break the other.
Factory<std::shared_ptr<const AnalyticsEventMapper>> CommonContainer::analyticsEventMapper() const {
  return makeFactory<std::shared_ptr<const AnalyticsEventMapper>>(
             "analyticsEventMapper",
             [this] {
               // The five part mappers are resolved before the coders, one statement each, so the
               // order is fixed. Those mappers are values and are moved in, leaving the event
               // mapper with its own copies.
               auto sdkInfo = sdkInfoMapper()();
               auto runtimeInfo = runtimeInfoMapper()();
               auto dynamicRuntimeInfo = dynamicRuntimeInfoMapper()();
               auto deviceInfo = deviceMapper()();
               auto configuration = configurationMapper()();
               auto encoder = eventEncoder()();
               auto decoder = eventDecoder()();
               return std::make_shared<const AnalyticsEventMapper>(
                   std::move(sdkInfo), std::move(runtimeInfo), std::move(dynamicRuntimeInfo),
                   std::move(deviceInfo), std::move(configuration), std::move(encoder),
                   std::move(decoder));
             })
      .scope(Scope::unique());
}

// A new event mapper seen through its context interface. It is not the tracker's instance, but
// both reach the same per-run session service, so errors and analytics events draw on one session
// source.
Factory<std::shared_ptr<const SdkContextProviding>> CommonContainer::sdkContextProvider() const {
  return makeFactory<std::shared_ptr<const SdkContextProviding>>(
             "sdkContextProvider",
             [this]() -> std::shared_ptr<const SdkContextProviding> {
               return analyticsEventMapper()();
             })
      .scope(Scope::unique());
}

// Needs nothing from the container, so the maker has no capture.
Factory<SDKInfoMapper> CommonContainer::sdkInfoMapper() const {
  return makeFactory<SDKInfoMapper>("sdkInfoMapper", [] { return SDKInfoMapper{}; })
      .scope(Scope::unique());
}

// Carries the identifiers of the run. Its identifier provider is new each time, yet holds the
// session service that the whole run shares.
Factory<RuntimeInfoMapper> CommonContainer::runtimeInfoMapper() const {
  return makeFactory<RuntimeInfoMapper>("runtimeInfoMapper",
                                        [this] {
                                          auto identifiers = identifierProvider()();
                                          auto application = applicationInfoProvider()();
                                          auto dates = dateProvider()();
                                          return RuntimeInfoMapper{std::move(identifiers),
                                                                   std::move(application),
                                                                   std::move(dates)};
                                        })
      .scope(Scope::unique());
}

// Gathers the network, screen, theme and date sources. The network provider is a process-wide
// singleton, while the screen is asked of the platform again on every resolution.
Factory<DynamicRuntimeInfoMapper> CommonContainer::dynamicRuntimeInfoMapper() const {
  return makeFactory<DynamicRuntimeInfoMapper>("dynamicRuntimeInfoMapper",
                                               [this] {
                                                 auto network = networkInfoProvider()();
                                                 // The theme is looked up before the screen but
                                                 // passed after it. The braces below follow the
                                                 // mapper's field order, not the order of these
                                                 // lines.
                                                 auto theme = themeFromPublicAPI();
                                                 auto mainScreen = screen()();
                                                 auto dates = dateProvider()();
                                                 return DynamicRuntimeInfoMapper{
                                                     std::move(network), std::move(mainScreen),
                                                     std::move(theme), std::move(dates)};
                                               })
      .scope(Scope::unique());
}

// The helper made by deviceInfoHelper() wraps a DeviceInfo of its own, separate from the one
// created here.
Factory<DeviceMapper> CommonContainer::deviceMapper() const {
  return makeFactory<DeviceMapper>(
             "deviceMapper",
             [this] {
               auto helper = deviceInfoHelper()();
               auto nfc = nfcAvailabilityChecker()();
               // The current device, looked up once, answers both as the
               // device and as its hardware.
               auto current = std::make_shared<const DeviceInfo>();
               // The same pointer is copied into two fields, so neither use may be turned into a
               // move while the other still needs it.
               return DeviceMapper{std::move(helper), current, current, std::move(nfc)};
             })
      .scope(Scope::unique());
}

// Reports how the integrator set up the run, with one helper per area. The helpers are resolved
// anew, so they reflect the parameters and flags as they stand at that moment.
Factory<ConfigurationMapper> CommonContainer::configurationMapper() const {
  return makeFactory<ConfigurationMapper>("configurationMapper",
                                          [this] {
                                            auto analytics = analyticsConfigHelper()();
                                            auto callbacks = callbackConfigHelper()();
                                            auto orchestration = orchestrationConfigHelper()();
                                            auto ui = uiConfigHelper()();
                                            auto language = languageInfoHelper()();
                                            return ConfigurationMapper{
                                                std::move(analytics), std::move(callbacks),
                                                std::move(orchestration), std::move(ui),
                                                std::move(language)};
                                          })
      .scope(Scope::unique());
}

// Pairs the run's token with the session service. The service is passed as a shared pointer, so a
// session change inside it is visible to every provider of the run.
Factory<IdentifierProvider> CommonContainer::identifierProvider() const {
  return makeFactory<IdentifierProvider>(
             "identifierProvider",
             [this] {
               auto token = sdkToken()();
               auto session = sessionUUIDService()();
               return IdentifierProvider{std::move(token), std::move(session)};
             })
      .scope(Scope::unique());
}

// Flow scope is what keeps the session common to the run. With a unique scope each identifier
// provider would get its own service, and the tracker's events and the error reports could carry
// different session identifiers.
Factory<std::shared_ptr<SessionUUIDServicing>> CommonContainer::sessionUUIDService() const {
  return makeFactory<std::shared_ptr<SessionUUIDServicing>>(
             "sessionUUIDService",
             [this]() -> std::shared_ptr<SessionUUIDServicing> {
               auto dates = dateProvider()();
               auto uuids = uuidProvider()();
               return std::make_shared<SessionUUIDService>(std::move(dates), std::move(uuids),
                                                           kAnalyticsSessionTTL);
             })
      .scope(flow());
}

// Holds the application as a raw pointer to the platform's shared object, which the helper does
// not own and must not delete.
Factory<ScreenHelper> CommonContainer::screenHelper() const {
  return makeFactory<ScreenHelper>("screenHelper",
                                   [this] {
                                     auto* shared = application()();
                                     return ScreenHelper{shared, screen()()};
                                   })
      .scope(flow());
}

// Builds DeviceInfo from the device alone, whereas deviceInfoProvider() also gives it the screen.
Factory<DeviceInfoHelper> CommonContainer::deviceInfoHelper() const {
  return makeFactory<DeviceInfoHelper>(
             "deviceInfoHelper",
             [this] {
               auto current = std::make_shared<const DeviceInfo>(device()());
               return DeviceInfoHelper{std::move(current), localizationInfoProvider()()};
             })
      .scope(Scope::unique());
}

// Reads the same disableAnalytics flag that analyticsTracker() passes on, so the reported
// configuration matches what the tracker was told.
Factory<AnalyticsConfigHelper> CommonContainer::analyticsConfigHelper() const {
  return makeFactory<AnalyticsConfigHelper>(
             "analyticsConfigHelper",
             [this] {
               return AnalyticsConfigHelper{sdkParameters_->configuration().disableAnalytics};
             })
      .scope(Scope::unique());
}

// Passes on whether the callbacks are configured, not the callbacks themselves, so the mapper
// cannot call them.
Factory<CallbackConfigHelper> CommonContainer::callbackConfigHelper() const {
  return makeFactory<CallbackConfigHelper>("callbackConfigHelper",
                                           [this] {
                                             return CallbackConfigHelper{
                                                 isMediaCallbackConfigured_,
                                                 isUserAnalyticsCallbackConfigured_};
                                           })
      .scope(Scope::unique());
}

// Picks the helper by the runtime type of the parameters. Classic parameters fail the first cast,
// pass the second and give their steps with no cache; a null pointer or another type fails both
// casts and gives the default helper.
Factory<OrchestrationConfigHelper> CommonContainer::orchestrationConfigHelper() const {
  return makeFactory<OrchestrationConfigHelper>(
             "orchestrationConfigHelper",
             [this] {
               // A workflow run's steps come from the service; only a classic
               // run has them up front.
               if (dynamic_cast<const portica::TalvenParameters*>(sdkParameters_.get())) {
                 // No steps are known at this point, hence nullopt; the cache is passed so that
                 // the helper can reach the workflow identifier through it.
                 return OrchestrationConfigHelper{std::nullopt, workflowIdentifierCache()()};
               }
               if (const auto* classic =
                       dynamic_cast<const portica::ClassicParameters*>(sdkParameters_.get())) {
                 // The cast pointer borrows from sdkParameters_, which keeps the object alive for
                 // this call. A classic run has no workflow, so the cache is null, and the helper
                 // has to accept that.
                 return OrchestrationConfigHelper{classic->steps(), nullptr};
               }
               return OrchestrationConfigHelper{};
             })
      .scope(Scope::unique());
}

// Takes the theme from the same member as dynamicRuntimeInfoMapper(), so the two mappers start
// from one theme source.
Factory<UIConfigurationHelper> CommonContainer::uiConfigHelper() const {
  return makeFactory<UIConfigurationHelper>(
             "uiConfigHelper",
             [this] {
               return UIConfigurationHelper{screen()(), themeFromPublicAPI()};
             })
      .scope(Scope::unique());
}

Factory<std::shared_ptr<const LanguageInfoHelping>> CommonContainer::languageInfoHelper() const {
  return makeFactory<std::shared_ptr<const LanguageInfoHelping>>(
             "languageInfoHelper",
             [this]() -> std::shared_ptr<const LanguageInfoHelping> {
               // A copy, since auto drops any reference. Moving it below therefore leaves the
               // integrator's configuration intact for the next resolution.
               auto localisation = sdkParameters_->configuration().localisation;
               auto displayed = displayedLocaleStore()();
               auto fallback = deviceLocale()();
               return std::make_shared<LanguageInfoHelper>(
                   std::move(localisation), std::move(displayed), std::move(fallback));
             })
      .scope(Scope::unique());
}

// --- Crash reporting ---

Factory<std::shared_ptr<CrashReporting>> CommonContainer::crashReporter() const {
  // The reporter is new each time but its observer lasts for the run, so two reporters made in one
  // run would share that observer.
  return makeFactory<std::shared_ptr<CrashReporting>>(
             "crashReporter",
             [this]() -> std::shared_ptr<CrashReporting> {
               auto observer = crashObserver()();
               auto filter = crashReportFilter()();
               auto crashLogger = logger()(LoggerLabel::crashReporting);
               return std::make_shared<CrashReporter>(nullptr, std::move(observer),
                                                      std::move(filter), std::move(crashLogger));
             })
      .scope(Scope::unique());
}

// One observer per run on top of the platform's shared diagnostics source. With a unique scope,
// each crash reporter would bring a further observer of the same source.
Factory<std::shared_ptr<CrashObserving>> CommonContainer::crashObserver() const {
  return makeFactory<std::shared_ptr<CrashObserving>>(
             "crashObserver",
             [this]() -> std::shared_ptr<CrashObserving> {
               auto source = metricKitManager()();
               return std::make_shared<CrashDiagnosticsObserver>(
                   std::move(source), logger()(LoggerLabel::crashReporting));
             })
      .scope(flow());
}

// Takes a list of prefixes, here with a single entry. A library whose file name lacks that prefix
// would not be matched by it, so renaming the kit's libraries means changing the constant as well.
Factory<std::shared_ptr<const CrashReportFiltering>> CommonContainer::crashReportFilter() const {
  return makeFactory<std::shared_ptr<const CrashReportFiltering>>(
             "crashReportFilter",
             []() -> std::shared_ptr<const CrashReportFiltering> {
               // A frame names its binary's file: every library of the kit
               // starts with the kit's prefix, and no other file does.
               return std::make_shared<ModuleNameCrashReportFilter>(
                   std::vector<std::string>{std::string(kitLibraryFilePrefix)});
             })
      .scope(Scope::unique());
}

}  // namespace core
