#pragma once
// Finds the kit's translation bundles: per module and language
// ("UmbrixTranslations_TranslationsCommonEn.bundle"), else the full set
// ("UmbrixTranslations_TranslationsFull.bundle"), in the main bundle's
// resource folder and then in its own folder. The folders are searched on
// every call.

#include <functional>
#include <optional>
#include <span>
#include <string>

#include "platform/bundle/bundle.h"

namespace core {

class BundleLocating {
 public:
  virtual ~BundleLocating() = default;
  virtual std::optional<platform::Bundle> getTranslationsBundle(
      const std::string& language, std::span<const std::string> modules) const = 0;
};

class BundleLocator : public BundleLocating {
 public:
  // Searches the main bundle of the moment unless given another.
  explicit BundleLocator(std::function<platform::Bundle()> mainBundle = platform::Bundle::main)
      : mainBundle_(std::move(mainBundle)) {}

  // None when the language or a module is not made of letters, digits, "_"
  // and "-" only: these become folder names.
  std::optional<platform::Bundle> getTranslationsBundle(
      const std::string& language, std::span<const std::string> modules) const override;

  // "common" -> "Common", "fr_CA" -> "Fr_ca", "facePhoto" -> "Facephoto", for
  // the safe names below.
  static std::string capitalised(const std::string& name);

 private:
  std::function<platform::Bundle()> mainBundle_;
};

// Whether a name from outside (a locale identifier, a module name) may become
// part of a path: letters, digits, "_" and "-" only, at least one.
bool isSafePathPart(const std::string& name);

}  // namespace core
