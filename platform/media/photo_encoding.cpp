/*
 * Builds the photo from two parts that meet in the final call: an EXIF block written from the
 * metadata, and the picture repacked as a bitmap without row padding. If either part fails there
 * is no photo at all, rather than one lacking its metadata.
 */
#include "platform/media/photo_encoding.h"

#include <cstring>
#include <ctime>
#include <vector>

#include "platform/media/cg_image.h"
#include "platform/media/internal/exif_block.h"
#include "platform/media/internal/jpeg_codec.h"

namespace platform {

namespace {

std::string exifNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Ten characters of date, a space and eight of time make 19; the terminating null fills the
  // buffer exactly.
  char text[20];
  std::strftime(text, sizeof text, "%Y:%m:%d %H:%M:%S", &local);
  return text;
}

// Bitmaps keep alpha, red, green, blue; camera frames blue, green, red, alpha.
std::shared_ptr<const CGImage> bitmap(const PixelBuffer& picture) {
  const auto width = static_cast<std::size_t>(picture.width());
  std::vector<std::uint8_t> pixels(width * 4 * static_cast<std::size_t>(picture.height()));
  for (int y = 0; y < picture.height(); ++y) {
    const std::uint8_t* in = picture.row(y);
    // Output rows are packed while source rows may be padded, so each row is located afresh: at
    // width 5 a row takes 20 bytes here but 32 in the picture.
    std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * width * 4;
    if (picture.pixelFormat() == kPixelFormat32ARGB) {
      std::memcpy(out, in, width * 4);
      continue;
    }
    for (std::size_t x = 0; x < width; ++x, in += 4, out += 4) {
      // The source's alpha is dropped and every pixel made opaque: the bytes 10, 20, 30, 128
      // become 255, 30, 20, 10.
      out[0] = 0xff;
      out[1] = in[2];
      out[2] = in[1];
      out[3] = in[0];
    }
  }
  return CGImage::make(picture.width(), picture.height(), width * 4, std::move(pixels), true);
}

}  // namespace

std::optional<Data> encodePhotoJPEG(const PixelBuffer& picture, const PhotoMetadata& metadata,
                                    double quality) {
  ImageMetadata exif;
  exif.setValue("tiff:Orientation", std::to_string(static_cast<int>(metadata.orientation)));
  exif.setValue("exif:PixelXDimension", std::to_string(picture.width()));
  exif.setValue("exif:PixelYDimension", std::to_string(picture.height()));
  exif.setValue("exif:DateTimeOriginal",
                metadata.dateTimeOriginal.empty() ? exifNow() : metadata.dateTimeOriginal);
  const auto block = internal::writeExif(exif);
  const auto image = bitmap(picture);
  if (!block || !image) return std::nullopt;
  return internal::encodeJPEG(*image, quality, *block);
}

}  // namespace platform
