#pragma once
// Turns a captured picture into the bytes of a photo file: JPEG with an EXIF
// block that gives its orientation, size and time of capture.

#include <optional>
#include <string>

#include "platform/coding/data.h"
#include "platform/media/image_orientation.h"
#include "platform/media/pixel_buffer.h"

namespace platform {

struct PhotoMetadata {
  ImagePropertyOrientation orientation = ImagePropertyOrientation::up;
  // "YYYY:MM:DD HH:MM:SS" in local time, as EXIF writes it; empty: now.
  std::string dateTimeOriginal;
};

// Nothing when the encoder fails.
std::optional<Data> encodePhotoJPEG(const PixelBuffer& image, const PhotoMetadata& metadata,
                                    int quality = 90);

}  // namespace platform
