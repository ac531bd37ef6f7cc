#pragma once
// A body text with links (made by LinkMarkupParser): plain runs in the
// theme's base content colour, links underlined in the fixed link colour of
// the theme's mode. A tap on a link goes to the environment's open-URL
// action. The theme, the font family and the action are read from the
// environment when the body is built.

#include "Core/ui/components/pralix_text_alignment.h"
#include "platform/text/attributed_string.h"
#include "platform/ui/view.h"

namespace core {

struct LinkedBodyText {
  LinkedBodyText(platform::AttributedString attributedString, PralixTextAlignment alignment)
      : attributedString(std::move(attributedString)), alignment(alignment) {}

  // Runs with a link are links.
  platform::AttributedString attributedString;
  // Placement and line alignment.
  PralixTextAlignment alignment;

  platform::ui::View body() const;
};

}  // namespace core
