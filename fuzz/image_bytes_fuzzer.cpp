// Image bytes from outside: captured photos, downloaded mock photos, files a
// module hands over. Decoding gives no image or an image within the pixel
// limit that draws and encodes again to the same shape; reading metadata
// gives none or properties that write back into a photo that decodes.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fuzz_support.h"
#include "platform/media/image_destination.h"
#include "platform/media/image_metadata.h"
#include "platform/media/image_renderer.h"
#include "platform/media/ui_image.h"

namespace {

// Small enough that a header claiming a huge picture costs little.
constexpr std::size_t kPixelLimit = 1 << 22;

void checkImage(std::span<const std::uint8_t> bytes) {
  const auto image = platform::UIImage::fromData(bytes, kPixelLimit);
  if (!image) return;
  const auto& bitmap = image->cgImage();
  fuzz::require(bitmap != nullptr, "a decoded image has a bitmap");
  fuzz::require(
      bitmap->width() > 0 && bitmap->height() > 0 &&
          static_cast<std::size_t>(bitmap->width()) * static_cast<std::size_t>(bitmap->height()) <=
              kPixelLimit,
      "a decoded bitmap is within the pixel limit");
  const auto orientation = static_cast<int>(image->imageOrientation());
  fuzz::require(orientation >= 0 && orientation <= 7, "the orientation is one of the eight");

  platform::ImageRenderer renderer({8, 8}, {1, true});
  renderer.draw(*image);
  fuzz::require(renderer.image().cgImage() != nullptr, "a decoded image draws");

  const auto jpeg = image->jpegData(0.5);
  fuzz::require(jpeg.has_value(), "a decoded image encodes");
  const auto again = platform::UIImage::fromData(jpeg->bytes, kPixelLimit);
  fuzz::require(again && again->size() == image->size() &&
                    again->imageOrientation() == image->imageOrientation(),
                "the encoding decodes to the same shape and orientation");
}

void checkMetadata(std::span<const std::uint8_t> bytes) {
  const auto metadata = platform::ImageMetadata::read(bytes);
  if (!metadata) return;
  static const auto pixel = platform::CGImage::make(1, 1, 4, {255, 1, 2, 3}, true);
  const auto written = platform::jpegRepresentation(*pixel, 0.5, *metadata);
  if (!written) return;  // too much to fit a segment
  fuzz::require(platform::UIImage::fromData(written->bytes).has_value(),
                "a photo with the metadata written back decodes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  checkImage(bytes);
  checkMetadata(bytes);
  return 0;
}
