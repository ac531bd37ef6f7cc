#pragma once
// How a run of text is set: what a declarative text view carries down to the
// measurer and the painter.

#include <cstddef>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/graphics/font_weight.h"

namespace platform::ui {

// Where the lines of a multiline text stand within its frame.
enum class TextAlignment { leading, center, trailing };

struct TextStyle {
  // A fontconfig family name; empty is the system's sans-serif family.
  std::string family;
  // In points. Not finite or negative counts as 0, which measures nothing.
  double size = 17;
  FontWeight weight = FontWeight::regular;
  bool italic = false;
  // The most lines shown; nullopt shows all. A limit below 1 counts as 1.
  std::optional<int> lineLimit;
  TextAlignment alignment = TextAlignment::leading;

  bool operator==(const TextStyle&) const = default;
};

// How the bytes [start, end) of a text are painted apart from the rest.
struct TextSpanStyle {
  std::size_t start = 0;
  std::size_t end = 0;
  // Absent: the text's colour.
  std::optional<Color> color;
  bool underline = false;
  // Absent: the span's colour.
  std::optional<Color> underlineColor;

  bool operator==(const TextSpanStyle&) const = default;
};

}  // namespace platform::ui
