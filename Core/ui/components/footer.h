#pragma once
// The branding line at the foot of the kit's screens: the maker's logo, or
// an integrator's logo or name followed by "powered by" and the maker's
// logo. Decoration only: screen readers see none of it.

#include <string>
#include <variant>

#include "platform/media/ui_image.h"
#include "platform/ui/view.h"

namespace core {

struct Footer {
  // The integrator's logo, shown at its own size.
  struct Logo {
    platform::UIImage image;
  };
  // The integrator's name.
  struct Text {
    std::string name;
  };
  using CobrandingType = std::variant<Logo, Text>;

  struct Cobranded {
    CobrandingType cobranding;
  };
  // The maker's logo alone.
  struct Pralix {};
  using Branding = std::variant<Cobranded, Pralix>;

  explicit Footer(Branding branding) : branding(std::move(branding)) {}

  Branding branding;
  // Fixed, not translated.
  std::string poweredByText = "powered by";

  platform::ui::View body() const;
};

}  // namespace core
