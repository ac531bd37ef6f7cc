/*
 * Turns PNG data or raw 4-byte pixels into Cairo image surfaces and reads single pixels back. The
 * PNG readers pass Cairo's result through adopt(), and the two raw-pixel factories first check
 * their geometry with holdsRows(). Each factory reports failure as nullopt and otherwise hands its
 * surface to an Impl, which copies of the Bitmap share and which destroys the surface. Surfaces
 * are ARGB32 with premultiplied colours, except those over shared pixels, which are RGB24, so the
 * format alone tells the two apart later.
 */
#include "platform/ui/render/bitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>

#include "platform/ui/render/internal/cairo_image.h"

namespace platform::ui {
namespace {

// The unread part of the input. Cairo asks for the file in pieces, so this position has to survive
// from one readBytes() call to the next.
struct PNGBytes {
  std::span<const std::uint8_t> rest;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto& source = *static_cast<PNGBytes*>(closure);
  // A truncated file ends here: the error makes Cairo return a surface in an error state, which
  // adopt() turns into nullptr. A partial copy is not attempted.
  if (source.rest.size() < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, source.rest.data(), length);
  source.rest = source.rest.subspan(length);
  return CAIRO_STATUS_SUCCESS;
}

// Cairo decodes into whatever format suits the file (RGB24, or floating
// point for 16-bit images); every bitmap here is ARGB32.
std::shared_ptr<const Bitmap::Impl> adopt(cairo_surface_t* decoded) {
  // Cairo reports failure through a surface in an error state, not a null pointer, and that
  // surface still has to be destroyed. This function owns `decoded` on every path: it destroys it
  // or hands it to an Impl.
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
  // The source operator replaces the target's pixels, alpha included, instead of blending over
  // them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(decoded);
  // Pixels are later read straight from memory, so pending drawing must be finished before the
  // surface is shared as const.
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

namespace {

// Whether rows of `width` 4-byte pixels, `bytesPerRow` apart, fit in `size`
// bytes.
bool holdsRows(int width, int height, std::size_t bytesPerRow, std::size_t size) {
  constexpr int kLargestSide = 32767;
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return false;
  const auto rowLength = static_cast<std::size_t>(width) * 4;
  // From here bytesPerRow is at least 4, so the division below cannot be by zero. With width 2,
  // height 3 and rows 12 bytes apart, a row needs 8 bytes and the whole 8 + 2 * 12 = 32: 32 bytes
  // give (32 - 8) / 12 = 2 and pass, 31 give 1 and fail.
  if (bytesPerRow < rowLength) return false;
  // Overflow-safe: the last row needs only its pixels.
  return size >= rowLength &&
         (size - rowLength) / bytesPerRow >= static_cast<std::size_t>(height - 1);
}

}  // namespace

std::optional<Bitmap> Bitmap::sharingOpaquePixels(int width, int height, std::size_t bytesPerRow,
                                                  std::span<const std::uint8_t> bytes,
                                                  std::shared_ptr<const void> owner) {
  // Cairo wants a stride that is a multiple of 4 and takes it as an int, so both are checked
  // before the cast below. fromPixels() needs neither check, since it copies into a surface with
  // Cairo's own stride.
  if (!holdsRows(width, height, bytesPerRow, bytes.size()) || bytesPerRow % 4 != 0 ||
      bytesPerRow > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    return std::nullopt;
  // Cairo's RGB24 is a native-endian word with an unused top byte: blue,
  // green, red, unused in memory on a little-endian machine. Cairo only
  // reads a surface it is given as a source.
  static_assert(std::endian::native == std::endian::little);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      const_cast<unsigned char*>(bytes.data()), CAIRO_FORMAT_RGB24, width, height,
      static_cast<int>(bytesPerRow));
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  // The owner moves into the Impl beside the surface that points into its bytes. The Impl's
  // destructor body destroys the surface before the owner member is released.
  return Bitmap(std::make_shared<const Impl>(surface, std::move(owner)));
}

std::optional<Bitmap> Bitmap::fromPixels(int width, int height, std::size_t bytesPerRow,
                                         std::span<const std::uint8_t> bytes, PixelOrder order) {
  if (!holdsRows(width, height, bytesPerRow, bytes.size())) return std::nullopt;
  const auto rowLength = static_cast<std::size_t>(width) * 4;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return std::nullopt;
  }
  // Cairo requires a flush before its pixels are written directly, and cairo_surface_mark_dirty()
  // afterwards.
  cairo_surface_flush(surface);
  unsigned char* target = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // Cairo keeps a pixel as one native-endian word, alpha in the top byte:
  // BGRA in memory on a little-endian machine, copied row by row, then only
  // translucent pixels are looked at.
  const bool sameLayout = order == PixelOrder::bgra && std::endian::native == std::endian::little;
  // Offsets of alpha, red, green and blue within a source pixel, used when the word is put
  // together by value.
  const int a = order == PixelOrder::bgra ? 3 : 0;
  const int r = order == PixelOrder::bgra ? 2 : 1;
  const int g = order == PixelOrder::bgra ? 1 : 2;
  const int b = order == PixelOrder::bgra ? 0 : 3;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* source = bytes.data() + static_cast<std::size_t>(y) * bytesPerRow;
    auto* row = target + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    if (sameLayout) {
      std::memcpy(row, source, rowLength);
      for (int x = 0; x < width; ++x) {
        std::uint8_t* pixel = row + 4 * static_cast<std::size_t>(x);
        // An opaque pixel cannot have a channel above its alpha. Others are capped, because
        // readPixel() divides by alpha: 200 over alpha 100 would come out as 510, which does not
        // fit in a byte.
        if (pixel[3] == 0xFF) continue;
        for (int channel = 0; channel < 3; ++channel)
          pixel[channel] = std::min(pixel[channel], pixel[3]);
      }
      continue;
    }
    for (int x = 0; x < width; ++x, source += 4) {
      const std::uint32_t alpha = source[a];
      auto channel = [&](int at) { return std::min<std::uint32_t>(source[at], alpha); };
      // Source bytes 80 FF 10 20 in argb order have red capped at 80 and give the word 0x80801020.
      // Building it by value leaves the byte order in memory to the machine.
      const std::uint32_t word = alpha << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
      std::memcpy(row + 4 * static_cast<std::size_t>(x), &word, sizeof word);
    }
  }
  cairo_surface_mark_dirty(surface);
  return Bitmap(std::make_shared<const Impl>(surface));
}

int Bitmap::pixelWidth() const {
  return cairo_image_surface_get_width(impl_->surface);
}

int Bitmap::pixelHeight() const {
  return cairo_image_surface_get_height(impl_->surface);
}

bool Bitmap::isOpaque() const {
  // The format decides, not the pixels: a PNG without transparency was converted to ARGB32 by
  // adopt() and so answers false.
  return cairo_image_surface_get_format(impl_->surface) == CAIRO_FORMAT_RGB24;
}

PixelRows Bitmap::pixelRows() const {
  return {cairo_image_surface_get_data(impl_->surface),
          cairo_image_surface_get_stride(impl_->surface)};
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
  // The top byte of RGB24 is undefined, so it is overwritten with full alpha before it is used as
  // the divisor.
  if (cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24) argb |= 0xFF000000u;
  const std::uint32_t alpha = argb >> 24;
  // Nothing can be recovered from a fully transparent pixel, and the division below would be by
  // zero.
  if (alpha == 0) return {};
  // Cairo keeps channels premultiplied by alpha; undo it, rounding.
  auto channel = [&](int shift) {
    const std::uint32_t premultiplied = (argb >> shift) & 0xFF;
    // Adding half the divisor rounds to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    return static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha);
  };
  return {channel(16), channel(8), channel(0), static_cast<std::uint8_t>(alpha)};
}

}  // namespace internal
}  // namespace platform::ui
