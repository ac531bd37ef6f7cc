#pragma once
// PNG through libpng's simplified interface.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/coding/data.h"
#include "platform/media/cg_image.h"
#include "platform/media/internal/decoding.h"

namespace platform::internal {

bool hasPNGSignature(std::span<const std::uint8_t> bytes);

// Fails for bytes libpng refuses (corrupt, cut short, a bad checksum).
// Before taking memory for the pixels, the header's claim is checked:
// within the pixel limit, and no more rows than the bytes could hold at
// deflate's best ratio.
Decoding decodePNG(std::span<const std::uint8_t> bytes, std::size_t pixelLimit);

// The contents of the eXIf chunk before the image data; nothing when there
// is none or the chunks before it do not read.
std::optional<std::span<const std::uint8_t>> pngExifChunk(std::span<const std::uint8_t> bytes);

// 8-bit RGB, or RGBA when the bitmap is not opaque.
std::optional<Data> encodePNG(const CGImage& image);

}  // namespace platform::internal
