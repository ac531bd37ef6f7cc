#pragma once
// PNG through libpng's simplified interface.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/coding/data.h"
#include "platform/media/cg_image.h"

namespace platform::internal {

bool hasPNGSignature(std::span<const std::uint8_t> bytes);

// Null for bytes libpng refuses (corrupt, cut short, a bad checksum) or
// more pixels than the limit.
std::shared_ptr<const CGImage> decodePNG(std::span<const std::uint8_t> bytes,
                                         std::size_t pixelLimit);

// The contents of the eXIf chunk before the image data; nothing when there
// is none or the chunks before it do not read.
std::optional<std::span<const std::uint8_t>> pngExifChunk(std::span<const std::uint8_t> bytes);

// 8-bit RGB, or RGBA when the bitmap is not opaque.
std::optional<Data> encodePNG(const CGImage& image);

}  // namespace platform::internal
