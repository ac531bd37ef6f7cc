/*
 * Builds font values and resolves them to a concrete text style. The user's text size enters only
 * at that last step, so a font value can be kept while the setting changes.
 */
#include "platform/ui/font.h"

#include <cmath>

namespace platform::ui {

Font Font::system(FontTextStyle style) {
  return {"", pointSize(style, DynamicTypeSize::large), fontWeight(style), false, style};
}

Font Font::system(double size, FontWeight weight) {
  return {"", size, weight, false, std::nullopt};
}

Font Font::custom(std::string family, double size, std::optional<FontTextStyle> relativeTo) {
  return {std::move(family), size, FontWeight::regular, false, relativeTo};
}

TextStyle Font::textStyle(DynamicTypeSize typeSize) const {
  TextStyle style;
  style.family = family;
  style.weight = weight;
  style.italic = italic;
  style.size = size;
  if (relativeTo) {
    const double base = pointSize(*relativeTo, DynamicTypeSize::large);
    // A 20-point font whose style goes from 17 to 19 points becomes 20 * 19 / 17, about 22.4.
    if (base > 0) style.size = size * pointSize(*relativeTo, typeSize) / base;
  }
  return style;
}

}  // namespace platform::ui
