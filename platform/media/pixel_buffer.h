#pragma once
// An image in memory: rows of 4-byte pixels (BGRA or ARGB), each row
// `bytesPerRow` long (at least width * 4, padded to 16 bytes). Made once
// and filled by its producer, then shared read-only between the consumers of
// a frame.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/four_char_code.h"

namespace platform {

class PixelBuffer {
 public:
  // Zero-filled. A size that is not positive, or a format other than 32-bit
  // BGRA or ARGB, is refused with std::invalid_argument.
  PixelBuffer(int width, int height, FourCharCode pixelFormat = kPixelFormat32BGRA);

  int width() const { return width_; }
  int height() const { return height_; }
  FourCharCode pixelFormat() const { return pixelFormat_; }
  std::size_t bytesPerRow() const { return bytesPerRow_; }

  std::uint8_t* baseAddress() { return bytes_.data(); }
  const std::uint8_t* baseAddress() const { return bytes_.data(); }
  std::uint8_t* row(int y) { return bytes_.data() + static_cast<std::size_t>(y) * bytesPerRow_; }
  const std::uint8_t* row(int y) const {
    return bytes_.data() + static_cast<std::size_t>(y) * bytesPerRow_;
  }

 private:
  int width_;
  int height_;
  FourCharCode pixelFormat_;
  std::size_t bytesPerRow_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace platform
