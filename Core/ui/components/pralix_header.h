#pragma once
// The title at the top of the kit's screens, announced as a heading. It reads
// the theme (its colour) and the font family from the environment.

#include <optional>
#include <string>

#include "Core/ui/components/pralix_text_alignment.h"
#include "platform/ui/view.h"

namespace core {

struct PralixHeader {
  // An absent `titleAccessibility` speaks the title; a present one, even an
  // empty one, is spoken instead.
  PralixHeader(std::string title, std::optional<std::string> titleAccessibility,
               PralixTextAlignment alignment)
      : title(std::move(title)),
        titleAccessibility(std::move(titleAccessibility)),
        alignment(alignment) {}

  std::string title;
  std::optional<std::string> titleAccessibility;
  PralixTextAlignment alignment;

  platform::ui::View body() const;
};

}  // namespace core
