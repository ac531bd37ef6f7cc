#pragma once
// How a run of text is set.

#include <optional>
#include <string>

#include "platform/graphics/font_weight.h"

namespace platform::ui {

// Where the lines of a multiline text stand within its frame.
enum class TextAlignment { leading, center, trailing };

struct TextStyle {
  // Empty is the system's sans-serif family.
  std::string family;
  double size = 17;
  FontWeight weight = FontWeight::regular;
  bool italic = false;
  std::optional<int> lineLimit;
  TextAlignment alignment = TextAlignment::leading;

  bool operator==(const TextStyle&) const = default;
};

}  // namespace platform::ui
