#pragma once
// The integrator's own texts (Localisation.overrides): language -> full
// dotted key -> text. Languages are normalised; keys match whole and exactly,
// whatever the module.

#include <map>
#include <memory>
#include <string>

#include "Core/configuration/translation_providing.h"

namespace core {

using TranslationOverrides = std::map<std::string, std::map<std::string, std::string>>;

class OverriddenTranslationProvider : public ModuleLocaleTranslationProvider {
 public:
  // Two languages that normalise alike are merged; where both give a key,
  // the language that sorts later as written wins.
  OverriddenTranslationProvider(std::string module, CorvaneLocale locale,
                                const TranslationOverrides& overrides);

  void initialise(std::stop_token) override {}
  std::optional<std::string> getTranslation(const std::string& key) const override;

 private:
  // Normalised identifier -> key -> text.
  TranslationOverrides overriddenTranslations_;
};

class OverriddenTranslationProviderFactory : public TranslationProviderFactory {
 public:
  explicit OverriddenTranslationProviderFactory(TranslationOverrides overrides)
      : overrides_(std::move(overrides)) {}

  std::shared_ptr<TranslationProviding> create(const std::string& module,
                                               const CorvaneLocale& locale) const override;
  // True when some language of the overrides normalises to the locale.
  bool isLocaleSupported(const CorvaneLocale& locale, std::stop_token stopToken) const override;

 private:
  TranslationOverrides overrides_;
};

}  // namespace core
