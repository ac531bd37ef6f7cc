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

// An image for a host that shows it as it lies in memory: premultiplied
// 32-bit pixels, blue first, `stride` bytes a row.
struct PixelRows {
  const unsigned char* data = nullptr;
  int stride = 0;
};

}  // namespace platform::ui
