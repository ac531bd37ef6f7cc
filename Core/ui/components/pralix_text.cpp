/*
 * Applies one alignment twice: the frame places the block in the full width, the text alignment
 * its wrapped lines.
 */
#include "Core/ui/components/pralix_text.h"

#include <limits>

#include "platform/ui/text.h"

namespace core {

namespace ui = platform::ui;

ui::View PralixText::body() const {
  return ui::Text(text)
      .frame({.maxWidth = std::numeric_limits<double>::infinity(),
              .alignment = frameAlignment(alignment)})
      .multilineTextAlignment(textAlignment(alignment));
}

}  // namespace core
