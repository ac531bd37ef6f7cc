#pragma once
// Lets a source that serves a language alone also serve its regions: for
// fr_CA the wrapped factory is asked for fr_CA, then for fr, and a provider
// answers from fr_CA first, then from fr.

#include <memory>
#include <optional>

#include "Core/configuration/translation_providing.h"

namespace core {

class RegionlessLocaleFallbackTranslationProvider : public TranslationProviding {
 public:
  RegionlessLocaleFallbackTranslationProvider(
      std::shared_ptr<TranslationProviding> fullLocaleProvider,
      std::shared_ptr<TranslationProviding> regionlessLocaleProvider);

  const std::string& module() const override { return fullLocaleProvider_->module(); }
  const CorvaneLocale& locale() const override { return fullLocaleProvider_->locale(); }
  // Initialises both providers at once. A failure of the full locale's is
  // passed on and stops the region-less one, whose own outcome is then not
  // reported; otherwise the region-less one's failure is passed on.
  void initialise(std::stop_token stopToken) override;
  std::optional<std::string> getTranslation(const std::string& key) const override;

 private:
  std::shared_ptr<TranslationProviding> fullLocaleProvider_;
  std::shared_ptr<TranslationProviding> regionlessLocaleProvider_;
};

class RegionlessLocaleFallbackTranslationProviderFactory : public TranslationProviderFactory {
 public:
  explicit RegionlessLocaleFallbackTranslationProviderFactory(
      std::shared_ptr<TranslationProviderFactory> wrappedFactory)
      : wrappedFactory_(std::move(wrappedFactory)) {}

  // The locale's language alone, when that differs from the locale: fr_CA
  // gives fr, fr gives none.
  static std::optional<CorvaneLocale> regionlessLocale(const CorvaneLocale& locale);

  std::shared_ptr<TranslationProviding> create(const std::string& module,
                                               const CorvaneLocale& locale) const override;
  bool isLocaleSupported(const CorvaneLocale& locale, std::stop_token stopToken) const override;

 private:
  std::shared_ptr<TranslationProviderFactory> wrappedFactory_;
};

}  // namespace core
