#include "platform/ui/render/bitmap.h"

#include <cstring>
#include <string>

#include "platform/ui/render/internal/cairo_image.h"

namespace platform::ui {
namespace {

struct PNGBytes {
  std::span<const std::uint8_t> rest;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto& source = *static_cast<PNGBytes*>(closure);
  if (source.rest.size() < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, source.rest.data(), length);
  source.rest = source.rest.subspan(length);
  return CAIRO_STATUS_SUCCESS;
}

// Cairo decodes into whatever format suits the file (RGB24, or floating
// point for 16-bit images); every bitmap here is ARGB32.
std::shared_ptr<const Bitmap::Impl> adopt(cairo_surface_t* decoded) {
  if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(decoded);
    return nullptr;
  }
  if (cairo_image_surface_get_format(decoded) == CAIRO_FORMAT_ARGB32) {
    return std::make_shared<const Bitmap::Impl>(decoded);
  }
  cairo_surface_t* converted =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(decoded),
                                 cairo_image_surface_get_height(decoded));
  cairo_t* cr = cairo_create(converted);
  cairo_set_source_surface(cr, decoded, 0, 0);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(decoded);
  cairo_surface_flush(converted);
  return std::make_shared<const Bitmap::Impl>(converted);
}

}  // namespace

Bitmap::Bitmap(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

std::optional<Bitmap> Bitmap::readPNG(const std::filesystem::path& file) {
  const std::string path = file.string();
  if (auto impl = adopt(cairo_image_surface_create_from_png(path.c_str()))) {
    return Bitmap(std::move(impl));
  }
  return std::nullopt;
}

std::optional<Bitmap> Bitmap::decodePNG(std::span<const std::uint8_t> bytes) {
  PNGBytes source{bytes};
  if (auto impl = adopt(cairo_image_surface_create_from_png_stream(readBytes, &source))) {
    return Bitmap(std::move(impl));
  }
  return std::nullopt;
}

int Bitmap::pixelWidth() const {
  return cairo_image_surface_get_width(impl_->surface);
}

int Bitmap::pixelHeight() const {
  return cairo_image_surface_get_height(impl_->surface);
}

Pixel Bitmap::pixel(int x, int y) const {
  return internal::readPixel(impl_->surface, x, y);
}

namespace internal {

Pixel readPixel(cairo_surface_t* surface, int x, int y) {
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(surface) ||
      y >= cairo_image_surface_get_height(surface)) {
    return {};
  }
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  std::uint32_t argb = 0;
  std::memcpy(&argb, row + 4 * x, sizeof argb);
  const std::uint32_t alpha = argb >> 24;
  if (alpha == 0) return {};
  // Cairo keeps channels premultiplied by alpha; undo it, rounding.
  auto channel = [&](int shift) {
    const std::uint32_t premultiplied = (argb >> shift) & 0xFF;
    return static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
  };
  return {channel(16), channel(8), channel(0), static_cast<std::uint8_t>(alpha)};
}

}  // namespace internal
}  // namespace platform::ui
