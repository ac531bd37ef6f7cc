/*
 * Gathers the integrator's language, the displayed locale and the override languages into one
 * analytics value, built anew on each call.
 */
#include "Core/configuration/language_info_helper.h"

#include <string>
#include <vector>

namespace core {

eventline::LanguageInformation LanguageInfoHelper::languageInformation() const {
  std::optional<std::string> clientConfiguredLocaleCode;
  std::optional<std::vector<std::string>> customerOverrideLocaleCodes;
  if (localisation) {
    clientConfiguredLocaleCode = localisation->language;
    if (localisation->overrides) {
      customerOverrideLocaleCodes.emplace();
      for (const auto& [language, texts] : *localisation->overrides) {
        customerOverrideLocaleCodes->push_back(language);
      }
    }
  }
  const auto displayed = displayedLocaleStore->locale();
  // Worked out before the list is moved into the result. Absent overrides report no list, and
  // empty overrides report an empty list; both give false here.
  const bool usingCustomTranslations =
      customerOverrideLocaleCodes && !customerOverrideLocaleCodes->empty();
  return eventline::LanguageInformation(
      std::move(clientConfiguredLocaleCode), (displayed ? *displayed : fallbackLocale).identifier(),
      usingCustomTranslations, std::move(customerOverrideLocaleCodes));
}

}  // namespace core
