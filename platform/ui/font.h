#pragma once
// Fonts as views ask for them: a family, a size and a weight, optionally
// scaling with the user's preferred text size relative to a text style.

#include <optional>
#include <string>

#include "platform/graphics/font_weight.h"
#include "platform/ui/text/dynamic_type.h"
#include "platform/ui/text/text_style.h"

namespace platform::ui {

struct Font {
  // Empty: the system font.
  std::string family;
  // In points at the default text size.
  double size = 17;
  FontWeight weight = FontWeight::regular;
  bool italic = false;
  // The text style whose scaling the size follows; absent: a fixed size.
  std::optional<FontTextStyle> relativeTo;

  // The system font in a text style, scaling with the text size.
  static Font system(FontTextStyle style);
  // The system font at a fixed size.
  static Font system(double size, FontWeight weight = FontWeight::regular);
  // A family at a size that scales like `relativeTo` (absent: fixed).
  static Font custom(std::string family, double size,
                     std::optional<FontTextStyle> relativeTo = FontTextStyle::body);
  static Font body() { return system(FontTextStyle::body); }

  Font withWeight(FontWeight newWeight) const {
    Font copy = *this;
    copy.weight = newWeight;
    return copy;
  }
  Font bold() const { return withWeight(FontWeight::bold); }

  // The style text is set in at a text size.
  TextStyle textStyle(DynamicTypeSize typeSize) const;

  bool operator==(const Font&) const = default;
};

}  // namespace platform::ui
