/*
 * Serves texts from the integrator's override map. The factory keeps the map as written and hands
 * it to every provider, which builds its own copy keyed by normalised identifier, so lookups need
 * no further normalising of languages.
 */
#include "Core/configuration/overridden_translation_provider.h"

#include <algorithm>

namespace core {

OverriddenTranslationProvider::OverriddenTranslationProvider(std::string module,
                                                             CorvaneLocale locale,
                                                             const TranslationOverrides& overrides)
    : ModuleLocaleTranslationProvider(std::move(module), std::move(locale)) {
  for (const auto& [language, texts] : overrides) {
    // The entry is created even for a language without texts; lookups in it then find no key and
    // answer none.
    auto& merged = overriddenTranslations_[CorvaneLocale(language).identifier()];
    // The map is walked in ascending order of language, so overwriting is what lets the later
    // spelling win; a plain insert would keep the earlier text.
    for (const auto& [key, text] : texts) merged.insert_or_assign(key, text);
  }
}

std::optional<std::string> OverriddenTranslationProvider::getTranslation(
    const std::string& key) const {
  const auto language = overriddenTranslations_.find(locale().identifier());
  if (language == overriddenTranslations_.end()) return std::nullopt;
  const auto text = language->second.find(key);
  if (text == language->second.end()) return std::nullopt;
  return text->second;
}

std::shared_ptr<TranslationProviding> OverriddenTranslationProviderFactory::create(
    const std::string& module, const CorvaneLocale& locale) const {
  return std::make_shared<OverriddenTranslationProvider>(module, locale, overrides_);
}

bool OverriddenTranslationProviderFactory::isLocaleSupported(const CorvaneLocale& locale,
                                                             std::stop_token) const {
  return std::any_of(overrides_.begin(), overrides_.end(),
                     [&](const auto& entry) { return CorvaneLocale(entry.first) == locale; });
}

}  // namespace core
