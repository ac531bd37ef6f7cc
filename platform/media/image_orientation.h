#pragma once
// How stored pixels turn into the displayed picture, as EXIF and TIFF number
// it: 1 is upright, 6 is turned a quarter clockwise for display, 5 is
// turned and mirrored (the front camera's frames on a portrait screen).

#include <cstdint>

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

}  // namespace platform
