/*
 * Reads, decodes and writes JPEG through TurboJPEG, checking a file's claims before memory for its
 * pixels is allocated. Decoding takes the size from TurboJPEG's header call and walks the markers
 * separately in readFrame, for the component sampling and scan count that call does not give. The
 * two must agree on the size before the limits are applied and the pixels decoded. Encoding
 * compresses into a buffer TurboJPEG owns, then copies it out, splicing the EXIF block in as a
 * segment of its own. Handles and buffers are freed by their wrappers on every return path.
 */
#include "platform/media/internal/jpeg_codec.h"

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::internal {
namespace {

// Owns the handle, which is null when TurboJPEG could not create one, so users test it first.
// Copying is ruled out because two owners would destroy the same handle twice.
struct TurboJPEGHandle {
  explicit TurboJPEGHandle(tjhandle handle) : handle(handle) {}
  ~TurboJPEGHandle() {
    if (handle != nullptr) tjDestroy(handle);
  }
  TurboJPEGHandle(const TurboJPEGHandle&) = delete;
  TurboJPEGHandle& operator=(const TurboJPEGHandle&) = delete;
  tjhandle handle;
};

// Starts out null so that the encoder allocates the memory itself; it must go back through tjFree,
// whichever way encodeJPEG returns.
struct TurboJPEGBuffer {
  ~TurboJPEGBuffer() { tjFree(bytes); }
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
};

int turboQuality(double quality) {
  // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 as
  // negative values do. The result stays within TurboJPEG's 1 to 100: 0.85 gives 85, 0 gives 1,
  // and 2 gives 100.
  if (!(quality >= 0)) quality = 0;
  return static_cast<int>(std::clamp(std::lround(std::min(quality, 1.0) * 100), 1L, 100L));
}

// Where the APP1 segment goes: after the JFIF APP0 segment the encoder
// writes right after the start of image.
std::size_t exifPosition(const unsigned char* jpeg, unsigned long size) {
  if (size >= 6 && jpeg[2] == 0xFF && jpeg[3] == 0xE0) {
    // The length field counts its own two bytes but not the marker: a usual JFIF segment of length
    // 16 ends at 4 + 16 = 20. A length that runs past the data falls back to the position right
    // after the start of image.
    const std::size_t end = 4 + ((static_cast<std::size_t>(jpeg[4]) << 8) | jpeg[5]);
    if (end <= size) return end;
  }
  return 2;
}

// What the markers say about the frame, read before decoding.
struct Frame {
  std::uint8_t marker = 0;
  std::size_t width = 0;
  std::size_t height = 0;
  struct Sampling {
    std::size_t horizontal = 0;
    std::size_t vertical = 0;
  };
  std::vector<Sampling> components;
  int scans = 0;
};

bool isStartOfFrame(std::uint8_t marker) {
  // The three values left out lie in the same range but are no frames: Huffman tables (C4), a
  // reserved marker (C8) and arithmetic coding conditions (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::size_t bigEndian16(const std::uint8_t* bytes) {
  return (static_cast<std::size_t>(bytes[0]) << 8) | bytes[1];
}

// Walks the segments and skips the entropy-coded data after each start of
// scan, counting the scans; stops at the end of the image or where the
// bytes stop reading as markers (the decoder refuses those itself).
std::optional<Frame> readFrame(std::span<const std::uint8_t> bytes) {
  Frame frame;
  bool haveFrame = false;
  // Skips the two bytes of the start of image; the caller has checked the signature.
  std::size_t position = 2;
  while (position < bytes.size()) {
    if (bytes[position] != 0xFF) break;
    while (position < bytes.size() && bytes[position] == 0xFF) ++position;  // fill bytes
    if (position >= bytes.size()) break;
    const std::uint8_t marker = bytes[position++];
    if (marker == 0xD9) break;
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (bytes.size() - position < 2) break;
    const std::size_t length = bigEndian16(bytes.data() + position);
    // The length includes its own two bytes, so less than 2 is malformed. Checking it against the
    // remaining bytes keeps every segment read below within the data.
    if (length < 2 || length > bytes.size() - position) break;
    const std::uint8_t* segment = bytes.data() + position + 2;
    if (isStartOfFrame(marker) && !haveFrame) {
      // Eight bytes cover the length (2), precision (1), height (2), width (2) and component count
      // (1). Each component adds three, so a colour frame of three components needs 17.
      if (length < 8) return std::nullopt;
      frame.marker = marker;
      frame.height = bigEndian16(segment + 1);
      frame.width = bigEndian16(segment + 3);
      const std::size_t count = segment[5];
      if (length < 8 + 3 * count) return std::nullopt;
      for (std::size_t c = 0; c < count; ++c) {
        // The second of a component's three bytes holds both factors, horizontal in the high half:
        // 0x22 means 2 by 2.
        const std::uint8_t sampling = segment[6 + 3 * c + 1];
        frame.components.push_back(
            {static_cast<std::size_t>(sampling >> 4), static_cast<std::size_t>(sampling & 0x0F)});
      }
      haveFrame = true;
    }
    position += length;
    if (marker != 0xDA) continue;
    ++frame.scans;
    // Entropy-coded data runs to the next marker other than a stuffed zero
    // or a restart marker.
    while (position < bytes.size()) {
      const void* found = std::memchr(bytes.data() + position, 0xFF, bytes.size() - position);
      if (found == nullptr) {
        position = bytes.size();
        break;
      }
      position = static_cast<std::size_t>(static_cast<const std::uint8_t*>(found) - bytes.data());
      if (position + 1 >= bytes.size()) break;
      const std::uint8_t next = bytes[position + 1];
      // Leaves the position on the 0xFF of a real marker, where the outer loop resumes. A stuffed
      // zero or a restart marker is stepped over as part of the same scan.
      if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7)) break;
      position += 2;
    }
  }
  if (!haveFrame) return std::nullopt;
  return frame;
}

// With Huffman codes every block of every component costs at least a bit
// (a DC difference, first or only scan); arithmetic coding can encode flat
// blocks in next to nothing, so it sets no such floor.
bool dataHoldsFrame(const Frame& frame, std::size_t dataSize) {
  const bool huffman = frame.marker >= 0xC0 && frame.marker <= 0xC3;
  if (!huffman) return true;
  std::size_t maxHorizontal = 1;
  std::size_t maxVertical = 1;
  for (const auto& component : frame.components) {
    maxHorizontal = std::max(maxHorizontal, component.horizontal);
    maxVertical = std::max(maxVertical, component.vertical);
  }
  const auto blocksAcross = [](std::size_t pixels, std::size_t sampling, std::size_t most) {
    // Rounds up twice: to the component's own samples, then to whole blocks. With sampling 1 of 2,
    // 1080 pixels give 540 samples and 68 blocks.
    return ((pixels * sampling + most - 1) / most + 7) / 8;
  };
  std::size_t blocks = 0;
  for (const auto& component : frame.components) {
    blocks += blocksAcross(frame.width, component.horizontal, maxHorizontal) *
              blocksAcross(frame.height, component.vertical, maxVertical);
  }
  return blocks / 8 <= dataSize;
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

// Runs the checks from cheap to costly, and some rely on earlier ones: a readable header means a
// height above zero, which the division by it needs, and the sampling factors are known to be in
// range before the blocks are counted.
Decoding decodeJPEG(std::span<const std::uint8_t> bytes, std::size_t pixelLimit) {
  using Outcome = Decoding::Outcome;
  const auto size = readJPEGHeader(bytes);
  const auto frame = size ? readFrame(bytes) : std::nullopt;
  if (!frame || frame->width != static_cast<std::size_t>(size->width) ||
      frame->height != static_cast<std::size_t>(size->height)) {
    return {Outcome::unreadable};
  }
  for (const auto& component : frame->components) {
    if (component.horizontal < 1 || component.horizontal > 4 || component.vertical < 1 ||
        component.vertical > 4) {
      return {Outcome::unreadable};
    }
  }
  // Dividing avoids an overflowing product and refuses the same sizes: with a limit of 10 and a
  // height of 3, a width of 3 passes and 4 does not.
  if (frame->width > pixelLimit / frame->height) return {Outcome::tooManyPixels};
  if (frame->scans > kJPEGScanLimit) return {Outcome::tooManyScans};
  if (!dataHoldsFrame(*frame, bytes.size())) return {Outcome::moreThanTheDataHolds};
  TurboJPEGHandle decoder(tjInitDecompress());
  if (decoder.handle == nullptr) return {Outcome::failed};
  const std::size_t bytesPerRow = static_cast<std::size_t>(size->width) * CGImage::bytesPerPixel;
  std::vector<std::uint8_t> pixels(bytesPerRow * static_cast<std::size_t>(size->height));
  // A warning (data cut short, a corrupt segment) stops the decoder too.
  if (tjDecompress2(decoder.handle, bytes.data(), bytes.size(), pixels.data(), size->width,
                    static_cast<int>(bytesPerRow), size->height, TJPF_ARGB,
                    TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    return {Outcome::failed};
  }
  return {Outcome::decoded,
          CGImage::make(size->width, size->height, bytesPerRow, std::move(pixels), true)};
}

// Compresses from the first row's address with bytesPerRow as the stride, so the image's rows must
// lie one after another in memory. Without an EXIF block the encoder's output is returned
// unchanged.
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
  // The segment's length counts its own two bytes, but not the marker, which the reserve below
  // adds. A block of 300 bytes gives 302, written as FF E1 01 2E; a block above 65533 bytes cannot
  // be expressed and gives nothing.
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
