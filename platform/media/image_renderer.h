#pragma once
// A canvas to draw images and colours into, which then becomes an image.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/coding/data.h"
#include "platform/graphics/color.h"
#include "platform/media/geometry.h"
#include "platform/media/ui_image.h"

namespace platform {

struct ImageRendererFormat {
  double scale = 1;
  bool opaque = false;

  // The main screen's scale, not opaque.
  static ImageRendererFormat defaultFormat();
};

class ImageRenderer {
 public:
  // A canvas of the size in points at the format's scale (each side rounded
  // up to whole pixels), transparent, or black when opaque. A side or scale
  // that is not positive and finite, or more pixels than
  // UIImage::maximumPixelCount, gives a canvas without pixels.
  explicit ImageRenderer(Size size,
                         ImageRendererFormat format = ImageRendererFormat::defaultFormat());

  // Paints the colour over the whole canvas.
  void fill(const UIColor& color);
  // Draws the image as it is shown (its orientation applied) over the whole
  // canvas, scaled to it; an empty image draws nothing.
  void draw(const UIImage& image);

  // The canvas as an image of the format's scale, orientation up; an empty
  // image for a canvas without pixels.
  UIImage image() const;
  // The canvas as JPEG; nothing for a canvas without pixels.
  std::optional<Data> jpegData(double compressionQuality) const;

 private:
  int width_ = 0;
  int height_ = 0;
  ImageRendererFormat format_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace platform
