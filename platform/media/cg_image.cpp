/*
 * Checks a bitmap's dimensions once, when it is made, and from then on reaches its pixels by
 * arithmetic alone. Crops copy no pixels: they hold the same storage with a later offset and a
 * smaller size, so the storage lives as long as the last bitmap that uses it.
 */
#include "platform/media/cg_image.h"

#include <algorithm>
#include <cmath>

namespace platform {

CGImage::CGImage(std::shared_ptr<const std::vector<std::uint8_t>> storage, std::size_t offset,
                 int width, int height, std::size_t bytesPerRow, bool opaque)
    : storage_(std::move(storage)),
      offset_(offset),
      width_(width),
      height_(height),
      bytesPerRow_(bytesPerRow),
      opaque_(opaque) {}

std::shared_ptr<const CGImage> CGImage::make(int width, int height, std::size_t bytesPerRow,
                                             std::vector<std::uint8_t> pixels, bool opaque) {
  // These checks come first because the arithmetic below relies on them: height - 1 must not go
  // negative, and bytesPerRow must not be zero when it divides.
  if (width <= 0 || height <= 0) return nullptr;
  const auto rowLength = static_cast<std::size_t>(width) * bytesPerPixel;
  if (bytesPerRow < rowLength) return nullptr;
  // The last row may lack its padding. For 2 x 3 pixels with 12-byte rows, 2 * 12 + 8 = 32 bytes
  // are enough. Dividing first keeps the product in the second test from overflowing.
  if (pixels.size() / bytesPerRow < static_cast<std::size_t>(height - 1) ||
      pixels.size() - static_cast<std::size_t>(height - 1) * bytesPerRow < rowLength) {
    return nullptr;
  }
  auto storage = std::make_shared<const std::vector<std::uint8_t>>(std::move(pixels));
  return std::shared_ptr<const CGImage>(
      new CGImage(std::move(storage), 0, width, height, bytesPerRow, opaque));
}

std::span<const std::uint8_t> CGImage::row(int y) const {
  // A crop keeps its parent's row stride, so rows are stepped by bytesPerRow_ and not by the row's
  // own length.
  return {storage_->data() + offset_ + static_cast<std::size_t>(y) * bytesPerRow_,
          static_cast<std::size_t>(width_) * bytesPerPixel};
}

std::shared_ptr<const CGImage> CGImage::cropping(const Rect& rect) const {
  const auto [x0, y0] = rect.origin;
  const auto [width, height] = rect.size;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(width) || !std::isfinite(height)) {
    return nullptr;
  }
  // Standardised, rounded out, then cut to the bitmap.
  const double minX = std::floor(std::min(x0, x0 + width));
  const double minY = std::floor(std::min(y0, y0 + height));
  const double maxX = std::ceil(std::max(x0, x0 + width));
  const double maxY = std::ceil(std::max(y0, y0 + height));
  const double left = std::max(minX, 0.0);
  const double top = std::max(minY, 0.0);
  const double right = std::min(maxX, static_cast<double>(width_));
  const double bottom = std::min(maxY, static_cast<double>(height_));
  // Also guarantees that left and top lie inside the bitmap, so the casts below are in range.
  if (right <= left || bottom <= top) return nullptr;
  const auto x = static_cast<std::size_t>(left);
  const auto y = static_cast<std::size_t>(top);
  // With 16-byte rows in a 4 x 3 bitmap, cropping x 1.5, y 1, width 2, height 1 covers columns 1
  // to 3 of row 1: offset 16 + 4 = 20, size 3 x 1.
  return std::shared_ptr<const CGImage>(new CGImage(
      storage_, offset_ + y * bytesPerRow_ + x * bytesPerPixel, static_cast<int>(right - left),
      static_cast<int>(bottom - top), bytesPerRow_, opaque_));
}

}  // namespace platform
