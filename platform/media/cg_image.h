#pragma once
// A bitmap: rows of 8-bit pixels whose bytes are alpha, red, green and blue
// in that order, the colours premultiplied by alpha. It never changes once
// made, so images and crops share it freely.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/media/geometry.h"

namespace platform {

class CGImage {
 public:
  static constexpr std::size_t bytesPerPixel = 4;

  // A bitmap of width x height pixels from rows of bytesPerRow bytes; null
  // when a side is not positive or the bytes are too few. An opaque bitmap
  // has alpha 255 everywhere.
  static std::shared_ptr<const CGImage> make(int width, int height, std::size_t bytesPerRow,
                                             std::vector<std::uint8_t> pixels, bool opaque);

  int width() const { return width_; }
  int height() const { return height_; }
  std::size_t bytesPerRow() const { return bytesPerRow_; }
  bool isOpaque() const { return opaque_; }
  // The width x 4 bytes of row y (0 <= y < height).
  std::span<const std::uint8_t> row(int y) const;

  // The part of the rectangle (in pixels, rounded out to whole pixels) that
  // lies inside the bitmap, sharing these pixels; null when no pixel does or
  // a coordinate is not finite.
  std::shared_ptr<const CGImage> cropping(const Rect& rect) const;

 private:
  CGImage(std::shared_ptr<const std::vector<std::uint8_t>> storage, std::size_t offset, int width,
          int height, std::size_t bytesPerRow, bool opaque);

  std::shared_ptr<const std::vector<std::uint8_t>> storage_;
  std::size_t offset_;
  int width_;
  int height_;
  std::size_t bytesPerRow_;
  bool opaque_;
};

}  // namespace platform
