#pragma once
// A buffer for the pixel functions: height rows of width pixels, each row
// rowBytes long (padded to 16 bytes). What a pixel is (four 8-bit channels,
// one 8-bit channel or one float) is the functions' business: the buffer
// only knows its bytes. It owns them; it moves and never copies.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

class vImage_Buffer {
 public:
  // Zero-filled; nothing for a side of 0 or more pixels than
  // UIImage::maximumPixelCount.
  static std::optional<vImage_Buffer> make(std::size_t width, std::size_t height,
                                           std::size_t bytesPerPixel);
  // As make(), for a caller that writes every pixel: only the rows' padding
  // is zero-filled, the pixels are left as the allocator gives them.
  static std::optional<vImage_Buffer> makeForOverwrite(std::size_t width, std::size_t height,
                                                       std::size_t bytesPerPixel);

  std::size_t width() const { return width_; }
  std::size_t height() const { return height_; }
  std::size_t rowBytes() const { return rowBytes_; }

  // Row y (0 <= y < height) as pixels of type T.
  template <class T>
  T* row(std::size_t y) {
    return reinterpret_cast<T*>(data_.get() + y * rowBytes_);
  }
  template <class T>
  const T* row(std::size_t y) const {
    return reinterpret_cast<const T*>(data_.get() + y * rowBytes_);
  }

 private:
  vImage_Buffer(std::size_t width, std::size_t height, std::size_t rowBytes,
                std::unique_ptr<std::byte[]> data);
  static std::optional<std::size_t> rowBytesFor(std::size_t width, std::size_t height,
                                                std::size_t bytesPerPixel);

  std::size_t width_;
  std::size_t height_;
  std::size_t rowBytes_;
  std::unique_ptr<std::byte[]> data_;
};

}  // namespace platform
