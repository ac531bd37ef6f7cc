#pragma once
// What the primer of a permission says before the system is asked: title,
// subtitle, icons, a warning banner and the button. The camera and
// microphone texts are translated ("common.permissions.primer.<kind>.*");
// the others are fixed.

#include <memory>
#include <optional>
#include <string>

#include "Core/configuration/permission.h"
#include "Core/ui/components/banner.h"
#include "Core/ui/components/pralix_icon.h"
#include "translation-keys/common_translations.h"

namespace core {

struct PermissionPrimerContent {
  std::string title;
  std::string subtitle;
  PralixIcon::ViewState leadingIcon;
  // Only the camera and microphone primer has one.
  std::optional<PralixIcon::ViewState> trailingIcon;
  Banner::ViewState banner;
  std::string buttonTitle;
};

using PrimerTranslations = lingoset::CommonTranslations::Permissions::Primer;

// Never fails: a missing text shows as its key.
PermissionPrimerContent primerContent(
    Permission permission, const std::shared_ptr<const PrimerTranslations>& translations);

}  // namespace core
