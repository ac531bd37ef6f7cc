/*
 * Draws colours and images onto a canvas of premultiplied ARGB pixels and hands out the result as
 * a UIImage or JPEG. The constructor fixes the canvas size; fill and draw then blend over what is
 * already there, so their order matters. An image is stretched to the whole canvas in its stored
 * orientation first, and turned while it is blended. A size that cannot be used leaves the pixel
 * vector empty, which the drawing methods and image() take as nothing to do.
 */
#include "platform/media/image_renderer.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/device/screen.h"
#include "platform/media/internal/jpeg_codec.h"

namespace platform {
namespace {

using Orientation = UIImage::Orientation;
constexpr std::size_t kBytesPerPixel = CGImage::bytesPerPixel;

// Whole pixels for a side in points; 0 when there are none.
int pixelsFor(double points, double scale) {
  const double pixels = points * scale;
  // The scale is tested on its own because a negative size times a negative scale would pass as
  // positive.
  if (!std::isfinite(pixels) || !(pixels > 0) || !(scale > 0)) return 0;
  // A hair below the next integer still rounds down: 1440 x 3 is 4320.
  const double whole = std::ceil(pixels - 1e-7);
  // The limit is checked while the value is still a double, before the cast to int.
  return whole < 1 || whole > static_cast<double>(UIImage::maximumPixelCount)
             ? 0
             : static_cast<int>(whole);
}

// Where canvas pixel (X, Y) reads the turned bitmap: x = ax X + bx Y + cx,
// y = ay X + by Y + cy, for a canvas of width W and height H.
struct Mapping {
  // Initialised by position below, so the order of the fields matters. Each orientation sets one
  // of ax and ay, and the other one of bx and by, to 1 or -1.
  int ax, ay, bx, by, cx, cy;
};

// W and H are the canvas's sides, not the bitmap's. With `right` on a 2 x 3 canvas the bitmap is 3
// x 2, and canvas pixel (0, 0) reads x = 0, y = W - 1 = 1, its bottom left corner.
Mapping mappingFor(Orientation orientation, int W, int H) {
  switch (orientation) {
    case Orientation::down:
      return {-1, 0, 0, -1, W - 1, H - 1};
    case Orientation::upMirrored:
      return {-1, 0, 0, 1, W - 1, 0};
    case Orientation::downMirrored:
      return {1, 0, 0, -1, 0, H - 1};
    case Orientation::right:
      return {0, -1, 1, 0, 0, W - 1};
    case Orientation::left:
      return {0, 1, -1, 0, H - 1, 0};
    case Orientation::leftMirrored:
      return {0, 1, 1, 0, 0, 0};
    case Orientation::rightMirrored:
      return {0, -1, -1, 0, H - 1, W - 1};
    default:
      return {1, 0, 0, 1, 0, 0};
  }
}

// Premultiplied source over destination.
void blend(const std::uint8_t* source, std::uint8_t* destination) {
  const unsigned alpha = source[0];
  if (alpha == 255) {
    destination[0] = 255;
    for (int c = 1; c < 4; ++c) destination[c] = source[c];
    return;
  }
  const unsigned rest = 255 - alpha;
  // Adding 127 rounds to the nearest value. Alpha 128 over 255 gives 128 + 127 = 255, so an opaque
  // canvas stays opaque whatever is blended onto it.
  destination[0] = static_cast<std::uint8_t>(alpha + (destination[0] * rest + 127) / 255);
  for (int c = 1; c < 4; ++c) {
    // Resampling may leave a colour a unit above its alpha.
    const unsigned colour = std::min<unsigned>(source[c], alpha);
    // With the colour capped at alpha, the sum is at most alpha + rest = 255 and the cast cannot
    // wrap.
    destination[c] = static_cast<std::uint8_t>(colour + (destination[c] * rest + 127) / 255);
  }
}

struct SwsFree {
  void operator()(SwsContext* context) const { sws_freeContext(context); }
};

// The bitmap resampled to width x height; empty when swscale refuses.
std::vector<std::uint8_t> resample(const CGImage& bitmap, int width, int height) {
  const std::unique_ptr<SwsContext, SwsFree> context(sws_getContext(
      bitmap.width(), bitmap.height(), AV_PIX_FMT_ARGB, width, height, AV_PIX_FMT_ARGB,
      SWS_BICUBIC | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP | SWS_ACCURATE_RND, nullptr, nullptr,
      nullptr));
  if (!context) return {};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * kBytesPerPixel);
  // Starting at row 0 with the bitmap's own stride lets a crop be resampled in place, without
  // copying it out first.
  const std::uint8_t* source[4] = {bitmap.row(0).data(), nullptr, nullptr, nullptr};
  const int sourceStride[4] = {static_cast<int>(bitmap.bytesPerRow()), 0, 0, 0};
  std::uint8_t* destination[4] = {pixels.data(), nullptr, nullptr, nullptr};
  const int destinationStride[4] = {static_cast<int>(width * kBytesPerPixel), 0, 0, 0};
  // swscale returns the number of rows it wrote; fewer than asked for counts as failure.
  if (sws_scale(context.get(), source, sourceStride, 0, bitmap.height(), destination,
                destinationStride) != height) {
    return {};
  }
  return pixels;
}

}  // namespace

ImageRendererFormat ImageRendererFormat::defaultFormat() {
  return {Screen::main()->scale(), false};
}

ImageRenderer::ImageRenderer(Size size, ImageRendererFormat format) : format_(format) {
  const int width = pixelsFor(size.width, format.scale);
  const int height = pixelsFor(size.height, format.scale);
  // The zero tests must come before the division, and dividing instead of multiplying avoids
  // overflow in the pixel count.
  if (width == 0 || height == 0 ||
      static_cast<std::size_t>(width) > UIImage::maximumPixelCount / height) {
    return;
  }
  width_ = width;
  height_ = height;
  // All zeros is transparent black; an opaque canvas then gets 255 in the first byte of each
  // pixel, its alpha.
  pixels_.assign(static_cast<std::size_t>(width) * height * kBytesPerPixel, 0);
  if (format.opaque) {
    for (std::size_t i = 0; i < pixels_.size(); i += kBytesPerPixel) pixels_[i] = 255;
  }
}

void ImageRenderer::fill(const UIColor& color) {
  auto channel = [](double value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
  };
  const double alpha = std::clamp(color.alpha, 0.0, 1.0);
  // Colours are multiplied by alpha here because blend expects premultiplied input: red 1 at alpha
  // 0.5 becomes the bytes 128, 128, 0, 0.
  const std::uint8_t pixel[4] = {channel(alpha), channel(color.red * alpha),
                                 channel(color.green * alpha), channel(color.blue * alpha)};
  for (std::size_t i = 0; i < pixels_.size(); i += kBytesPerPixel) blend(pixel, &pixels_[i]);
}

void ImageRenderer::draw(const UIImage& image) {
  const auto& bitmap = image.cgImage();
  if (!bitmap || pixels_.empty()) return;
  const Orientation orientation = image.imageOrientation();
  // Scaled while still turned as stored, then turned while blended.
  const int width = isQuarterTurn(orientation) ? height_ : width_;
  const int height = isQuarterTurn(orientation) ? width_ : height_;
  std::vector<std::uint8_t> scaled;
  const std::uint8_t* source = bitmap->row(0).data();
  std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(bitmap->bytesPerRow());
  if (bitmap->width() != width || bitmap->height() != height) {
    scaled = resample(*bitmap, width, height);
    // A failed resample leaves the canvas as it was.
    if (scaled.empty()) return;
    source = scaled.data();
    stride = static_cast<std::ptrdiff_t>(width * kBytesPerPixel);
  }
  const Mapping m = mappingFor(orientation, width_, height_);
  // The distance in source bytes for one canvas pixel to the right. For `right` it is -stride, so
  // a canvas row walks up a bitmap column. Signed types are needed for such backward steps.
  const std::ptrdiff_t step = m.ax * static_cast<std::ptrdiff_t>(kBytesPerPixel) + m.ay * stride;
  for (int Y = 0; Y < height_; ++Y) {
    const std::uint8_t* from = source +
                               (m.bx * Y + m.cx) * static_cast<std::ptrdiff_t>(kBytesPerPixel) +
                               (m.by * Y + m.cy) * stride;
    std::uint8_t* to = pixels_.data() + static_cast<std::size_t>(Y) * width_ * kBytesPerPixel;
    for (int X = 0; X < width_; ++X, from += step, to += kBytesPerPixel) blend(from, to);
  }
}

UIImage ImageRenderer::image() const {
  if (pixels_.empty()) return UIImage();
  // The pixels are copied, so later drawing does not change an image already handed out.
  return UIImage(CGImage::make(width_, height_, static_cast<std::size_t>(width_) * kBytesPerPixel,
                               pixels_, format_.opaque),
                 format_.scale);
}

std::optional<Data> ImageRenderer::jpegData(double compressionQuality) const {
  return image().jpegData(compressionQuality);
}

}  // namespace platform
