#pragma once
// Writing a bitmap as an image file with metadata.

#include <optional>

#include "platform/coding/data.h"
#include "platform/media/cg_image.h"
#include "platform/media/image_metadata.h"

namespace platform {

// JPEG of the bitmap at the quality (0 to 1) with the metadata's properties
// in its EXIF segment (text, whole numbers and the user comment of the tags
// libexif knows; others are left out); nothing when the encoder fails or the
// properties do not fit one segment.
std::optional<Data> jpegRepresentation(const CGImage& image, double compressionQuality,
                                       const ImageMetadata& metadata);

}  // namespace platform
