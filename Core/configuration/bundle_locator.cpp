#include "Core/configuration/bundle_locator.h"

#include <algorithm>

#include "platform/text/case_mapping.h"

namespace core {

bool isSafePathPart(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// Words are runs between white space, which safe names do not hold.
std::string BundleLocator::capitalised(const std::string& name) {
  if (name.empty()) return name;
  return platform::uppercased(name.substr(0, 1)) + platform::lowercased(name.substr(1));
}

std::optional<platform::Bundle> BundleLocator::getTranslationsBundle(
    const std::string& language, const std::vector<std::string>& modules) const {
  if (!isSafePathPart(language) || !std::all_of(modules.begin(), modules.end(), isSafePathPart)) {
    return std::nullopt;
  }
  std::vector<std::string> names;
  names.reserve(modules.size() + 1);
  for (const auto& module : modules) {
    names.push_back("UmbrixTranslations_Translations" + capitalised(module) +
                    capitalised(language) + ".bundle");
  }
  names.emplace_back("UmbrixTranslations_TranslationsFull.bundle");

  const platform::Bundle main = mainBundle_();
  for (const auto* directory : {&main.resourcePath(), &main.bundlePath()}) {
    for (const auto& name : names) {
      if (auto bundle = platform::Bundle::open(*directory / name)) return bundle;
    }
  }
  return std::nullopt;
}

}  // namespace core
