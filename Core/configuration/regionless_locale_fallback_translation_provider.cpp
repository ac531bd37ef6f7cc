/*
 * Pairs a provider for a full locale with one for its bare language, and asks the second only when
 * the first has no text. The factory wraps another factory, creates both providers through it, and
 * counts a locale as served when either form is. Initialisation runs both at once and finishes
 * only when both have ended.
 */
#include "Core/configuration/regionless_locale_fallback_translation_provider.h"

#include <exception>
#include <thread>

namespace core {

RegionlessLocaleFallbackTranslationProvider::RegionlessLocaleFallbackTranslationProvider(
    std::shared_ptr<TranslationProviding> fullLocaleProvider,
    std::shared_ptr<TranslationProviding> regionlessLocaleProvider)
    : fullLocaleProvider_(std::move(fullLocaleProvider)),
      regionlessLocaleProvider_(std::move(regionlessLocaleProvider)) {}

void RegionlessLocaleFallbackTranslationProvider::initialise(std::stop_token stopToken) {
  // Declared before the thread so that it outlives it, as the thread writes to it.
  std::exception_ptr regionlessFailure;
  std::jthread regionless([this, &regionlessFailure](std::stop_token ownStop) {
    try {
      regionlessLocaleProvider_->initialise(ownStop);
    } catch (...) {
      // An exception leaving the thread's function would end the process, so it is carried over to
      // the caller instead.
      regionlessFailure = std::current_exception();
    }
  });
  // The caller's cancellation reaches the region-less initialisation too
  // (through a copy of its stop source, which is safe from any thread).
  std::stop_source regionlessStop = regionless.get_stop_source();
  // If the caller's token is already stopped, the callback runs right here, during construction.
  std::stop_callback forward(stopToken,
                             [regionlessStop]() mutable { regionlessStop.request_stop(); });
  try {
    fullLocaleProvider_->initialise(stopToken);
  } catch (...) {
    // The full locale's failure takes precedence: the other initialisation is told to stop and
    // waited for, and any failure of its own is dropped.
    regionlessStop.request_stop();
    regionless.join();
    throw;
  }
  regionless.join();
  // Read only after the join, which makes the thread's write visible here.
  if (regionlessFailure) std::rethrow_exception(regionlessFailure);
}

std::optional<std::string> RegionlessLocaleFallbackTranslationProvider::getTranslation(
    const std::string& key) const {
  // Any text counts as an answer, even an empty one; only a missing one reaches the fallback.
  if (auto text = fullLocaleProvider_->getTranslation(key)) return text;
  return regionlessLocaleProvider_->getTranslation(key);
}

std::optional<CorvaneLocale> RegionlessLocaleFallbackTranslationProviderFactory::regionlessLocale(
    const CorvaneLocale& locale) {
  const auto language = locale.languageCode();
  // A locale that is already a bare language has nothing to fall back to, so create returns the
  // plain provider and support is not asked twice.
  if (!language || *language == locale.identifier()) return std::nullopt;
  return CorvaneLocale(*language);
}

std::shared_ptr<TranslationProviding> RegionlessLocaleFallbackTranslationProviderFactory::create(
    const std::string& module, const CorvaneLocale& locale) const {
  // Created even when only the bare language is served.
  auto full = wrappedFactory_->create(module, locale);
  const auto regionless = regionlessLocale(locale);
  if (!regionless) return full;
  return std::make_shared<RegionlessLocaleFallbackTranslationProvider>(
      std::move(full), wrappedFactory_->create(module, *regionless));
}

bool RegionlessLocaleFallbackTranslationProviderFactory::isLocaleSupported(
    const CorvaneLocale& locale, std::stop_token stopToken) const {
  if (wrappedFactory_->isLocaleSupported(locale, stopToken)) return true;
  const auto regionless = regionlessLocale(locale);
  return regionless && wrappedFactory_->isLocaleSupported(*regionless, stopToken);
}

}  // namespace core
