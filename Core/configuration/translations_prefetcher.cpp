/*
 * Fetches two sets of translations while the object is being constructed, one for the module and
 * one for "common", passing both requests the same stop token.
 */
#include "Core/configuration/translations_prefetcher.h"

namespace core {

// A present replacement name wins even when it is an empty string, since value_or tests only for
// presence.
TranslationsPrefetcher::TranslationsPrefetcher(
    I18NProtocol& i18n, const std::string& moduleName,
    const std::optional<std::string>& replacementModuleName, std::stop_token stopToken)
    : moduleTranslations_(
          i18n.moduleTranslations(replacementModuleName.value_or(moduleName), stopToken)),
      commonTranslations_(i18n.moduleTranslations("common", stopToken)) {}

}  // namespace core
