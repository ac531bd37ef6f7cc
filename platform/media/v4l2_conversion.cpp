/*
 * Turns one captured frame into a newly allocated BGRA picture, by integer arithmetic for YUYV and
 * through TurboJPEG for Motion JPEG. Both paths check the frame against the expected size before
 * allocating, and hand back null instead of a picture when it does not fit.
 */
#include "platform/media/v4l2_conversion.h"

#include <turbojpeg.h>

#include <algorithm>

namespace platform {

namespace {

std::uint8_t clamp(int value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

// BT.601 with 16-235 luma and 16-240 chroma, in 8.8 fixed point.
void yuvToBGRA(int y, int u, int v, std::uint8_t* out) {
  // 298/256 stretches the 219 luma steps to 255, and 128 is half of 256, so the shift by 8 rounds
  // to nearest. With neutral chroma, y = 16 gives 128 >> 8 = 0 and y = 235 gives 65390 >> 8 = 255;
  // a luma of 255 would reach 278, hence the clamp.
  const int c = 298 * (y - 16) + 128;
  const int d = u - 128;
  const int e = v - 128;
  out[0] = clamp((c + 516 * d) >> 8);
  out[1] = clamp((c - 100 * d - 208 * e) >> 8);
  out[2] = clamp((c + 409 * e) >> 8);
  out[3] = 0xff;
}

}  // namespace

std::shared_ptr<PixelBuffer> convertYUYVToBGRA(const std::uint8_t* data, std::size_t size,
                                               int width, int height, std::size_t bytesPerLine) {
  if (!data || width <= 0 || height <= 0 || width % 2 != 0) return nullptr;
  const auto rowBytes = static_cast<std::size_t>(width) * 2;
  if (bytesPerLine < rowBytes) return nullptr;
  // The last row need not carry its padding: 640 by 480 with 1344 bytes per line needs 1344 * 479
  // + 1280 = 645056 bytes.
  if (size < bytesPerLine * static_cast<std::size_t>(height - 1) + rowBytes) return nullptr;
  auto picture = std::make_shared<PixelBuffer>(width, height);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* in = data + static_cast<std::size_t>(row) * bytesPerLine;
    std::uint8_t* out = picture->row(row);
    // Four bytes hold two lumas and the one U and V they share, so an odd width would make the
    // last step write a pixel past the row.
    for (int x = 0; x < width; x += 2, in += 4, out += 8) {
      yuvToBGRA(in[0], in[1], in[3], out);
      yuvToBGRA(in[2], in[1], in[3], out + 4);
    }
  }
  return picture;
}

std::shared_ptr<PixelBuffer> convertMJPEGToBGRA(const std::uint8_t* data, std::size_t size,
                                                int expectedWidth, int expectedHeight) {
  if (!data || size < 4 || expectedWidth <= 0 || expectedHeight <= 0) return nullptr;
  tjhandle decoder = tjInitDecompress();
  if (!decoder) return nullptr;
  std::shared_ptr<PixelBuffer> picture;
  int width = 0;
  int height = 0;
  int subsampling = 0;
  int colourspace = 0;
  auto* bytes = const_cast<unsigned char*>(data);
  const auto length = static_cast<unsigned long>(size);
  // The header is read first so that a frame claiming another size is
  // refused before anything is allocated for it.
  if (tjDecompressHeader3(decoder, bytes, length, &width, &height, &subsampling, &colourspace) ==
          0 &&
      width == expectedWidth && height == expectedHeight) {
    picture = std::make_shared<PixelBuffer>(width, height);
    // A nonzero result may be a mere warning, as for a frame cut short; the picture is then kept,
    // and only a fatal error drops it.
    if (tjDecompress2(decoder, bytes, length, picture->baseAddress(), width,
                      static_cast<int>(picture->bytesPerRow()), height, TJPF_BGRA, 0) != 0 &&
        tjGetErrorCode(decoder) == TJERR_FATAL) {
      picture = nullptr;
    }
  }
  tjDestroy(decoder);
  return picture;
}

}  // namespace platform
