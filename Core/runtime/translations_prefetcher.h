#pragma once
// The texts a module needs, loaded before it starts: its own, then the
// common ones, one after the other.

#include <memory>
#include <optional>
#include <stop_token>
#include <string>

#include "Core/configuration/i18n.h"

namespace core {

struct Instruction;

class TranslationsPrefetcher {
 public:
  // Loads the texts of `replacementModuleName` when given, else of the
  // instruction's module, then of "common"; fails with the first failure.
  TranslationsPrefetcher(I18NProtocol& i18n, const Instruction& instruction,
                         const std::optional<std::string>& replacementModuleName,
                         std::stop_token stopToken = {});

  const std::shared_ptr<ModuleTranslations>& moduleTranslations() const {
    return moduleTranslations_;
  }
  const std::shared_ptr<ModuleTranslations>& commonTranslations() const {
    return commonTranslations_;
  }

 private:
  std::shared_ptr<ModuleTranslations> moduleTranslations_;
  std::shared_ptr<ModuleTranslations> commonTranslations_;
};

}  // namespace core
