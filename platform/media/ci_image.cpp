#include "platform/media/ci_image.h"

namespace platform {

ui::Rect CIImage::extent() const {
  if (!pixelBuffer_) return {};
  const auto width = static_cast<double>(pixelBuffer_->width());
  const auto height = static_cast<double>(pixelBuffer_->height());
  switch (orientation_) {
    case CGImagePropertyOrientation::leftMirrored:
    case CGImagePropertyOrientation::right:
    case CGImagePropertyOrientation::rightMirrored:
    case CGImagePropertyOrientation::left:
      return {0, 0, height, width};
    default:
      return {0, 0, width, height};
  }
}

}  // namespace platform
