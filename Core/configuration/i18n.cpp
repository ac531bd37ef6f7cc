/*
 * Settles on one locale for the run, then builds each module's texts in it and keeps both results.
 * A request for texts goes through the locale choice first, then asks each factory that serves
 * that locale for a provider. One mutex guards both caches, but it is not held while factories or
 * providers work, so a slow initialisation does not block a lookup that is already cached.
 */
#include "Core/configuration/i18n.h"

namespace core {

I18N::I18N(std::vector<std::shared_ptr<TranslationProviderFactory>> factories,
           std::shared_ptr<const SupportedCorvaneLocalesProviding> supportedCorvaneLocalesProvider,
           CorvaneLocale defaultSDKLocale)
    : factories_(std::move(factories)),
      supportedCorvaneLocalesProvider_(std::move(supportedCorvaneLocalesProvider)),
      defaultSDKLocale_(std::move(defaultSDKLocale)) {}

CorvaneLocale I18N::chooseDisplayedLocale(const std::stop_token& stopToken) const {
  // Candidate order outranks factory order: with candidates A then B, a first factory serving only
  // B loses to a second one serving A.
  for (const auto& candidate : supportedCorvaneLocalesProvider_->supportedCorvaneLocales()) {
    for (const auto& factory : factories_) {
      if (factory->isLocaleSupported(candidate, stopToken)) return candidate;
    }
  }
  return defaultSDKLocale_;
}

CorvaneLocale I18N::displayedLocale(std::stop_token stopToken) {
  {
    std::lock_guard lock(mutex_);
    if (cachedDisplayedLocale_) return *cachedDisplayedLocale_;
  }
  CorvaneLocale chosen = chooseDisplayedLocale(stopToken);
  if (stopToken.stop_requested()) return chosen;
  std::lock_guard lock(mutex_);
  if (!cachedDisplayedLocale_) cachedDisplayedLocale_ = std::move(chosen);
  return *cachedDisplayedLocale_;
}

std::shared_ptr<ModuleTranslations> I18N::moduleTranslations(const std::string& module,
                                                             std::stop_token stopToken) {
  {
    // The lock must end before displayedLocale, which takes the same non-recursive mutex.
    std::lock_guard lock(mutex_);
    if (auto found = cache_.find(module); found != cache_.end()) return found->second;
  }
  const CorvaneLocale locale = displayedLocale(stopToken);
  std::vector<std::shared_ptr<TranslationProviding>> providers;
  for (const auto& factory : factories_) {
    if (!factory->isLocaleSupported(locale, stopToken)) continue;
    auto provider = factory->create(module, locale);
    // If this throws, nothing has been cached for the module, so the next call builds it afresh.
    provider->initialise(stopToken);
    providers.push_back(std::move(provider));
  }
  auto translations = std::make_shared<ModuleTranslations>(std::move(providers));
  std::lock_guard lock(mutex_);
  return cache_.try_emplace(module, std::move(translations)).first->second;
}

}  // namespace core
