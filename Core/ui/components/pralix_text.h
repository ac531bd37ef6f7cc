#pragma once
// The kit's plain text block: one string shown verbatim across the full
// width offered, block and lines leading or centred. Font and colour are
// whatever the environment holds where it is placed.

#include <string>

#include "Core/ui/components/pralix_text_alignment.h"
#include "platform/ui/view.h"

namespace core {

struct PralixText {
  PralixText(std::string text, PralixTextAlignment alignment)
      : text(std::move(text)), alignment(alignment) {}

  std::string text;
  PralixTextAlignment alignment;

  platform::ui::View body() const;
};

}  // namespace core
