#include "Core/configuration/module_translations.h"

namespace core {

// Every provider is asked, also after one has answered, so that a lookup
// does the same work whichever source holds the text.
std::string ModuleTranslations::getTranslation(const std::string& key) const {
  std::optional<std::string> first;
  for (const auto& provider : providers_) {
    auto text = provider->getTranslation(key);
    if (text && !first) first = std::move(text);
  }
  return first ? std::move(*first) : key;
}

}  // namespace core
