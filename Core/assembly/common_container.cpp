// The common container's own services: the run's values, the remote
// configuration, translations and locales, and the workflow stores.

#include "Core/assembly/common_container.h"

#include <utility>
#include <vector>

#include "Core/assembly/flow_scope.h"
#include "Core/configuration/cdn_translation_provider.h"
#include "Core/configuration/content_host.h"
#include "Core/configuration/translation_data_fetching.h"
#include "platform/coding/fatal_error.h"
#include "platform/coding/json_encoder.h"

namespace core {
namespace {

using platform::di::Factory;
using platform::di::Scope;

}  // namespace

// The two flags are neighbours of the same type, so a swapped pair would compile unnoticed; keep
// the order at every call.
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

// The first call makes the factory and the second resolves it. Going through the factory instead
// of `sdkToken_` lets a token registered under that key win over the constructor's.
std::optional<std::string> CommonContainer::workflowRunId() const {
  return sdkToken()().jwtToken.workflowRunId;
}

// Dereferences `sdkParameters_` without a check, so the container has to be made with non-null
// parameters.
std::optional<portica::Theme> CommonContainer::themeFromPublicAPI() const {
  return sdkParameters_->configuration().theme;
}

// Nothing is kept: each call reads the registered configuration anew.
SDKConfigResponse CommonContainer::sdkConfigResponse() const {
  // The `core::` prefix is needed here and in the readers below: inside the class the bare name
  // finds the member itself and hides the free function.
  return core::sdkConfigResponse(sdkConfigurationJSON()());
}

JSON CommonContainer::sdkConfigurationExperimentalFeatureFlagsJSON() const {
  return core::sdkConfigurationExperimentalFeatureFlagsJSON(sdkConfigurationJSON()());
}

// The module name is passed on as given; the free function alone settles what a name absent from
// the configuration yields.
JSON CommonContainer::sdkConfigurationModuleFeatureFlagsJSON(const std::string& moduleName) const {
  return core::sdkConfigurationModuleFeatureFlagsJSON(sdkConfigurationJSON()(), moduleName);
}

// --- Run values and remote configuration ---

Factory<SDKToken> CommonContainer::sdkToken() const {
  // Same key and value type as the shared container's: the token start-up
  // registers there answers here too.
  return makeFactory<SDKToken>("sdkToken", [this] { return sdkToken_; });
}

// The explicit `JSON` return type is needed because the body returns nothing: a deduced one would
// be void and would not fit the factory.
Factory<JSON> CommonContainer::sdkConfigurationJSON() const {
  return makeFactory<JSON>("sdkConfigurationJSON",
                           []() -> JSON { platform::fatalError("SDK Configuration not loaded"); });
}

// Unlike the configuration above, a missing registration is a normal case here, so callers must
// handle an empty optional.
Factory<std::optional<SDKOverrides>> CommonContainer::sdkOverrides() const {
  return makeFactory<std::optional<SDKOverrides>>("sdkOverrides",
                                                  [] { return std::optional<SDKOverrides>(); });
}

// The networking client is resolved inside the closure, thus only when a run first needs the
// repository. One registered later does not reach that repository until the run scope is reset.
Factory<std::shared_ptr<const SDKConfigurationRepository>> CommonContainer::sdkConfigRepository()
    const {
  return makeFactory<std::shared_ptr<const SDKConfigurationRepository>>(
             "sdkConfigRepository",
             [this] {
               return std::make_shared<const SDKConfigurationRepository>(pralixNetworking()());
             })
      .scope(flow());
}

// Kept for the run once made: a configuration registered after the first resolution shows here
// only after the run scope is reset.
Factory<std::shared_ptr<ScopedConfigRepository>> CommonContainer::scopedConfigRepository() const {
  return makeFactory<std::shared_ptr<ScopedConfigRepository>>(
             "scopedConfigRepository",
             [this]() -> std::shared_ptr<ScopedConfigRepository> {
               auto scopedLogger = logger()(LoggerLabel::scopedConfig);
               const platform::JSONEncoder encoder;
               // Read outside the `try`, so that the fallback to the defaults covers a failed
               // encoding and nothing else.
               const JSON configuration = sdkConfigurationJSON()();
               // Declared before the `try` because the bytes are still needed after it, when the
               // repository is made.
               platform::Data data;
               try {
                 data = encoder.encode(configuration);
               } catch (...) {
                 // Each path moves `scopedLogger` exactly once: this return ends the closure, so
                 // the one below never sees a moved-from logger.
                 return std::make_shared<DefaultScopedConfigRepository>(std::move(scopedLogger));
               }
               return std::make_shared<DefaultScopedConfigRepository>(std::move(scopedLogger),
                                                                      data);
             })
      .scope(flow());
}

// --- Translations and locales ---

Factory<std::shared_ptr<TranslationProviderRegistry>> CommonContainer::translationsRegistry()
    const {
  // Has to be one object per run: `i18n` reads its factories from here, and without the scope a
  // factory added by one caller would sit in a registry that `i18n` never sees.
  return makeFactory<std::shared_ptr<TranslationProviderRegistry>>(
             "translationsRegistry", [] { return std::make_shared<TranslationProviderRegistry>(); })
      .scope(flow());
}

Factory<std::shared_ptr<TranslationProviderFactory>>
CommonContainer::cdnTranslationProviderFactory() const {
  return makeFactory<std::shared_ptr<TranslationProviderFactory>>(
             "cdnTranslationProviderFactory",
             [this]() -> std::shared_ptr<TranslationProviderFactory> {
               // In the factory's field order.
               auto cdnLogger = logger()(LoggerLabel::core);
               // The run's session: a content host on the API host keeps the
               // run's certificate pins.
               auto fetcher = std::make_shared<URLSessionTranslationDataFetcher>(session()());
               // Logger and fetcher are made as named locals because C++ leaves the evaluation
               // order of function arguments open; inlining them here would lose the fixed order.
               return std::make_shared<CDNProviderFactory>(std::move(cdnLogger), std::move(fetcher),
                                                           contentHostAddress());
             })
      .scope(flow());
}

Factory<std::shared_ptr<I18NProtocol>> CommonContainer::i18n() const {
  return makeFactory<std::shared_ptr<I18NProtocol>>(
             "i18n",
             [this]() -> std::shared_ptr<I18NProtocol> {
               // `auto` makes this a separate value, so the move below takes from it and leaves
               // the registry's own member untouched.
               auto factories = translationsRegistry()()->factories;
               // The provider has no scope of its own, but this one goes into the run's `I18N`,
               // which therefore keeps the locales as they were at its first resolution.
               auto supportedLocales = supportedLanguageCodesProvider()();
               return std::make_shared<I18N>(std::move(factories), std::move(supportedLocales),
                                             defaultSDKLocale()());
             })
      .scope(flow());
}

// Every resolution within a run answers with the same store; after a reset of the run scope the
// next one starts with a new store.
Factory<std::shared_ptr<DisplayedLocaleStore>> CommonContainer::displayedLocaleStore() const {
  return makeFactory<std::shared_ptr<DisplayedLocaleStore>>(
             "displayedLocaleStore", [] { return std::make_shared<DisplayedLocaleStore>(); })
      .scope(flow());
}

Factory<std::shared_ptr<const SupportedCorvaneLocalesProviding>>
CommonContainer::supportedLanguageCodesProvider() const {
  return makeFactory<std::shared_ptr<const SupportedCorvaneLocalesProviding>>(
      "supportedLanguageCodesProvider",
      [this]() -> std::shared_ptr<const SupportedCorvaneLocalesProviding> {
        const auto& localisation = sdkParameters_->configuration().localisation;
        std::optional<CorvaneLocale> integratorLocale;
        // Both levels are optional, so each is tested before the value is read; a localisation
        // without a language leaves `integratorLocale` empty.
        if (localisation && localisation->language) {
          integratorLocale.emplace(*localisation->language);
        }
        // Stays empty when no list is given and also when the given list is empty, so the provider
        // cannot tell the two apart. Otherwise it keeps the integrator's order and any duplicates:
        // three languages give three locales.
        std::vector<CorvaneLocale> allowedLocales;
        if (localisation && localisation->allowedLanguages) {
          for (const auto& language : *localisation->allowedLanguages) {
            allowedLocales.emplace_back(language);
          }
        }
        // This locale and the default come from their factories, so a registration under either
        // key replaces the computed value here too.
        auto device = deviceLocale()();
        auto sdkDefault = defaultSDKLocale()();
        // The main bundle tells the application's preferred localisations.
        auto preferredLocalizations =
            std::make_shared<const BundlePreferredLocalizations>(mainBundle()());
        // `device` and `sdkDefault` have the same type, so exchanging them would still compile;
        // keep the order when changing the provider's constructor.
        return std::make_shared<const SupportedCorvaneLocalesProvider>(
            std::move(device), std::move(integratorLocale), std::move(sdkDefault),
            std::move(preferredLocalizations), std::move(allowedLocales));
      });
}

Factory<CorvaneLocale> CommonContainer::deviceLocale() const {
  return makeFactory<CorvaneLocale>("deviceLocale", [] { return core::deviceLocale(); });
}

// Both `i18n` and the supported locales provider resolve this key, so a registered replacement
// changes the default for the two together.
Factory<CorvaneLocale> CommonContainer::defaultSDKLocale() const {
  return makeFactory<CorvaneLocale>("defaultSDKLocale", [] { return core::defaultSDKLocale(); });
}

// --- Workflow stores ---

Factory<std::shared_ptr<WorkflowTaskIdStore>> CommonContainer::workflowTaskIdStore() const {
  // Unlike the cache below, this store outlives a reset of the run scope: what one run leaves in
  // it is still there for the next unless something removes it.
  return makeFactory<std::shared_ptr<WorkflowTaskIdStore>>(
             "workflowTaskIdStore", [] { return std::make_shared<WorkflowTaskIdStore>(); })
      .scope(Scope::singleton());
}

Factory<std::shared_ptr<WorkflowIdentifierCache>> CommonContainer::workflowIdentifierCache() const {
  return makeFactory<std::shared_ptr<WorkflowIdentifierCache>>(
             "workflowIdentifierCache", [] { return std::make_shared<WorkflowIdentifierCache>(); })
      .scope(flow());
}

}  // namespace core
