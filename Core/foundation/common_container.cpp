// Placeholder definitions; replaced as the container is built.

#include "Core/foundation/common_container.h"
#include "platform/coding/fatal_error.h"

namespace core {

// The manager goes to the base class, which is set up before the members. The other class-type
// arguments are moved into their members, so code added to the body must read the members and not
// the parameters; the two flags are plain copies.
CommonContainer::CommonContainer(
    std::shared_ptr<platform::di::ContainerManager> manager, SDKToken sdkToken,
    std::shared_ptr<const portica::SdkParameters> sdkParameters, bool isMediaCallbackConfigured,
    bool isUserAnalyticsCallbackConfigured, portica::Callbacks::OnAnalytics integratorOnAnalytics,
    std::shared_ptr<portica::BiometricsTokenHandler> biometricsTokenHandler)
    : Container(std::move(manager)),
      biometricsTokenHandler_(std::move(biometricsTokenHandler)),
      sdkToken_(std::move(sdkToken)),
      sdkParameters_(std::move(sdkParameters)),
      isMediaCallbackConfigured_(isMediaCallbackConfigured),
      isUserAnalyticsCallbackConfigured_(isUserAnalyticsCallbackConfigured),
      integratorOnAnalytics_(std::move(integratorOnAnalytics)) {}

// Stops the process instead of returning none, so a caller cannot use this call to test whether
// there is a run id.
std::optional<std::string> CommonContainer::workflowRunId() const {
  platform::fatalError("CommonContainer::workflowRunId is not built yet");
}

// An empty optional would mean no theme; this call ends before it can say either.
std::optional<portica::Theme> CommonContainer::themeFromPublicAPI() const {
  platform::fatalError("CommonContainer::themeFromPublicAPI is not built yet");
}

SDKConfigResponse CommonContainer::sdkConfigResponse() const {
  platform::fatalError("CommonContainer::sdkConfigResponse is not built yet");
}

JSON CommonContainer::sdkConfigurationExperimentalFeatureFlagsJSON() const {
  platform::fatalError(
      "CommonContainer::sdkConfigurationExperimentalFeatureFlagsJSON is not built yet");
}

// The module name is left unnamed because the body does not read it: the outcome is the same for
// every module.
JSON CommonContainer::sdkConfigurationModuleFeatureFlagsJSON(const std::string&) const {
  platform::fatalError("CommonContainer::sdkConfigurationModuleFeatureFlagsJSON is not built yet");
}

// The process stops inside this call, before a factory is returned, so even fetching the factory
// without resolving it is fatal. The same holds for the other factory accessors below.
platform::di::Factory<SDKToken> CommonContainer::sdkToken() const {
  platform::fatalError("CommonContainer::sdkToken is not built yet");
}

platform::di::Factory<JSON> CommonContainer::sdkConfigurationJSON() const {
  platform::fatalError("CommonContainer::sdkConfigurationJSON is not built yet");
}

// The optional sits inside the factory, so the absence of overrides is a value to resolve, not a
// missing factory.
platform::di::Factory<std::optional<SDKOverrides>> CommonContainer::sdkOverrides() const {
  platform::fatalError("CommonContainer::sdkOverrides is not built yet");
}

// The repository is typed as a pointer to const, so its holders can only read through it; the
// registry below is handed out as changeable.
platform::di::Factory<std::shared_ptr<const SDKConfigurationRepository>>
CommonContainer::sdkConfigRepository() const {
  platform::fatalError("CommonContainer::sdkConfigRepository is not built yet");
}

platform::di::Factory<std::shared_ptr<TranslationProviderRegistry>>
CommonContainer::translationsRegistry() const {
  platform::fatalError("CommonContainer::translationsRegistry is not built yet");
}

platform::di::Factory<std::shared_ptr<TranslationProviderFactory>>
CommonContainer::cdnTranslationProviderFactory() const {
  platform::fatalError("CommonContainer::cdnTranslationProviderFactory is not built yet");
}

platform::di::Factory<std::shared_ptr<I18NProtocol>> CommonContainer::i18n() const {
  platform::fatalError("CommonContainer::i18n is not built yet");
}

platform::di::Factory<std::shared_ptr<DisplayedLocaleStore>> CommonContainer::displayedLocaleStore()
    const {
  platform::fatalError("CommonContainer::displayedLocaleStore is not built yet");
}

platform::di::Factory<std::shared_ptr<const SupportedCorvaneLocalesProviding>>
CommonContainer::supportedLanguageCodesProvider() const {
  platform::fatalError("CommonContainer::supportedLanguageCodesProvider is not built yet");
}

platform::di::Factory<std::shared_ptr<WorkflowTaskIdStore>> CommonContainer::workflowTaskIdStore()
    const {
  platform::fatalError("CommonContainer::workflowTaskIdStore is not built yet");
}

platform::di::Factory<std::shared_ptr<WorkflowIdentifierCache>>
CommonContainer::workflowIdentifierCache() const {
  platform::fatalError("CommonContainer::workflowIdentifierCache is not built yet");
}

}  // namespace core
