/*
 * Looks texts up in translation bundles that a shared locator finds. The factory decides whether a
 * locale is served by its whole identifier and the full list of capture modules, while a provider
 * looks up with the language segment and its own module alone. Nothing is loaded ahead, so a
 * provider can answer as soon as it is created.
 */
#include "Core/configuration/local_translation_provider.h"

#include <algorithm>
#include <vector>

#include "module-contracts/capture_module.h"

namespace core {
namespace {

// The first segment of the identifier, "en" when there is none.
std::string languageOf(const CorvaneLocale& locale) {
  const std::string& identifier = locale.identifier();
  // Leading underscores are skipped: "_en_GB" starts at 1, the next underscore is at 3, and two
  // characters give "en". Without a later underscore the count is oversized and substr stops at
  // the end.
  const auto start = identifier.find_first_not_of('_');
  if (start == std::string::npos) return "en";
  return identifier.substr(start, identifier.find('_', start) - start);
}

const std::vector<std::string>& captureModuleNames() {
  // Built once, on first use, and deliberately not deleted, so the reference stays valid even
  // while static objects are destroyed at exit.
  static const auto* names = [] {
    auto* list = new std::vector<std::string>();
    for (auto module : platform::allCases<covenary::CaptureModule>()) {
      list->emplace_back(platform::rawValue(module));
    }
    return list;
  }();
  return *names;
}

}  // namespace

std::optional<std::string> LocalTranslationProvider::getTranslation(const std::string& key) const {
  const std::string language = languageOf(locale());
  const auto bundle = bundleLocator_->getTranslationsBundle(language, {&module(), 1});
  if (!bundle) return std::nullopt;
  std::string underscored = key;
  std::replace(underscored.begin(), underscored.end(), '.', '_');
  return bundle->localizedStringForLocalization(language, underscored);
}

std::shared_ptr<TranslationProviding> LocalTranslationProviderFactory::create(
    const std::string& module, const CorvaneLocale& locale) const {
  return std::make_shared<LocalTranslationProvider>(module, locale, bundleLocator_);
}

bool LocalTranslationProviderFactory::isLocaleSupported(const CorvaneLocale& locale,
                                                        std::stop_token) const {
  const auto bundle =
      bundleLocator_->getTranslationsBundle(locale.identifier(), captureModuleNames());
  if (!bundle) return false;
  const auto localizations = bundle->localizations();
  // Bundle names are turned into locales before comparing, so the match is between locales rather
  // than raw spellings.
  return std::any_of(localizations.begin(), localizations.end(),
                     [&](const std::string& name) { return CorvaneLocale(name) == locale; });
}

}  // namespace core
