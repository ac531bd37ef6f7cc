#include "Core/configuration/bundle_locator.h"

#include <algorithm>

namespace core {

bool isSafePathPart(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

// Words are runs between white space, which safe names do not hold; they are
// ASCII, so ASCII case mapping is the whole of it (and runs on every lookup).
std::string BundleLocator::capitalised(const std::string& name) {
  std::string result = name;
  for (std::size_t i = 0; i < result.size(); ++i) {
    const char c = result[i];
    if (i == 0 && c >= 'a' && c <= 'z') result[i] = static_cast<char>(c - 'a' + 'A');
    if (i > 0 && c >= 'A' && c <= 'Z') result[i] = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::optional<platform::Bundle> BundleLocator::getTranslationsBundle(
    const std::string& language, std::span<const std::string> modules) const {
  if (!isSafePathPart(language) || !std::all_of(modules.begin(), modules.end(), isSafePathPart)) {
    return std::nullopt;
  }
  const std::string languagePart = capitalised(language) + ".bundle";
  const platform::Bundle main = mainBundle_();
  // Paths are built as plain strings: the search runs on every lookup.
  std::string candidate;
  const auto open = [&candidate](const std::filesystem::path& directory, const std::string& name) {
    candidate.assign(directory.native()).append("/").append(name);
    return platform::Bundle::open(candidate);
  };
  for (const auto* directory : {&main.resourcePath(), &main.bundlePath()}) {
    for (const auto& module : modules) {
      if (auto bundle = open(
              *directory, "UmbrixTranslations_Translations" + capitalised(module) + languagePart)) {
        return bundle;
      }
    }
    if (auto bundle = open(*directory, "UmbrixTranslations_TranslationsFull.bundle")) return bundle;
  }
  return std::nullopt;
}

}  // namespace core
