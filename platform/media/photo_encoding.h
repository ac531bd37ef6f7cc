#pragma once
// Turns a captured picture into the bytes of a photo file: JPEG with EXIF
// giving its orientation, its size and the time it was taken.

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
std::optional<Data> encodePhotoJPEG(const PixelBuffer& picture, const PhotoMetadata& metadata,
                                    double quality = 0.9);

}  // namespace platform
