/*
 * Turns encoded bytes into a bitmap with an orientation, and back again. The signature chooses the
 * decoder, and the orientation travels beside the pixels as metadata, so the bitmap is never
 * rotated here. One table pairs the two orientation enums and serves the lookups in both
 * directions.
 */
#include "platform/media/ui_image.h"

#include <array>

#include "platform/media/image_destination.h"
#include "platform/media/internal/exif_block.h"
#include "platform/media/internal/jpeg_codec.h"
#include "platform/media/internal/png_codec.h"

namespace platform {
namespace {

using Orientation = UIImage::Orientation;

// UIKit's orientations in their order, with their EXIF values.
constexpr std::array<std::pair<Orientation, CGImagePropertyOrientation>, 8> kOrientations{{
    {Orientation::up, CGImagePropertyOrientation::up},
    {Orientation::down, CGImagePropertyOrientation::down},
    {Orientation::left, CGImagePropertyOrientation::left},
    {Orientation::right, CGImagePropertyOrientation::right},
    {Orientation::upMirrored, CGImagePropertyOrientation::upMirrored},
    {Orientation::downMirrored, CGImagePropertyOrientation::downMirrored},
    {Orientation::leftMirrored, CGImagePropertyOrientation::leftMirrored},
    {Orientation::rightMirrored, CGImagePropertyOrientation::rightMirrored},
}};

// Used for both reading and writing, so that jpegData stores the orientation where orientationOf
// looks for it.
constexpr const char* kOrientationPath = "tiff:Orientation";

Orientation orientationOf(const std::optional<ImageMetadata>& metadata) {
  // The stored value is compared as decimal text, so "6" gives right. Missing metadata, a missing
  // value or unknown text matches no entry and ends as up.
  const auto text = metadata ? metadata->value(kOrientationPath) : std::nullopt;
  for (const auto& [ui, exif] : kOrientations) {
    if (text == std::to_string(static_cast<std::uint32_t>(exif))) return ui;
  }
  return Orientation::up;
}

}  // namespace

bool isQuarterTurn(Orientation orientation) {
  return orientation == Orientation::left || orientation == Orientation::right ||
         orientation == Orientation::leftMirrored || orientation == Orientation::rightMirrored;
}

CGImagePropertyOrientation cgImagePropertyOrientation(Orientation orientation) {
  for (const auto& [ui, exif] : kOrientations) {
    if (ui == orientation) return exif;
  }
  return CGImagePropertyOrientation::up;
}

Orientation uiImageOrientation(CGImagePropertyOrientation orientation) {
  for (const auto& [ui, exif] : kOrientations) {
    if (exif == orientation) return ui;
  }
  return Orientation::up;
}

// A null bitmap is allowed and makes an empty image. The scale is kept unchecked and size()
// divides by it, so it must not be zero.
UIImage::UIImage(std::shared_ptr<const CGImage> cgImage, double scale, Orientation orientation)
    : cgImage_(std::move(cgImage)), scale_(scale), orientation_(orientation) {}

std::optional<UIImage> UIImage::fromData(std::span<const std::uint8_t> bytes,
                                         std::size_t pixelLimit) {
  if (internal::hasJPEGSignature(bytes)) {
    // A JPEG that fails to decode ends here; it is not tried as PNG. The orientation is read only
    // once there is a bitmap to apply it to.
    auto bitmap = internal::decodeJPEG(bytes, pixelLimit).bitmap;
    if (!bitmap) return std::nullopt;
    return UIImage(std::move(bitmap), 1, orientationOf(internal::readExif(bytes)));
  }
  if (internal::hasPNGSignature(bytes)) {
    auto bitmap = internal::decodePNG(bytes, pixelLimit).bitmap;
    if (!bitmap) return std::nullopt;
    return UIImage(std::move(bitmap), 1, orientationOf(ImageMetadata::read(bytes)));
  }
  return std::nullopt;
}

Size UIImage::size() const {
  if (!cgImage_) return {};
  // For 40 x 30 pixels at scale 2 this gives 20 x 15, returned as 15 x 20 for a quarter turn.
  const double width = cgImage_->width() / scale_;
  const double height = cgImage_->height() / scale_;
  return isQuarterTurn(orientation_) ? Size{height, width} : Size{width, height};
}

std::optional<Data> UIImage::jpegData(double compressionQuality) const {
  if (!cgImage_) return std::nullopt;
  ImageMetadata metadata;
  // The pixels are written as stored, so a reader must apply this tag to show them as intended.
  // Metadata set through setMetadata is not passed on.
  if (orientation_ != Orientation::up) {
    metadata.setValue(
        kOrientationPath,
        std::to_string(static_cast<std::uint32_t>(cgImagePropertyOrientation(orientation_))));
  }
  return jpegRepresentation(*cgImage_, compressionQuality, metadata);
}

std::optional<Data> UIImage::pngData() const {
  if (!cgImage_) return std::nullopt;
  // Only the bitmap is handed over, so a turned image comes back from fromData with its stored
  // rows.
  return internal::encodePNG(*cgImage_);
}

}  // namespace platform
