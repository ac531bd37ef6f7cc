#pragma once
// A picture to analyse: a pixel buffer and the orientation to see it in.
// Orienting changes only the orientation; the pixels stay shared.

#include <memory>

#include "platform/media/geometry.h"
#include "platform/media/image_orientation.h"
#include "platform/media/pixel_buffer.h"

namespace platform {

class CIImage {
 public:
  explicit CIImage(std::shared_ptr<const PixelBuffer> pixelBuffer,
                   ImagePropertyOrientation orientation = ImagePropertyOrientation::up)
      : pixelBuffer_(std::move(pixelBuffer)), orientation_(orientation) {}

  // The same pixels seen in another orientation.
  CIImage oriented(ImagePropertyOrientation orientation) const {
    return CIImage(pixelBuffer_, orientation);
  }

  const std::shared_ptr<const PixelBuffer>& pixelBuffer() const { return pixelBuffer_; }
  ImagePropertyOrientation orientation() const { return orientation_; }
  // The picture's rectangle as seen: width and height swapped by the
  // orientations that turn it a quarter.
  Rect extent() const;

 private:
  std::shared_ptr<const PixelBuffer> pixelBuffer_;
  ImagePropertyOrientation orientation_;
};

}  // namespace platform
