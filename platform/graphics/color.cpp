#include "platform/graphics/color.h"

namespace platform {

UIColor::UIColor(double red, double green, double blue, double alpha)
    : red(red), green(green), blue(blue), alpha(alpha) {}

// Constant-initialised, so they are ready before any dynamic initialiser reads them.
const Color Color::white{1, 1, 1, 1};
const Color Color::clear{0, 0, 0, 0};
const Color Color::black{0, 0, 0, 1};

Color Color::fromUIColor(const UIColor& color) {
  return {color.red, color.green, color.blue, color.alpha};
}

UIColor Color::uiColor() const {
  return {red, green, blue, alpha};
}

}  // namespace platform
