/*
 * Builds the EXIF block before encoding, so metadata that cannot be written fails the whole call
 * and no JPEG is made without it.
 */
#include "platform/media/image_destination.h"

#include "platform/media/internal/exif_block.h"
#include "platform/media/internal/jpeg_codec.h"

namespace platform {

std::optional<Data> jpegRepresentation(const CGImage& image, double compressionQuality,
                                       const ImageMetadata& metadata) {
  const auto exif = internal::writeExif(metadata);
  if (!exif) return std::nullopt;
  return internal::encodeJPEG(image, compressionQuality, *exif);
}

}  // namespace platform
