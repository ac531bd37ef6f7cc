#include "platform/ui/text/font_registration.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>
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
// an exact value of a listed font counts. The family Pango is to be asked
// for: the name itself when it is a family, else the family of the font it
// names; nothing when no font has the name.
std::optional<std::string> familyListedExactly(const char* object, const std::string& name) {
  PatternPtr pattern(FcPatternCreate(), FcPatternDestroy);
  FcPatternAddString(pattern.get(), object, fcText(name));
  std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(
      FcObjectSetBuild(object, FC_FAMILY, nullptr), FcObjectSetDestroy);
  FontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()), FcFontSetDestroy);
  if (!fonts) return std::nullopt;
  for (int index = 0; index < fonts->nfont; ++index) {
    FcPattern* font = fonts->fonts[index];
    if (!hasValue(font, object, name)) continue;
    FcChar8* family = nullptr;
    if (std::string_view(object) == FC_FAMILY ||
        FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) {
      return name;
    }
    return std::string(reinterpret_cast<const char*>(family));
  }
  return std::nullopt;
}

// What fontconfig has under a name, kept per name until the fonts change
// (every registration moves the generation). Main thread only.
const std::optional<std::string>& familyOfName(std::string_view name) {
  static std::unordered_map<std::string, std::optional<std::string>> known;
  static std::uint64_t knownGeneration = 0;
  if (knownGeneration != internal::fontGeneration()) {
    known.clear();
    knownGeneration = internal::fontGeneration();
  }
  std::string key(name);
  if (const auto found = known.find(key); found != known.end()) return found->second;
  auto family = familyListedExactly(FC_FAMILY, key);
  if (!family) family = familyListedExactly(FC_POSTSCRIPT_NAME, key);
  return known.emplace(std::move(key), std::move(family)).first->second;
}

bool isWrapped(std::string_view signature) {
  return signature == "wOF2" || signature == "wOFF";
}

struct FreeTypeLibraryDone {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

// One library per thread: a library may be used by one thread at a time.
FT_Library freeType() {
  using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, FreeTypeLibraryDone>;
  thread_local const LibraryPtr library([] {
    FT_Library made = nullptr;
    return FT_Init_FreeType(&made) == 0 ? made : nullptr;
  }());
  return library.get();
}

}  // namespace

std::optional<FontFace> readFontFace(std::span<const std::uint8_t> bytes) {
  FT_Library library = freeType();
  if (library == nullptr || bytes.empty()) return std::nullopt;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face) !=
      0) {
    return std::nullopt;
  }
  std::unique_ptr<std::remove_pointer_t<FT_Face>, decltype(&FT_Done_Face)> done(face, FT_Done_Face);
  FontFace read;
  if (const char* name = FT_Get_Postscript_Name(face); name != nullptr && *name != '\0') {
    read.postScriptName = name;
  }
  if (isWrapped(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                 std::min<std::size_t>(bytes.size(), 4)))) {
    // FreeType reads the font it rebuilt from the wrapper; table 0 is all of it.
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, 0, 0, nullptr, &length) != 0 || length == 0) return std::nullopt;
    std::vector<std::uint8_t> unwrapped(length);
    if (FT_Load_Sfnt_Table(face, 0, 0, unwrapped.data(), &length) != 0) return std::nullopt;
    read.unwrapped = std::move(unwrapped);
  }
  return read;
}

std::string FontRegistrationError::message() const {
  return file.string() + ": " + reason;
}

FontRegistrationResult registerApplicationFont(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    return FontRegistrationError{file, error ? error.message() : "not a regular file"};
  }
  const std::string path = file.string();
  {
    char signature[4] = {};
    std::ifstream(file, std::ios::binary).read(signature, sizeof signature);
    if (isWrapped(std::string_view(signature, sizeof signature))) {
      return FontRegistrationError{file, "a WOFF or WOFF2 file, which Pango cannot draw"};
    }
  }

  if (!FcConfigAppFontAddFile(nullptr, fcText(path))) {
    return FontRegistrationError{file, "holds no font fontconfig can read"};
  }
  // The families the file added, read back from what fontconfig keeps of it
  // rather than by reading the file a second time.
  RegisteredFont registered;
  if (FcFontSet* application = FcConfigGetFonts(nullptr, FcSetApplication)) {
    for (int index = 0; index < application->nfont; ++index) {
      FcPattern* face = application->fonts[index];
      FcChar8* from = nullptr;
      FcChar8* family = nullptr;
      if (FcPatternGetString(face, FC_FILE, 0, &from) != FcResultMatch ||
          std::string_view(reinterpret_cast<const char*>(from)) != path ||
          FcPatternGetString(face, FC_FAMILY, 0, &family) != FcResultMatch) {
        continue;
      }
      std::string name(reinterpret_cast<const char*>(family));
      if (std::find(registered.families.begin(), registered.families.end(), name) ==
          registered.families.end()) {
        registered.families.push_back(std::move(name));
      }
    }
  }
  if (registered.families.empty()) {
    return FontRegistrationError{file, "holds no font fontconfig can read"};
  }
  // The font map caches what fontconfig had; make it read the fonts again.
  internal::reloadFonts();
  return registered;
}

bool fontNameExists(std::string_view name) {
  return !name.empty() && familyOfName(name).has_value();
}

namespace internal {

std::string drawingFamily(std::string_view name) {
  if (name.empty()) return {};
  const auto& family = familyOfName(name);
  return family ? *family : std::string(name);
}

}  // namespace internal

}  // namespace platform::ui
