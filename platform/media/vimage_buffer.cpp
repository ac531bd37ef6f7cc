/*
 * Allocates pixel buffers whose rows are padded to 16 bytes. Both factories take their row length
 * from one checked computation, and they differ only in whether the pixels are cleared.
 */
#include "platform/media/vimage_buffer.h"

#include <cstring>
#include <utility>

#include "platform/media/ui_image.h"

namespace platform {

// new[] aligns for any fundamental type, floats included.
vImage_Buffer::vImage_Buffer(std::size_t width, std::size_t height, std::size_t rowBytes,
                             std::unique_ptr<std::byte[]> data)
    : width_(width), height_(height), rowBytes_(rowBytes), data_(std::move(data)) {}

std::optional<std::size_t> vImage_Buffer::rowBytesFor(std::size_t width, std::size_t height,
                                                      std::size_t bytesPerPixel) {
  // Dividing the limit by the height, already known not to be 0, compares the pixel count without
  // a product that could overflow.
  if (width == 0 || height == 0 || bytesPerPixel == 0 ||
      width > UIImage::maximumPixelCount / height) {
    return std::nullopt;
  }
  // Rounds up to a multiple of 16: 5 pixels of 4 bytes give 35 / 16 * 16 = 32, while 4 pixels stay
  // at 16.
  return (width * bytesPerPixel + 15) / 16 * 16;
}

std::optional<vImage_Buffer> vImage_Buffer::make(std::size_t width, std::size_t height,
                                                 std::size_t bytesPerPixel) {
  const auto rowBytes = rowBytesFor(width, height, bytesPerPixel);
  if (!rowBytes) return std::nullopt;
  // make_unique clears the array, which callers that add into the pixels rely on.
  return vImage_Buffer(width, height, *rowBytes, std::make_unique<std::byte[]>(*rowBytes * height));
}

std::optional<vImage_Buffer> vImage_Buffer::makeForOverwrite(std::size_t width, std::size_t height,
                                                             std::size_t bytesPerPixel) {
  const auto rowBytes = rowBytesFor(width, height, bytesPerPixel);
  if (!rowBytes) return std::nullopt;
  // Filling what the caller overwrites at once costs a frame as much as a
  // pass of its own.
  auto data = std::make_unique_for_overwrite<std::byte[]>(*rowBytes * height);
  // Five 1-byte pixels use 5 of 16 bytes, so 11 are cleared at the end of each row.
  const std::size_t used = width * bytesPerPixel;
  if (used < *rowBytes) {
    for (std::size_t y = 0; y < height; ++y) {
      std::memset(data.get() + y * *rowBytes + used, 0, *rowBytes - used);
    }
  }
  return vImage_Buffer(width, height, *rowBytes, std::move(data));
}

}  // namespace platform
