#pragma once
// EXIF blocks ("Exif\0\0" and a TIFF structure, as a JPEG APP1 segment
// carries them) to and from image metadata, through libexif.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/media/image_metadata.h"

namespace platform::internal {

// From a JPEG's EXIF segment, or from an EXIF block itself; nothing when
// there is none or it holds no property.
std::optional<ImageMetadata> readExif(std::span<const std::uint8_t> jpegOrExifBlock);

// The block for the metadata: empty when nothing is to be written; nothing
// when the block would not fit a JPEG segment. Written are the properties
// libexif knows whose values are text or whole numbers, and the user comment
// (ASCII when it is, else UTF-16); others are left out.
std::optional<std::vector<std::uint8_t>> writeExif(const ImageMetadata& metadata);

}  // namespace platform::internal
