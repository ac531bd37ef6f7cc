#include "platform/ui/text/font_registration.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "platform/ui/text/internal/pango_text.h"

namespace platform::ui {
namespace {

const FcChar8* fcText(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

using FontSetPtr = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;
using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

bool hasValue(FcPattern* font, const char* object, std::string_view name) {
  FcChar8* value = nullptr;
  for (int index = 0; FcPatternGetString(font, object, index, &value) == FcResultMatch; ++index) {
    if (std::string_view(reinterpret_cast<const char*>(value)) == name) return true;
  }
  return false;
}

// fontconfig lists fonts whose `object` equals the name ignoring case; only
// an exact value of a listed font counts.
bool listedExactly(const char* object, const std::string& name) {
  PatternPtr pattern(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pattern.get(), object, fcText(name));
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
      FcObjectSetBuild(object, nullptr), FcObjectSetDestroy);
  FontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
  if (!fonts) return false;
  for (int index = 0; index < fonts->nfont; ++index) {
    if (hasValue(fonts->fonts[index], object, name)) return true;
  }
  return false;
}

}  // namespace

std::string FontRegistrationError::message() const {
  return file.string() + ": " + reason;
}

FontRegistrationResult registerApplicationFont(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return FontRegistrationError{file, error ? error.message() : "not a regular file"};
  }
  const std::string path = file.string();

  // Reading the faces first names the families the file adds; a file with
  // none is refused before fontconfig keeps anything of it.
  FontSetPtr faces(FcFontSetCreate(), FcFontSetDestroy);
  if (FcFreeTypeQueryAll(fcText(path), -1, nullptr, nullptr, faces.get()) == 0) {
    return FontRegistrationError{file, "holds no font fontconfig can read"};
  }
  RegisteredFont registered;
  for (int index = 0; index < faces->nfont; ++index) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(faces->fonts[index], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    std::string name(reinterpret_cast<const char*>(family));
    if (std::find(registered.families.begin(), registered.families.end(), name) ==
        registered.families.end()) {
      registered.families.push_back(std::move(name));
    }
  }

  if (!FcConfigAppFontAddFile(nullptr, fcText(path))) {
    return FontRegistrationError{file, "fontconfig refused the file"};
  }
  // The font map caches what fontconfig had; make it read the fonts again.
  internal::reloadFonts();
  return registered;
}

bool fontNameExists(std::string_view name) {
  if (name.empty()) return false;
  // Registration changes the generation, which drops every kept answer.
  static std::unordered_map<std::string, bool> known;
  static std::uint64_t knownGeneration = 0;
  if (knownGeneration != internal::fontGeneration()) {
    known.clear();
    knownGeneration = internal::fontGeneration();
  }
  std::string key(name);
  if (const auto found = known.find(key); found != known.end()) return found->second;
  const bool exists = listedExactly(FC_POSTSCRIPT_NAME, key) || listedExactly(FC_FAMILY, key);
  known.emplace(std::move(key), exists);
  return exists;
}

}  // namespace platform::ui
