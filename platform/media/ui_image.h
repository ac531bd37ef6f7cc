#pragma once
// An image: a bitmap with the scale of its points and the orientation in
// which it is shown, and a metadata slot of its own. A plain value; copies
// share the bitmap. An image made with no bitmap is empty: size zero.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/coding/data.h"
#include "platform/media/cg_image.h"
#include "platform/media/geometry.h"
#include "platform/media/image_metadata.h"

namespace platform {

class UIImage {
 public:
  // How the bitmap is turned to be shown.
  enum class Orientation : int {
    up = 0,
    down = 1,
    left = 2,
    right = 3,
    upMirrored = 4,
    downMirrored = 5,
    leftMirrored = 6,
    rightMirrored = 7,
  };

  // Decoding refuses images of more pixels, and drawing canvases larger.
  static constexpr std::size_t maximumPixelCount = 100'000'000;

  UIImage() = default;
  explicit UIImage(std::shared_ptr<const CGImage> cgImage, double scale = 1,
                   Orientation orientation = Orientation::up);

  // A JPEG or PNG image at scale 1, turned as its EXIF orientation says;
  // nothing for bytes that are no such image, are cut short or corrupt, or
  // claim more pixels than the limit.
  static std::optional<UIImage> fromData(std::span<const std::uint8_t> bytes,
                                         std::size_t pixelLimit = maximumPixelCount);

  const std::shared_ptr<const CGImage>& cgImage() const { return cgImage_; }
  double scale() const { return scale_; }
  Orientation imageOrientation() const { return orientation_; }
  // In points, as shown: the bitmap's pixels over the scale, width and height
  // swapped for the left and right orientations.
  Size size() const;

  // Metadata set on this image, never another's: a new image starts without.
  const std::optional<ImageMetadata>& metadata() const { return metadata_; }
  void setMetadata(std::optional<ImageMetadata> metadata) { metadata_ = std::move(metadata); }

  // The bitmap as JPEG at the quality (0 to 1), with its orientation in EXIF
  // unless it is up; nothing for an empty image.
  std::optional<Data> jpegData(double compressionQuality) const;
  // The bitmap as PNG (no orientation); nothing for an empty image.
  std::optional<Data> pngData() const;

 private:
  std::shared_ptr<const CGImage> cgImage_;
  double scale_ = 1;
  Orientation orientation_ = Orientation::up;
  std::optional<ImageMetadata> metadata_;
};

// Whether the orientation turns the bitmap a quarter, so that it is shown
// with its width and height swapped (left, right and their mirrored forms).
bool isQuarterTurn(UIImage::Orientation orientation);

// The orientation in EXIF terms and back; an orientation outside the eight
// is up.
CGImagePropertyOrientation cgImagePropertyOrientation(UIImage::Orientation orientation);
UIImage::Orientation uiImageOrientation(CGImagePropertyOrientation orientation);

}  // namespace platform
