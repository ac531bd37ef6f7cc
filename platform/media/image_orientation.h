#pragma once
// How stored pixels turn into the displayed picture, as EXIF and TIFF number
// it: 1 is upright, 6 is turned a quarter clockwise for display, 5 is
// turned and mirrored (the front camera's frames on a portrait screen).

#include <cstdint>
#include <memory>

#include "platform/media/pixel_buffer.h"

namespace platform {

enum class ImagePropertyOrientation : std::uint32_t {
  up = 1,
  upMirrored = 2,
  down = 3,
  downMirrored = 4,
  leftMirrored = 5,
  right = 6,
  rightMirrored = 7,
  left = 8,
};

// A picture with the orientation to show it in; the pixels are shared, not
// turned.
struct OrientedImage {
  std::shared_ptr<const PixelBuffer> pixels;
  ImagePropertyOrientation orientation = ImagePropertyOrientation::up;
};

}  // namespace platform
