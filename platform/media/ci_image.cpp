/*
 * Works out a picture's rectangle from its buffer's size and its orientation, without reading
 * pixels; no buffer gives the zero rectangle.
 */
#include "platform/media/ci_image.h"

namespace platform {

Rect CIImage::extent() const {
  if (!pixelBuffer_) return {};
  const auto width = static_cast<double>(pixelBuffer_->width());
  const auto height = static_cast<double>(pixelBuffer_->height());
  switch (orientation_) {
    // A 1920 x 1080 buffer seen as `right` is 1080 x 1920.
    case ImagePropertyOrientation::leftMirrored:
    case ImagePropertyOrientation::right:
    case ImagePropertyOrientation::rightMirrored:
    case ImagePropertyOrientation::left:
      return Rect::make(0, 0, height, width);
    default:
      return Rect::make(0, 0, width, height);
  }
}

}  // namespace platform
