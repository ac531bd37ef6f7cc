#include "platform/ui/text/font_registration.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "platform/ui/text/internal/pango_text.h"

namespace platform::ui {
namespace {

const FcChar8* fcText(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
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
  std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> faces(FcFontSetCreate(),
                                                                FcFontSetDestroy);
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

}  // namespace platform::ui
