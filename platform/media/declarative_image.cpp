/*
 * Hands an image's pixels to the declarative layer. An upright bitmap is passed on directly; any
 * other is first drawn upright on an ImageRenderer canvas, and an empty result at either stage
 * ends in nullopt.
 */
#include "platform/media/declarative_image.h"

#include <cstddef>
#include <span>

#include "platform/media/image_renderer.h"

namespace platform {

std::optional<ui::Bitmap> declarativeBitmap(const UIImage& image) {
  auto bitmap = image.cgImage();
  if (!bitmap) return std::nullopt;
  if (image.imageOrientation() != UIImage::Orientation::up) {
    // Turned pixel for pixel: a canvas of the shown size in pixels.
    const bool turned = isQuarterTurn(image.imageOrientation());
    // The canvas matches the turned bitmap pixel for pixel, so drawing only moves pixels and does
    // not resample them.
    const Size pixels{static_cast<double>(turned ? bitmap->height() : bitmap->width()),
                      static_cast<double>(turned ? bitmap->width() : bitmap->height())};
    ImageRenderer renderer(pixels, {.scale = 1, .opaque = bitmap->isOpaque()});
    renderer.draw(image);
    bitmap = renderer.image().cgImage();
    // A canvas with more pixels than UIImage::maximumPixelCount stays empty and yields no bitmap.
    if (!bitmap) return std::nullopt;
  }
  // Counts the last row without padding, since a crop's storage may end right there: 3 rows of 2
  // pixels at a stride of 16 span 2 * 16 + 8 = 40 bytes.
  const std::size_t rows = static_cast<std::size_t>(bitmap->height() - 1) * bitmap->bytesPerRow() +
                           static_cast<std::size_t>(bitmap->width()) * CGImage::bytesPerPixel;
  return ui::Bitmap::fromPixels(bitmap->width(), bitmap->height(), bitmap->bytesPerRow(),
                                std::span(bitmap->row(0).data(), rows),
                                ui::Bitmap::PixelOrder::argb);
}

std::optional<ui::Image> declarativeImage(const UIImage& image) {
  auto bitmap = declarativeBitmap(image);
  if (!bitmap) return std::nullopt;
  return ui::Image::bitmap(std::move(*bitmap), image.scale());
}

}  // namespace platform
