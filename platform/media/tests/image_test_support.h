#pragma once
// Bitmaps for image tests: made from pixels, read back pixel by pixel, and
// JPEG bytes cut or damaged.

#include <array>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/media/cg_image.h"
#include "platform/media/ui_image.h"

namespace platform::testing {

// Alpha, red, green, blue; premultiplied.
using ARGB = std::array<std::uint8_t, 4>;

inline constexpr ARGB kRed{255, 255, 0, 0};
inline constexpr ARGB kGreen{255, 0, 255, 0};
inline constexpr ARGB kBlue{255, 0, 0, 255};
inline constexpr ARGB kWhite{255, 255, 255, 255};
inline constexpr ARGB kBlack{255, 0, 0, 0};

// Rows top to bottom.
inline std::shared_ptr<const CGImage> bitmap(int width, int height,
                                             const std::vector<ARGB>& pixels) {
  std::vector<std::uint8_t> bytes;
  bool opaque = true;
  for (const ARGB& pixel : pixels) {
    bytes.insert(bytes.end(), pixel.begin(), pixel.end());
    opaque = opaque && pixel[0] == 255;
  }
  return CGImage::make(width, height, static_cast<std::size_t>(width) * 4, std::move(bytes),
                       opaque);
}

// One colour throughout.
inline std::shared_ptr<const CGImage> plainBitmap(int width, int height, ARGB colour) {
  return bitmap(width, height, std::vector<ARGB>(static_cast<std::size_t>(width) * height, colour));
}

// Smooth gradients with some detail: compresses like a photo, not like a
// flat colour.
inline std::shared_ptr<const CGImage> photoBitmap(int width, int height) {
  std::vector<ARGB> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto noise = static_cast<std::uint8_t>((x * 7919 + y * 104729) % 23);
      pixels.push_back({255, static_cast<std::uint8_t>(x * 255 / width + noise / 2),
                        static_cast<std::uint8_t>(y * 255 / height),
                        static_cast<std::uint8_t>(((x + y) * 3 + noise) & 0xFF)});
    }
  }
  return bitmap(width, height, pixels);
}

inline ARGB pixelAt(const CGImage& image, int x, int y) {
  const auto row = image.row(y);
  return {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
}

// Every channel within the tolerance.
inline bool near(const ARGB& actual, const ARGB& expected, int tolerance) {
  for (std::size_t c = 0; c < 4; ++c) {
    if (std::abs(actual[c] - expected[c]) > tolerance) return false;
  }
  return true;
}

}  // namespace platform::testing
