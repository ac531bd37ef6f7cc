#include "platform/media/internal/jpeg_codec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::internal {
namespace {

struct TurboJPEGHandle {
  explicit TurboJPEGHandle(tjhandle handle) : handle(handle) {}
  ~TurboJPEGHandle() {
    if (handle != nullptr) tjDestroy(handle);
  }
  TurboJPEGHandle(const TurboJPEGHandle&) = delete;
  TurboJPEGHandle& operator=(const TurboJPEGHandle&) = delete;
  tjhandle handle;
};

struct TurboJPEGBuffer {
  ~TurboJPEGBuffer() { tjFree(bytes); }
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
};

int turboQuality(double quality) {
  if (!(quality >= 0)) quality = 0;
  return static_cast<int>(std::clamp(std::lround(std::min(quality, 1.0) * 100), 1L, 100L));
}

// Where the APP1 segment goes: after the JFIF APP0 segment the encoder
// writes right after the start of image.
std::size_t exifPosition(const unsigned char* jpeg, unsigned long size) {
  if (size >= 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
    const std::size_t end = 4 + ((static_cast<std::size_t>(jpeg[4]) << 8) | jpeg[5]);
    if (end <= size) return end;
  }
  return 2;
}

}  // namespace

bool hasJPEGSignature(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<PixelSize> readJPEGHeader(std::span<const std::uint8_t> bytes) {
  if (!hasJPEGSignature(bytes)) return std::nullopt;
  TurboJPEGHandle decoder(tjInitDecompress());
  if (decoder.handle == nullptr) return std::nullopt;
  PixelSize size;
  int subsampling = 0;
  int colorspace = 0;
  if (tjDecompressHeader3(decoder.handle, bytes.data(), bytes.size(), &size.width, &size.height,
                          &subsampling, &colorspace) != 0 ||
      size.width <= 0 || size.height <= 0) {
    return std::nullopt;
  }
  return size;
}

std::shared_ptr<const CGImage> decodeJPEG(std::span<const std::uint8_t> bytes,
                                          std::size_t pixelLimit) {
  const auto size = readJPEGHeader(bytes);
  if (!size ||
      static_cast<std::size_t>(size->width) > pixelLimit / static_cast<std::size_t>(size->height)) {
    return nullptr;
  }
  TurboJPEGHandle decoder(tjInitDecompress());
  if (decoder.handle == nullptr) return nullptr;
  const std::size_t bytesPerRow = static_cast<std::size_t>(size->width) * CGImage::bytesPerPixel;
  std::vector<std::uint8_t> pixels(bytesPerRow * static_cast<std::size_t>(size->height));
  // A warning (data cut short, a corrupt segment) stops the decoder too, and
  // so does a progressive image of absurdly many scans.
  if (tjDecompress2(decoder.handle, bytes.data(), bytes.size(), pixels.data(), size->width,
                    static_cast<int>(bytesPerRow), size->height, TJPF_ARGB,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    return nullptr;
  }
  return CGImage::make(size->width, size->height, bytesPerRow, std::move(pixels), true);
}

std::optional<Data> encodeJPEG(const CGImage& image, double quality,
                               std::span<const std::uint8_t> exifBlock) {
  TurboJPEGHandle encoder(tjInitCompress());
  if (encoder.handle == nullptr) return std::nullopt;
  TurboJPEGBuffer jpeg;
  if (tjCompress2(encoder.handle, image.row(0).data(), image.width(),
                  static_cast<int>(image.bytesPerRow()), image.height(), TJPF_ARGB, &jpeg.bytes,
                  &jpeg.size, TJSAMP_420, turboQuality(quality), 0) != 0 ||
      jpeg.size < 2) {
    return std::nullopt;
  }
  Data data;
  if (exifBlock.empty()) {
    data.bytes.assign(jpeg.bytes, jpeg.bytes + jpeg.size);
    return data;
  }
  const std::size_t segmentLength = exifBlock.size() + 2;
  if (segmentLength > 0xFFFF) return std::nullopt;
  const std::size_t position = exifPosition(jpeg.bytes, jpeg.size);
  data.bytes.reserve(jpeg.size + segmentLength + 2);
  data.bytes.assign(jpeg.bytes, jpeg.bytes + position);
  data.bytes.insert(data.bytes.end(), {0xFF, 0xE1, static_cast<std::uint8_t>(segmentLength >> 8),
                                       static_cast<std::uint8_t>(segmentLength & 0xFF)});
  data.bytes.insert(data.bytes.end(), exifBlock.begin(), exifBlock.end());
  data.bytes.insert(data.bytes.end(), jpeg.bytes + position, jpeg.bytes + jpeg.size);
  return data;
}

}  // namespace platform::internal
