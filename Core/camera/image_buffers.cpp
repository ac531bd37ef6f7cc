/*
 * Converts images into pixel buffers and float planes for analysis, and crops or mirrors them. The
 * analysis steps hand their work to the platform's vImage calls and add the constants and size
 * checks. A step that cannot give a result returns an empty value, so a caller has to test each
 * one before passing it to the next.
 */
#include "Core/camera/image_buffers.h"

#include <cmath>
#include <cstring>

#include "platform/media/image_renderer.h"
#include "platform/media/vimage_operations.h"

namespace core {
namespace {

using platform::UIImage;
using Orientation = UIImage::Orientation;

// BT.709 luma in units of 1/4096, alpha first.
constexpr std::array<std::int16_t, 4> kLumaWeights{0, 870, 2929, 295};
// The weights add up to 4094, so a pixel with all three colours at 255 comes to about 254.9 before
// it becomes an 8-bit value.
constexpr std::int32_t kLumaDivisor = 4096;

// The entries sum to 0, so an area of one level gives 0 and only changes in level show.
constexpr std::array<float, 9> kLaplacian{0, 1, 0, 1, -4, 1, 0, 1, 0};

// A whole number of pixels for a side, at least one.
std::optional<std::size_t> wholePixels(double side) {
  // The range is checked before the cast, because converting a double that does not fit the
  // integer type is undefined.
  if (!std::isfinite(side) || side < 1 || side > static_cast<double>(UIImage::maximumPixelCount)) {
    return std::nullopt;
  }
  // Cuts rather than rounds: 99.9 becomes 99.
  return static_cast<std::size_t>(side);
}

Orientation mirrored(Orientation orientation) {
  switch (orientation) {
    case Orientation::up:
      return Orientation::upMirrored;
    case Orientation::down:
      return Orientation::downMirrored;
    case Orientation::left:
      return Orientation::rightMirrored;
    case Orientation::right:
      return Orientation::leftMirrored;
    case Orientation::upMirrored:
      return Orientation::up;
    case Orientation::downMirrored:
      return Orientation::down;
    case Orientation::leftMirrored:
      return Orientation::left;
    case Orientation::rightMirrored:
      return Orientation::right;
  }
  return orientation;
}

}  // namespace

std::shared_ptr<platform::PixelBuffer> buffer(const UIImage& image) {
  const auto width = wholePixels(image.size().width);
  const auto height = wholePixels(image.size().height);
  // Dividing the limit avoids the overflow that multiplying the sides could cause; the height is
  // at least 1 here, so the division is defined.
  if (!width || !height || *width > UIImage::maximumPixelCount / *height) return nullptr;
  // At scale 1 a point is one pixel, which makes the bitmap match the whole sides worked out
  // above.
  platform::ImageRenderer renderer({static_cast<double>(*width), static_cast<double>(*height)},
                                   {1, true});
  renderer.draw(image);
  const auto drawn = renderer.image().cgImage();
  if (!drawn) return nullptr;
  auto result = std::make_shared<platform::PixelBuffer>(drawn->width(), drawn->height(),
                                                        platform::kPixelFormat32ARGB);
  // Rows are copied one at a time because each side locates its own rows. The bytes are taken as
  // they lie, so the drawn bitmap must share the buffer's channel order.
  for (int y = 0; y < drawn->height(); ++y) {
    const auto row = drawn->row(y);
    std::memcpy(result->row(y), row.data(), row.size());
  }
  return result;
}

std::optional<platform::vImage_Buffer> vImageBuffer(const UIImage& image) {
  if (!image.cgImage()) return std::nullopt;
  return platform::vImageBufferFromCGImage(*image.cgImage());
}

std::optional<platform::vImage_Buffer> luminance(const platform::vImage_Buffer& buffer) {
  return platform::matrixMultiplyARGB8888ToPlanar8(buffer, kLumaWeights, kLumaDivisor, 0);
}

std::optional<platform::vImage_Buffer> planar8toPlanarF(const platform::vImage_Buffer& buffer) {
  // The two numbers are the values that 255 and 0 map to, which keeps the scale at 0 to 255
  // instead of 0 to 1.
  return platform::convertPlanar8ToPlanarF(buffer, 255.0f, 0.0f);
}

std::optional<platform::vImage_Buffer> scale(const platform::vImage_Buffer& buffer,
                                             platform::Size size) {
  const auto width = wholePixels(size.width);
  const auto height = wholePixels(size.height);
  if (!width || !height) return std::nullopt;
  return platform::scalePlanarF(buffer, *width, *height);
}

std::optional<platform::vImage_Buffer> laplacian(const platform::vImage_Buffer& buffer) {
  return platform::convolvePlanarFEdgeExtend(buffer, kLaplacian, 3, 3);
}

std::optional<UIImage> crop(const UIImage& image, platform::Rect rect) {
  // Written as a negated test so that a side that is not a number is turned away too.
  if (!(std::abs(rect.size.width) > 0) || !(std::abs(rect.size.height) > 0)) return std::nullopt;
  if (!image.cgImage()) return std::nullopt;
  auto cut = image.cgImage()->cropping(rect);
  if (!cut) return std::nullopt;
  // Scale 1 makes the result's size in points equal its pixel count, whatever the scale of the
  // source.
  return UIImage(std::move(cut), 1, image.imageOrientation());
}

UIImage mirroredHorizontally(const UIImage& image) {
  if (!image.cgImage()) return image;
  return UIImage(image.cgImage(), image.scale(), mirrored(image.imageOrientation()));
}

}  // namespace core
