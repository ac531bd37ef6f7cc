#pragma once
// The per-run service container of Core. It carries the run's values (the
// token, the integrator's parameters, what the callbacks provide) and offers
// the shared services of Core as factories keyed by their member's name:
// configuration, translations and locales, workflow stores, networking,
// device and application information, analytics, logging, error and crash
// reporting. Native capture modules may resolve any public service.
//
// Built on the shared container's manager, so registrations and scope
// caches are one with it: a registration holds for every later container
// until replaced, and resetting the run scope drops this container's
// per-run services. Make it with std::make_shared: function objects it hands
// out hold it strongly.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/analytics/analytics_event_mapper.h"
#include "Core/analytics/analytics_sqs_api_service.h"
#include "Core/analytics/analytics_tracker_protocol.h"
#include "Core/analytics/crash_reporting.h"
#include "Core/analytics/error_reporting_api_service.h"
#include "Core/analytics/language_info_helping.h"
#include "Core/analytics/localization_info_providing.h"
#include "Core/analytics/log_printing.h"
#include "Core/analytics/logger_label.h"
#include "Core/analytics/logging.h"
#include "Core/analytics/nfc_availability_checking.h"
#include "Core/analytics/screen_helper.h"
#include "Core/configuration/corvane_locale.h"
#include "Core/configuration/displayed_locale_store.h"
#include "Core/configuration/i18n.h"
#include "Core/configuration/scoped_config_repository.h"
#include "Core/configuration/sdk_configuration_repository.h"
#include "Core/configuration/sdk_overrides.h"
#include "Core/configuration/supported_corvane_locales_provider.h"
#include "Core/configuration/translation_provider_registry.h"
#include "Core/configuration/translation_providing.h"
#include "Core/foundation/application_info_provider.h"
#include "Core/foundation/application_manifest_reading.h"
#include "Core/foundation/current_module_info_provider.h"
#include "Core/foundation/date_provider.h"
#include "Core/foundation/device_info_providing.h"
#include "Core/foundation/integration_metadata.h"
#include "Core/foundation/json.h"
#include "Core/foundation/sdk_config_request_dto.h"
#include "Core/foundation/sdk_token.h"
#include "Core/foundation/uuid_provider.h"
#include "Core/foundation/workflow_identifier_cache.h"
#include "Core/network/data_signing.h"
#include "Core/network/default_api_headers_providing.h"
#include "Core/network/network_info_provider.h"
#include "Core/network/network_operation_executing.h"
#include "Core/network/networking.h"
#include "Core/network/pralix_networking.h"
#include "Core/network/sdk_config_response.h"
#include "Core/network/upload_parameter_builder.h"
#include "Core/network/url_session_store.h"
#include "Core/network/workflow_task_id_store.h"
#include "Core/runtime/device_type_config.h"
#include "platform/bundle/bundle.h"
#include "platform/coding/date_formatter.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"
#include "platform/device/device.h"
#include "platform/device/screen.h"
#include "platform/di/container.h"
#include "platform/diagnostics/crash_diagnostics.h"
#include "platform/http/url_session.h"
#include "platform/ui/controllers/application.h"
#include "public-api/biometrics_token_handler.h"
#include "public-api/callbacks.h"
#include "public-api/sdk_parameters.h"
#include "public-api/theme.h"

namespace core {

class CommonContainer : public platform::di::Container,
                        public std::enable_shared_from_this<CommonContainer> {
 public:
  // Stores the values; reads and resolves nothing.
  CommonContainer(std::shared_ptr<platform::di::ContainerManager> manager, SDKToken sdkToken,
                  std::shared_ptr<const portica::SdkParameters> sdkParameters,
                  bool isMediaCallbackConfigured, bool isUserAnalyticsCallbackConfigured,
                  portica::Callbacks::OnAnalytics integratorOnAnalytics,
                  std::shared_ptr<portica::BiometricsTokenHandler> biometricsTokenHandler);

  // --- Run values (plain members) ---
  // The token's subject, read through the `sdkToken` factory on every call.
  std::optional<std::string> workflowRunId() const;
  // The theme of the integrator's configuration.
  std::optional<portica::Theme> themeFromPublicAPI() const;
  const std::shared_ptr<portica::BiometricsTokenHandler>& biometricsTokenHandler() const {
    return biometricsTokenHandler_;
  }
  const std::shared_ptr<const portica::SdkParameters>& sdkParameters() const {
    return sdkParameters_;
  }
  bool isMediaCallbackConfigured() const { return isMediaCallbackConfigured_; }
  bool isUserAnalyticsCallbackConfigured() const { return isUserAnalyticsCallbackConfigured_; }
  const portica::Callbacks::OnAnalytics& integratorOnAnalytics() const {
    return integratorOnAnalytics_;
  }

  // --- Remote configuration ---
  // The decoded configuration; the default response when it cannot be read
  // or is JSON null. Stops the process while none is registered.
  SDKConfigResponse sdkConfigResponse() const;
  JSON sdkConfigurationExperimentalFeatureFlagsJSON() const;
  JSON sdkConfigurationModuleFeatureFlagsJSON(const std::string& moduleName) const;

  // --- Run values and remote configuration ---
  platform::di::Factory<SDKToken> sdkToken() const;
  // Stops the process with "SDK Configuration not loaded" until start-up
  // registers the loaded configuration.
  platform::di::Factory<JSON> sdkConfigurationJSON() const;
  // None unless a host registers overrides.
  platform::di::Factory<std::optional<SDKOverrides>> sdkOverrides() const;
  platform::di::Factory<std::shared_ptr<const SDKConfigurationRepository>> sdkConfigRepository()
      const;
  // The kit's scoped defaults with the registered configuration merged over
  // them; the defaults alone when the configuration cannot be encoded.
  platform::di::Factory<std::shared_ptr<ScopedConfigRepository>> scopedConfigRepository() const;

  // --- Translations and locales ---
  platform::di::Factory<std::shared_ptr<TranslationProviderRegistry>> translationsRegistry() const;
  platform::di::Factory<std::shared_ptr<TranslationProviderFactory>> cdnTranslationProviderFactory()
      const;
  // Takes the registry's factories as they are at its first resolution in
  // a run; factories registered later do not reach it.
  platform::di::Factory<std::shared_ptr<I18NProtocol>> i18n() const;
  platform::di::Factory<std::shared_ptr<DisplayedLocaleStore>> displayedLocaleStore() const;
  // The integrator's localisation, the device's locale, the kit's default and
  // the main bundle's preferred localisations, read at each resolution.
  platform::di::Factory<std::shared_ptr<const SupportedCorvaneLocalesProviding>>
  supportedLanguageCodesProvider() const;
  platform::di::Factory<CorvaneLocale> deviceLocale() const;
  platform::di::Factory<CorvaneLocale> defaultSDKLocale() const;

  // --- Workflow stores ---
  // One store for the process, shared by every run.
  platform::di::Factory<std::shared_ptr<WorkflowTaskIdStore>> workflowTaskIdStore() const;
  platform::di::Factory<std::shared_ptr<WorkflowIdentifierCache>> workflowIdentifierCache() const;

  // --- Networking, device and application ---
  // A new client on every resolution, with a new operation executor and new
  // default headers over the shared session and coders; the kit's
  // snake-case encoder writes request bodies unless one is given.
  platform::di::Factory<std::shared_ptr<const PralixNetworking>> pralixNetworking() const;
  platform::di::ParameterFactory<platform::JSONEncoder, std::shared_ptr<const PralixNetworking>>
  pralixNetworkingWithEncoder() const;
  platform::di::Factory<std::shared_ptr<const Networking>> networking() const;
  platform::di::ParameterFactory<platform::JSONEncoder, std::shared_ptr<const Networking>>
  networkingWithEncoder() const;
  // The snake-case coders, one of each for the process.
  platform::di::Factory<platform::JSONEncoder> encoder() const;
  platform::di::Factory<platform::JSONDecoder> decoder() const;
  // The session of the run's pins: the integrator's certificate pins hold for
  // every request to the token's API host. The process keeps one session per
  // pin set and host, made from `sessionConfiguration` at the first
  // resolution for them; a run without pins shares the one unpinned session.
  // Pins that are present but empty or malformed refuse every server.
  platform::di::Factory<std::shared_ptr<const platform::URLSession>> session() const;
  // Ephemeral, 60 seconds without data fail a request, no waiting for a
  // connection, with the pins for their hosts. A host that trusts its own
  // certificate authority registers a closure here.
  platform::di::ParameterFactory<SessionPins, platform::URLSessionConfiguration>
  sessionConfiguration() const;
  // The process's sessions by pins (internal to `session`).
  platform::di::Factory<std::shared_ptr<URLSessionStore>> sessionStore() const;
  platform::di::Factory<std::shared_ptr<const NetworkOperationExecuting>> networkOperationExecutor()
      const;
  platform::di::Factory<std::shared_ptr<const DefaultAPIHeadersProviding>>
  defaultApiHeadersProvider() const;
  // Read anew on every resolution: the device's model and system now.
  platform::di::Factory<SDKConfigRequestDTO> sdkInfo() const;
  platform::di::Factory<std::string> sdkVersion() const;
  // One per run; each signature reads `sdkInfo` anew.
  platform::di::Factory<std::shared_ptr<const DataSigning>> dataSigner() const;
  // The same builder while someone holds it; each call reads `sdkInfo` anew.
  platform::di::Factory<std::shared_ptr<const UploadParameterBuilder>> uploadParameterBuilder()
      const;
  platform::di::Factory<std::shared_ptr<const NetworkInfoProviding>> networkInfoProvider() const;

  // The platform's own objects, looked up on every resolution. The metric
  // manager's place is taken by the system's crash diagnostics source.
  platform::di::Factory<std::shared_ptr<platform::Screen>> screen() const;
  platform::di::Factory<std::shared_ptr<platform::Device>> device() const;
  platform::di::Factory<platform::ui::controllers::Application*> application() const;
  platform::di::Factory<platform::Bundle> mainBundle() const;
  platform::di::Factory<std::shared_ptr<platform::CrashDiagnosticsSource>> metricKitManager() const;

  // `device` through the kit's device information.
  platform::di::Factory<std::shared_ptr<const DeviceInfoProviding>> deviceInfoProvider() const;
  platform::di::Factory<std::shared_ptr<const ApplicationManifestReading>>
  applicationManifestReader() const;
  platform::di::Factory<std::shared_ptr<const ApplicationInfoProviding>> applicationInfoProvider()
      const;
  platform::di::Factory<std::shared_ptr<const NFCAvailabilityChecking>> nfcAvailabilityChecker()
      const;
  platform::di::Factory<std::shared_ptr<const IntegrationMetadataProviding>>
  integrationMetadataProvider() const;
  platform::di::Factory<std::shared_ptr<const LocalizationInfoProviding>> localizationInfoProvider()
      const;
  platform::di::Factory<std::shared_ptr<const DateProviding>> dateProvider() const;
  platform::di::Factory<std::shared_ptr<const UUIDProviding>> uuidProvider() const;
  // Laid out as not modal.
  platform::di::Factory<DeviceTypeConfig> deviceTypeConfig() const;

  // --- Analytics, logging and crash reporting ---
  // A new logger on every resolution. The loggers of a run print through the
  // run's one remote error printer (so one batcher holds the errors of every
  // label) and read the run's module information; under a test runner they
  // have no printer and the remote printer is not built.
  platform::di::ParameterFactory<LoggerLabel, std::shared_ptr<const Logging>> logger() const;
  platform::di::Factory<std::shared_ptr<CurrentModuleInfoProviding>> currentModuleInfoProvider()
      const;
  platform::di::Factory<std::shared_ptr<LogPrinting>> remoteErrorLogPrinter() const;
  platform::di::Factory<std::shared_ptr<const ErrorReportingApiServicing>>
  errorReportingApiService() const;
  // Captures the configuration response, the integrator's analytics closure
  // and flag at each resolution; stops the process with "SDK Configuration
  // not loaded" before start-up registers the configuration.
  platform::di::Factory<std::shared_ptr<const AnalyticsTrackerProtocol>> analyticsTracker() const;
  platform::di::Factory<std::shared_ptr<const AnalyticsSQSApiServicing>> analyticsSQSService()
      const;
  // The analytics coders write dates as "yyyy-MM-dd'T'HH:mm:ss.SSSSSSXXX" in
  // the device's zone; made once and shared by every run.
  platform::di::Factory<platform::JSONEncoder> analyticsEventsEncoder() const;
  platform::di::Factory<platform::DateFormatter> dateFormatter() const;
  platform::di::Factory<platform::JSONEncoder> eventEncoder() const;
  platform::di::Factory<platform::JSONDecoder> eventDecoder() const;
  platform::di::Factory<std::shared_ptr<const AnalyticsEventMapper>> analyticsEventMapper() const;
  platform::di::Factory<std::shared_ptr<const SdkContextProviding>> sdkContextProvider() const;
  platform::di::Factory<SDKInfoMapper> sdkInfoMapper() const;
  platform::di::Factory<RuntimeInfoMapper> runtimeInfoMapper() const;
  platform::di::Factory<DynamicRuntimeInfoMapper> dynamicRuntimeInfoMapper() const;
  platform::di::Factory<DeviceMapper> deviceMapper() const;
  platform::di::Factory<ConfigurationMapper> configurationMapper() const;
  platform::di::Factory<IdentifierProvider> identifierProvider() const;
  platform::di::Factory<std::shared_ptr<SessionUUIDServicing>> sessionUUIDService() const;
  platform::di::Factory<ScreenHelper> screenHelper() const;
  platform::di::Factory<DeviceInfoHelper> deviceInfoHelper() const;
  platform::di::Factory<AnalyticsConfigHelper> analyticsConfigHelper() const;
  platform::di::Factory<CallbackConfigHelper> callbackConfigHelper() const;
  // A classic run's steps in order, or a workflow run's identifier cache.
  platform::di::Factory<OrchestrationConfigHelper> orchestrationConfigHelper() const;
  platform::di::Factory<UIConfigurationHelper> uiConfigHelper() const;
  platform::di::Factory<std::shared_ptr<const LanguageInfoHelping>> languageInfoHelper() const;
  platform::di::Factory<std::shared_ptr<CrashReporting>> crashReporter() const;
  platform::di::Factory<std::shared_ptr<CrashObserving>> crashObserver() const;
  platform::di::Factory<std::shared_ptr<const CrashReportFiltering>> crashReportFilter() const;

 private:
  std::shared_ptr<portica::BiometricsTokenHandler> biometricsTokenHandler_;
  SDKToken sdkToken_;
  std::shared_ptr<const portica::SdkParameters> sdkParameters_;
  bool isMediaCallbackConfigured_;
  bool isUserAnalyticsCallbackConfigured_;
  portica::Callbacks::OnAnalytics integratorOnAnalytics_;
};

}  // namespace core
