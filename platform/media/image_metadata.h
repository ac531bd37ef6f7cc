#pragma once
// An image's metadata: its EXIF properties by path, "tiff:" for those of the
// image's main directory and "exif:" for the EXIF and GPS ones
// ("tiff:Orientation", "exif:UserComment"), each as text: whole numbers in
// decimal, text as it stands, the user comment without its character-code
// header, other values as libexif writes them out.

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/media/image_orientation.h"

namespace platform {

class ImageMetadata {
 public:
  ImageMetadata() = default;

  // The metadata of the first image in the bytes (a JPEG's EXIF segment, a
  // PNG's eXIf chunk); nothing when the bytes are no JPEG or PNG image, or
  // the image carries no EXIF.
  static std::optional<ImageMetadata> read(std::span<const std::uint8_t> bytes);

  std::optional<std::string> value(std::string_view path) const;
  void setValue(std::string path, std::string value);
  const std::map<std::string, std::string, std::less<>>& values() const { return values_; }

  bool operator==(const ImageMetadata&) const = default;

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

// The EXIF orientation of an image's pixels (the TIFF orientation tag).
using CGImagePropertyOrientation = ImagePropertyOrientation;

}  // namespace platform
