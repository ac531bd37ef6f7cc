/*
 * Reads EXIF from JPEG or PNG bytes into a map from path to text. Both formats go through the same
 * EXIF reader, which gets the whole file for a JPEG and a rebuilt block for a PNG.
 */
#include "platform/media/image_metadata.h"

#include <array>

#include "platform/media/internal/exif_block.h"
#include "platform/media/internal/jpeg_codec.h"
#include "platform/media/internal/png_codec.h"

namespace platform {

std::optional<ImageMetadata> ImageMetadata::read(std::span<const std::uint8_t> bytes) {
  if (internal::readJPEGHeader(bytes)) return internal::readExif(bytes);
  if (const auto chunk = internal::pngExifChunk(bytes)) {
    // The chunk holds the TIFF structure alone.
    constexpr std::array<std::uint8_t, 6> header{'E', 'x', 'i', 'f', 0, 0};
    // The six-byte header goes in front so that the reader meets the block as a JPEG segment would
    // hold it.
    std::vector<std::uint8_t> block(header.begin(), header.end());
    block.insert(block.end(), chunk->begin(), chunk->end());
    return internal::readExif(block);
  }
  return std::nullopt;
}

std::optional<std::string> ImageMetadata::value(std::string_view path) const {
  const auto found = values_.find(path);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

void ImageMetadata::setValue(std::string path, std::string value) {
  // Replaces the value when the path is already there.
  values_.insert_or_assign(std::move(path), std::move(value));
}

}  // namespace platform
