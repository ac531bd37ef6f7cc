#pragma once
// JPEG through libjpeg-turbo's TurboJPEG interface.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/coding/data.h"
#include "platform/media/cg_image.h"
#include "platform/media/internal/decoding.h"

namespace platform::internal {

bool hasJPEGSignature(std::span<const std::uint8_t> bytes);

// The image's size from its header; nothing when the header does not read.
struct PixelSize {
  int width = 0;
  int height = 0;
};
std::optional<PixelSize> readJPEGHeader(std::span<const std::uint8_t> bytes);

// The most scans a progressive JPEG may have; encoders write about ten.
inline constexpr int kJPEGScanLimit = 100;

// An opaque bitmap. Before taking memory for the pixels (and, progressive,
// for the whole image's coefficients), the header's claim is checked: within
// the pixel limit, no more scans than the limit, and, coded with Huffman
// codes, at least a bit of data for every 8 x 8 block of every component.
Decoding decodeJPEG(std::span<const std::uint8_t> bytes, std::size_t pixelLimit);

// The bitmap at the quality (0 to 1, 4:2:0), with the EXIF block as an APP1
// segment after the JFIF header when it is not empty; nothing when the
// encoder fails.
std::optional<Data> encodeJPEG(const CGImage& image, double quality,
                               std::span<const std::uint8_t> exifBlock);

}  // namespace platform::internal
