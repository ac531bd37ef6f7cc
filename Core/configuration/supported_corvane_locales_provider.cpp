/*
 * Builds the ordered list of locales to try and then filters it by the allowed ones, keeping the
 * order.
 */
#include "Core/configuration/supported_corvane_locales_provider.h"

#include <algorithm>

#include "platform/environment/process_info.h"

namespace core {
namespace {

// The locale, then its language alone when it has a language code.
void addWithLanguage(std::vector<CorvaneLocale>& candidates, const CorvaneLocale& locale) {
  candidates.push_back(locale);
  if (auto language = locale.languageCode()) candidates.emplace_back(*language);
}

}  // namespace

std::vector<CorvaneLocale> SupportedCorvaneLocalesProvider::supportedCorvaneLocales() const {
  std::vector<CorvaneLocale> candidates;
  if (integratorLocale) addWithLanguage(candidates, *integratorLocale);
  const auto localizations = preferredLocalizationsProvider->preferredLocalizations();
  // Only the first preferred localisation counts, and the device locale stands in when there is
  // none. Integrator fr_CA with localisation de_DE gives fr_CA, fr, de_DE, de, then the default.
  addWithLanguage(candidates,
                  localizations.empty() ? deviceLocale : CorvaneLocale(localizations.front()));
  candidates.push_back(defaultSDKLocale);
  if (allowedLocales.empty()) return candidates;
  // The default is filtered like the rest, so the result is empty when no candidate is allowed.
  std::erase_if(candidates, [this](const CorvaneLocale& candidate) {
    return std::find(allowedLocales.begin(), allowedLocales.end(), candidate) ==
           allowedLocales.end();
  });
  return candidates;
}

CorvaneLocale deviceLocale() {
  return CorvaneLocale(platform::ProcessInfo::currentLocaleIdentifier());
}

CorvaneLocale defaultSDKLocale() {
  return CorvaneLocale("en_US");
}

}  // namespace core
