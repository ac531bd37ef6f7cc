#pragma once
// The kit's own texts, from its translation bundles. A provider reads the
// bundle's default string table ("Localizable") in its language, under the
// key with every "." replaced by "_". Once a bundle is found it answers every
// key: a key it lacks answers as the underscored key itself.

#include <memory>

#include "Core/configuration/bundle_locator.h"
#include "Core/configuration/translation_providing.h"

namespace core {

class LocalTranslationProvider : public ModuleLocaleTranslationProvider {
 public:
  LocalTranslationProvider(std::string module, CorvaneLocale locale,
                           std::shared_ptr<const BundleLocating> bundleLocator)
      : ModuleLocaleTranslationProvider(std::move(module), std::move(locale)),
        bundleLocator_(std::move(bundleLocator)) {}

  void initialise(std::stop_token) override {}
  // Looks the bundle up on every call; none when there is no bundle.
  std::optional<std::string> getTranslation(const std::string& key) const override;

 private:
  std::shared_ptr<const BundleLocating> bundleLocator_;
};

class LocalTranslationProviderFactory : public TranslationProviderFactory {
 public:
  explicit LocalTranslationProviderFactory(std::shared_ptr<const BundleLocating> bundleLocator)
      : bundleLocator_(std::move(bundleLocator)) {}

  std::shared_ptr<TranslationProviding> create(const std::string& module,
                                               const CorvaneLocale& locale) const override;
  // True when a bundle found for the locale's whole identifier and every
  // capture module lists a localisation equal to the locale.
  bool isLocaleSupported(const CorvaneLocale& locale, std::stop_token stopToken) const override;

 private:
  std::shared_ptr<const BundleLocating> bundleLocator_;
};

}  // namespace core
