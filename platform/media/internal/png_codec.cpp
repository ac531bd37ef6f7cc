/*
 * Decodes PNG bytes into premultiplied ARGB bitmaps, encodes such bitmaps back to PNG with
 * straight alpha, and finds a PNG's Exif bytes by walking its chunks. Decoding lets libpng parse
 * the header, weighs the claimed size against the pixel limit and the input's length, and only
 * then takes memory and reads the rows. Encoding undoes the premultiplying in a packed buffer,
 * then calls libpng twice: for the size, then for the bytes.
 */
#include "platform/media/internal/png_codec.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace platform::internal {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Owns what libpng allocates behind the image, so every early return frees it. A copy would free
// the same memory twice.
struct PNGImage {
  PNGImage() {
    // libpng wants the structure zeroed and its version set before use; zeroed, it is also fit to
    // be freed when no read or write began.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
  }
  ~PNGImage() { png_image_free(&image); }
  PNGImage(const PNGImage&) = delete;
  PNGImage& operator=(const PNGImage&) = delete;
  png_image image;
};

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
  // Widened before the shift: a byte of 0x80 or more, promoted to int, would reach the sign bit at
  // 24.
  return (static_cast<std::uint32_t>(bytes[0]) << 24) |
         (static_cast<std::uint32_t>(bytes[1]) << 16) |
         (static_cast<std::uint32_t>(bytes[2]) << 8) | bytes[3];
}

// Deflate codes at best 258 repeated bytes in two bits.
constexpr std::size_t kDeflateBestRatio = 1032;

// The bytes of the rows the header claims, each with its filter byte, before
// deflate (interlacing only adds filter bytes); read from IHDR, which libpng
// has checked is first and valid.
std::size_t filteredSize(std::span<const std::uint8_t> bytes, std::size_t width,
                         std::size_t height) {
  // Signature 8, chunk length 4, type 4, width 4, height 4: the bit depth is at 24, the colour
  // type at 25.
  const std::size_t bitDepth = bytes[24];
  std::size_t channels = 1;  // greyscale or palette
  switch (bytes[25]) {
    case 2:
      channels = 3;
      break;
    case 4:
      channels = 2;
      break;
    case 6:
      channels = 4;
      break;
    default:
      break;
  }
  // Rows are padded to whole bytes: 10 greyscale pixels at 1 bit take 2 bytes, 3 with the filter
  // byte.
  const std::size_t rowBytes = (width * channels * bitDepth + 7) / 8;
  return height * (1 + rowBytes);
}

}  // namespace

bool hasPNGSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kSignature.size() &&
         std::memcmp(bytes.data(), kSignature.data(), kSignature.size()) == 0;
}

Decoding decodePNG(std::span<const std::uint8_t> bytes, std::size_t pixelLimit) {
  using Outcome = Decoding::Outcome;
  if (!hasPNGSignature(bytes)) return {Outcome::unreadable};
  PNGImage png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) {
    return {Outcome::unreadable};
  }
  const std::size_t width = png.image.width;
  const std::size_t height = png.image.height;
  if (width == 0 || height == 0) return {Outcome::unreadable};
  // Divided, as width times height could overflow. With a limit of 100 and height 30, widths up to
  // 3 pass.
  if (width > pixelLimit / height) return {Outcome::tooManyPixels};
  // 1000 x 1000 in 8-bit RGBA claims 4,001,000 bytes, so fewer than 3876 bytes of input are
  // refused.
  if (filteredSize(bytes, width, height) / kDeflateBestRatio > bytes.size()) {
    return {Outcome::moreThanTheDataHolds};
  }
  // Set after the header is read, which fills in the file's own format; libpng then converts
  // palette, grey and 16-bit images to four 8-bit channels, alpha first.
  png.image.format = PNG_FORMAT_ARGB;
  const std::size_t bytesPerRow = width * CGImage::bytesPerPixel;
  std::vector<std::uint8_t> pixels(bytesPerRow * height);
  if (!png_image_finish_read(&png.image, nullptr, pixels.data(),
                             static_cast<png_int_32>(bytesPerRow), nullptr)) {
    return {Outcome::failed};
  }
  // Our bitmaps keep their colours premultiplied.
  bool opaque = true;
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    const unsigned alpha = pixels[i];
    if (alpha == 255) continue;
    opaque = false;
    for (std::size_t c = 1; c < 4; ++c) {
      // Adding 127 rounds to nearest: 200 at alpha 128 becomes 100.
      pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * alpha + 127) / 255);
    }
  }
  return {Outcome::decoded, CGImage::make(static_cast<int>(width), static_cast<int>(height),
                                          bytesPerRow, std::move(pixels), opaque)};
}

std::optional<std::span<const std::uint8_t>> pngExifChunk(std::span<const std::uint8_t> bytes) {
  if (!hasPNGSignature(bytes)) return std::nullopt;
  std::size_t position = kSignature.size();
  // Each chunk: length, type, data, checksum.
  while (bytes.size() - position >= 12) {
    const std::uint32_t length = bigEndian32(bytes.data() + position);
    // Compared with what is left rather than added to the position, so a huge length cannot
    // overflow, and the position never passes the end, where the loop's subtraction would wrap.
    if (length > bytes.size() - position - 12) return std::nullopt;
    const std::span<const std::uint8_t> type = bytes.subspan(position + 4, 4);
    // A view into the caller's bytes, valid only as long as they are; the chunk's checksum is not
    // compared.
    if (std::memcmp(type.data(), "eXIf", 4) == 0) return bytes.subspan(position + 8, length);
    if (std::memcmp(type.data(), "IDAT", 4) == 0 || std::memcmp(type.data(), "IEND", 4) == 0) {
      return std::nullopt;
    }
    position += 12 + static_cast<std::size_t>(length);
  }
  return std::nullopt;
}

std::optional<Data> encodePNG(const CGImage& image) {
  PNGImage png;
  png.image.width = static_cast<png_uint_32>(image.width());
  png.image.height = static_cast<png_uint_32>(image.height());
  png.image.format = image.isOpaque() ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  const std::size_t channels = image.isOpaque() ? 3 : 4;
  const std::size_t bytesPerRow = static_cast<std::size_t>(image.width()) * channels;
  std::vector<std::uint8_t> pixels(bytesPerRow * static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto row = image.row(y);
    std::uint8_t* out = pixels.data() + static_cast<std::size_t>(y) * bytesPerRow;
    for (std::size_t x = 0; x < row.size(); x += 4, out += channels) {
      // PNG keeps its colours apart from alpha.
      const unsigned alpha = row[x];
      for (std::size_t c = 0; c < 3; ++c) {
        const unsigned value = row[x + 1 + c];
        // Rounds to nearest, so 100 at alpha 128 gives 199. The cap holds a colour greater than
        // its alpha to 255, and alpha 0 must not reach the division.
        out[c] = static_cast<std::uint8_t>(
            alpha == 0 ? 0 : std::min(255U, (value * 255 + alpha / 2) / alpha));
      }
      if (channels == 4) out[3] = static_cast<std::uint8_t>(alpha);
    }
  }
  png_alloc_size_t size = 0;
  // Without a buffer, libpng only reports the size needed.
  if (!png_image_write_to_memory(&png.image, nullptr, &size, 0, pixels.data(),
                                 static_cast<png_int_32>(bytesPerRow), nullptr)) {
    return std::nullopt;
  }
  Data data;
  data.bytes.resize(size);
  if (!png_image_write_to_memory(&png.image, data.bytes.data(), &size, 0, pixels.data(),
                                 static_cast<png_int_32>(bytesPerRow), nullptr)) {
    return std::nullopt;
  }
  // The second call leaves in `size` the bytes it wrote.
  data.bytes.resize(size);
  return data;
}

}  // namespace platform::internal
