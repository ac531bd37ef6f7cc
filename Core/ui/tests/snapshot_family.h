#pragma once
// The font family the components' snapshots draw their texts in: DejaVu Sans
// registered from its files under a name no system has, so that no
// fontconfig choice shows in the images.

#include <utility>
#include <vector>

#include "tests/support/temporary_directory.h"
#include "tests/support/test_fonts.h"

namespace core::testing {

inline const char* const kSnapshotFamily = "KitSnapshotSans";

// Registers the regular and bold faces once per process; false when the
// font could not be registered.
inline bool registerSnapshotFamily() {
  static const bool registered = [] {
    static kit::testing::TemporaryDirectory folder;
    const std::vector<std::pair<const char*, const char*>> faces = {
        {kit::testing::kDejaVuFontFile, "KitSnapshotSans-Regular"},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "KitSnapshotSans-Bold"}};
    for (const auto& [file, postScriptName] : faces) {
      if (!kit::testing::registerRenamedFont(file, folder.path(), kSnapshotFamily,
                                             postScriptName)) {
        return false;
      }
    }
    return true;
  }();
  return registered;
}

}  // namespace core::testing
