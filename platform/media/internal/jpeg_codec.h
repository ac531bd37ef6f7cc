#pragma once
// JPEG through libjpeg-turbo's TurboJPEG interface.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/coding/data.h"
#include "platform/media/cg_image.h"

namespace platform::internal {

bool hasJPEGSignature(std::span<const std::uint8_t> bytes);

// The image's size from its header; nothing when the header does not read.
struct PixelSize {
  int width = 0;
  int height = 0;
};
std::optional<PixelSize> readJPEGHeader(std::span<const std::uint8_t> bytes);

// An opaque bitmap; null for bytes the decoder stops at (corrupt, cut
// short, colours it cannot turn into RGB) or more pixels than the limit.
std::shared_ptr<const CGImage> decodeJPEG(std::span<const std::uint8_t> bytes,
                                          std::size_t pixelLimit);

// The bitmap at the quality (0 to 1, 4:2:0), with the EXIF block as an APP1
// segment after the JFIF header when it is not empty; nothing when the
// encoder fails.
std::optional<Data> encodeJPEG(const CGImage& image, double quality,
                               std::span<const std::uint8_t> exifBlock);

}  // namespace platform::internal
