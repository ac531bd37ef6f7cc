#pragma once
// The kit's horizontal alignment of text blocks: where the block sits in the
// width it is offered and how its lines align, always alike.

#include <cstdint>

#include "platform/ui/alignment.h"
#include "platform/ui/text/text_style.h"

namespace core {

// The raw tags 0 and 1 are what platform text alignments are derived from.
enum class PralixTextAlignment : std::uint8_t { leading = 0, center = 1 };

inline platform::ui::Alignment frameAlignment(PralixTextAlignment alignment) {
  return alignment == PralixTextAlignment::center ? platform::ui::Alignment::center()
                                                  : platform::ui::Alignment::leading();
}

inline platform::ui::TextAlignment textAlignment(PralixTextAlignment alignment) {
  return alignment == PralixTextAlignment::center ? platform::ui::TextAlignment::center
                                                  : platform::ui::TextAlignment::leading;
}

}  // namespace core
