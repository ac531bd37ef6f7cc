#pragma once
// Pictures of known size and colours for the component tests.

#include <cstdint>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/render/bitmap.h"

namespace core {

// An opaque picture of three horizontal bands (blue, green, red from the
// top), so that a painting shows which part of it was drawn where.
inline platform::ui::Image bandedTestPicture(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    const int band = y * 3 / height;
    for (int x = 0; x < width; ++x) {
      auto* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      // Blue, green, red, alpha.
      pixel[0] = band == 0 ? 0xc0 : 0x30;
      pixel[1] = band == 1 ? 0xb0 : 0x40;
      pixel[2] = band == 2 ? 0xd0 : 0x50;
      pixel[3] = 0xff;
    }
  }
  return platform::ui::Image::bitmap(*platform::ui::Bitmap::fromPixels(
      width, height, static_cast<std::size_t>(width) * 4, pixels));
}

}  // namespace core
