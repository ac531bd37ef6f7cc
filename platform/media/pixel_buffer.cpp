/*
 * Checks the size and format, then derives the row length and allocates the rows as one zeroed
 * block.
 */
#include "platform/media/pixel_buffer.h"

#include <limits>
#include <stdexcept>

namespace platform {

namespace {

std::size_t paddedRowBytes(int width) {
  const auto bytes = static_cast<std::size_t>(width) * 4;
  // Rounds up to a multiple of 16: width 5 needs 20 bytes and gets 32, width 4 stays at 16.
  return (bytes + 15) / 16 * 16;
}

}  // namespace

PixelBuffer::PixelBuffer(int width, int height, FourCharCode pixelFormat)
    : width_(width), height_(height), pixelFormat_(pixelFormat), bytesPerRow_(0) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("PixelBuffer: size must be positive");
  if (pixelFormat != kPixelFormat32BGRA && pixelFormat != kPixelFormat32ARGB) {
    throw std::invalid_argument("PixelBuffer: unsupported pixel format " +
                                fourCharCodeText(pixelFormat));
  }
  bytesPerRow_ = paddedRowBytes(width);
  // Dividing keeps the check itself from overflowing; a positive width makes the divisor at least
  // 16.
  if (static_cast<std::size_t>(height) > std::numeric_limits<std::size_t>::max() / bytesPerRow_) {
    throw std::invalid_argument("PixelBuffer: too large");
  }
  bytes_.assign(bytesPerRow_ * static_cast<std::size_t>(height), 0);
}

}  // namespace platform
