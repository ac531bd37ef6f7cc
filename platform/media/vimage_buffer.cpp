#include "platform/media/vimage_buffer.h"

#include "platform/media/ui_image.h"

namespace platform {

vImage_Buffer::vImage_Buffer(std::size_t width, std::size_t height, std::size_t rowBytes)
    : width_(width),
      height_(height),
      rowBytes_(rowBytes),
      // new[] aligns for any fundamental type, floats included.
      data_(std::make_unique<std::byte[]>(rowBytes * height)) {}

std::optional<vImage_Buffer> vImage_Buffer::make(std::size_t width, std::size_t height,
                                                 std::size_t bytesPerPixel) {
  if (width == 0 || height == 0 || bytesPerPixel == 0 ||
      width > UIImage::maximumPixelCount / height) {
    return std::nullopt;
  }
  const std::size_t rowBytes = (width * bytesPerPixel + 15) / 16 * 16;
  return vImage_Buffer(width, height, rowBytes);
}

}  // namespace platform
