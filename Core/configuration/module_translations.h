#pragma once
// The texts of one module in the displayed locale: the providers of the
// sources that serve that locale, in registration order. A key gets the first
// provider's text, or shows itself when no provider has one.

#include <memory>
#include <string>
#include <vector>

#include "Core/configuration/translation_providing.h"
#include "translation-keys/module_translations_protocol.h"

namespace core {

class ModuleTranslations : public lingoset::ModuleTranslationsProtocol {
 public:
  explicit ModuleTranslations(std::vector<std::shared_ptr<TranslationProviding>> providers)
      : providers_(std::move(providers)) {}

  std::string getTranslation(const std::string& key) const override;

  const std::vector<std::shared_ptr<TranslationProviding>>& providers() const { return providers_; }

 private:
  const std::vector<std::shared_ptr<TranslationProviding>> providers_;
};

}  // namespace core
