#pragma once

#include <cstdint>

namespace platform::ui {

// One pixel as 8-bit un-premultiplied sRGB channels.
struct Pixel {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 0;

  bool operator==(const Pixel&) const = default;
};

}  // namespace platform::ui
