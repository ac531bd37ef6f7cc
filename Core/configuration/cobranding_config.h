#pragma once
// Co-branding that native modules may show beside the kit's own branding: a
// text and a logo for each appearance. What counts is presence, not content:
// an empty text or an empty image still co-brands.

#include <optional>
#include <string>

#include "platform/media/ui_image.h"

namespace core {

struct CobrandingConfig {
  std::optional<std::string> text;
  std::optional<platform::UIImage> logoLightMode;
  std::optional<platform::UIImage> logoDarkMode;

  bool isCobranded() const { return text || isLogoCobranded(); }
  bool isLogoCobranded() const { return logoLightMode || logoDarkMode; }
};

}  // namespace core
