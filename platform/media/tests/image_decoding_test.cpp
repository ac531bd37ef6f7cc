/*
 * Checks how JPEG and PNG data are decoded when the header's size or the number of scans cannot be
 * taken at its word. The inputs are built in memory: a bitmap is encoded, and then its size fields
 * are overwritten or its progressive scans are laid out by hand. Each table row goes to the
 * decoder its signature calls for, and the outcome must match, with a bitmap present just when
 * decoding succeeded. A separate test compares the colours of a decoded progressive JPEG with its
 * source.
 */
#include <gtest/gtest.h>
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE
#include <jpeglib.h>
// clang-format on
#include <turbojpeg.h>

#include <array>
#include <string>
#include <vector>

#include "platform/media/internal/jpeg_codec.h"
#include "platform/media/internal/png_codec.h"
#include "platform/media/tests/image_test_support.h"
#include "platform/media/ui_image.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

using namespace platform::testing;
using Outcome = internal::Decoding::Outcome;

// The encoder's result is dereferenced unchecked, so the image must be one that can be encoded.
std::vector<std::uint8_t> jpeg(std::shared_ptr<const CGImage> image) {
  return UIImage(std::move(image)).jpegData(0.9)->bytes;
}

std::vector<std::uint8_t> png(std::shared_ptr<const CGImage> image) {
  return UIImage(std::move(image)).pngData()->bytes;
}

// ARGB rows as the RGB rows the encoders take.
std::vector<std::uint8_t> rgbRows(const CGImage& image) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < image.height(); ++y) {
    const auto row = image.row(y);
    // x counts bytes, four to a pixel; the alpha at row[x] is dropped, so the colours are right
    // for opaque bitmaps.
    for (std::size_t x = 0; x < row.size(); x += 4)
      rgb.insert(rgb.end(), {row[x + 1], row[x + 2], row[x + 3]});
  }
  return rgb;
}

// The encoder's own progressive script.
std::vector<std::uint8_t> progressiveJPEG(const CGImage& image) {
  const auto rgb = rgbRows(image);
  tjhandle encoder = tjInitCompress();
  // A null buffer of size 0 lets TurboJPEG allocate the output itself, which is why it is released
  // with tjFree, after the copy.
  unsigned char* out = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(encoder, rgb.data(), image.width(), 0, image.height(), TJPF_RGB, &out,
                        &size, TJSAMP_420, 90, TJFLAG_PROGRESSIVE),
            0);
  std::vector<std::uint8_t> bytes(out, out + size);
  tjFree(out);
  tjDestroy(encoder);
  return bytes;
}

// A valid progressive JPEG of 1 + bands[0] + bands[1] + bands[2] scans: the
// DC coefficients of all three components, then each component's AC
// coefficients in that many bands (single coefficients, the rest in the
// last).
std::vector<std::uint8_t> progressiveJPEGWithBands(const CGImage& image, std::array<int, 3> bands) {
  // A progressive JPEG must send DC apart from AC, and only DC scans may interleave components.
  // This one covers coefficient 0 of components 0, 1 and 2.
  std::vector<jpeg_scan_info> script{{3, {0, 1, 2, 0}, 0, 0, 0, 0}};
  for (int component = 0; component < 3; ++component) {
    for (int band = 1; band <= bands[component]; ++band) {
      // Three bands cover coefficients 1, 2 and 3 to 63; 63 bands are all single. The last band
      // must reach 63 so that no coefficient is left out, and more than 63 bands would run past
      // the block.
      const int last = band == bands[component] ? 63 : band;
      script.push_back({1, {component, 0, 0, 0}, band, last, 0, 0});
    }
  }
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width());
  cinfo.image_height = static_cast<JDIMENSION>(image.height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // Set after jpeg_set_defaults, which clears the scan script. libjpeg keeps just the pointer, so
  // the vector must live until compression is finished.
  cinfo.scan_info = script.data();
  cinfo.num_scans = static_cast<int>(script.size());
  jpeg_start_compress(&cinfo, TRUE);
  auto rgb = rgbRows(image);
  while (cinfo.next_scanline < cinfo.image_height) {
    // jpeg_write_scanlines advances next_scanline, which both picks the row and ends the loop.
    JSAMPROW row = rgb.data() + static_cast<std::size_t>(cinfo.next_scanline) * image.width() * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  // Finishing flushes the remaining bytes and sets out and size to their final values, so the copy
  // comes after it. The buffer is the caller's to free, even once the compressor is destroyed.
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

// Overwrites in place, most significant byte first: 9999 is 0x270F, so a length of 2 writes 0x27,
// then 0x0F. The bytes from at to at + length must already exist.
void putBigEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value,
                  int length) {
  for (int i = 0; i < length; ++i) {
    bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (length - 1 - i)));
  }
}

// The frame header's height and width set to the claim.
std::vector<std::uint8_t> claimingJPEG(std::vector<std::uint8_t> bytes, std::uint16_t width,
                                       std::uint16_t height) {
  // Starts behind the two-byte start-of-image marker and goes from segment to segment until the
  // frame header.
  std::size_t position = 2;
  while (position + 4 <= bytes.size() && bytes[position] == 0xFF) {
    const std::uint8_t marker = bytes[position + 1];
    // 0xC0 starts a baseline frame, 0xC2 a progressive one. Marker, length and sample precision
    // take 2 + 2 + 1 bytes, so the height is at 5 and the width follows at 7.
    if (marker == 0xC0 || marker == 0xC2) {
      putBigEndian(bytes, position + 5, height, 2);
      putBigEndian(bytes, position + 7, width, 2);
      return bytes;
    }
    // The stored length counts its own two bytes but not the marker's: a segment of length 16
    // takes 18 bytes.
    position += 2 + ((static_cast<std::size_t>(bytes[position + 2]) << 8) | bytes[position + 3]);
  }
  ADD_FAILURE() << "no frame header";
  return bytes;
}

// The CRC-32 that PNG uses, one bit at a time with the reflected polynomial.
std::uint32_t crc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
  }
  return ~crc;
}

// IHDR's width and height set to the claim, its checksum made good again.
std::vector<std::uint8_t> claimingPNG(std::vector<std::uint8_t> bytes, std::uint32_t width,
                                      std::uint32_t height) {
  putBigEndian(bytes, 16, width, 4);
  putBigEndian(bytes, 20, height, 4);
  // The signature, chunk length and type take 8 + 4 + 4 bytes, which puts the width at 16 and the
  // height at 20. The checksum covers the type and the 13 data bytes, 17 from offset 12, and is
  // stored right behind them at 29.
  putBigEndian(bytes, 29, crc32(bytes.data() + 12, 17), 4);
  return bytes;
}

struct DecodingRow {
  std::string name;
  std::vector<std::uint8_t> bytes;
  Outcome outcome;
};

class ImageDecodingTest : public ::testing::TestWithParam<DecodingRow> {};

TEST_P(ImageDecodingTest, RefusesClaimsBeforeTakingMemoryForThem) {
  const auto& row = GetParam();
  const auto decoding = internal::hasPNGSignature(row.bytes)
                            ? internal::decodePNG(row.bytes, UIImage::maximumPixelCount)
                            : internal::decodeJPEG(row.bytes, UIImage::maximumPixelCount);
  EXPECT_EQ(decoding.outcome, row.outcome);
  // A bitmap must come with success and with no other outcome.
  EXPECT_EQ(decoding.bitmap != nullptr, row.outcome == Outcome::decoded);
}

const auto kSmall = plainBitmap(16, 16, kBlue);
// 3072 pixels; the rows claiming 96 x 64 ask for 6144, twice as many, which is still plausible for
// the data's size.
const auto kPhoto = photoBitmap(64, 48);
// As small as these formats get for their size: every block alike.
const auto kFlat = plainBitmap(2048, 2048, kWhite);

// The scan rows sit on both sides of the limit: 1 DC scan + 63 + (limit - 65) + 1 is exactly the
// limit, and limit - 64 in the middle makes one scan too many.
INSTANTIATE_TEST_SUITE_P(
    Rows, ImageDecodingTest,
    ::testing::Values(
        DecodingRow{"small jpeg claiming 9999 x 9999", claimingJPEG(jpeg(kSmall), 9999, 9999),
                    Outcome::moreThanTheDataHolds},
        DecodingRow{"small progressive jpeg claiming 9999 x 9999",
                    claimingJPEG(progressiveJPEG(*kSmall), 9999, 9999),
                    Outcome::moreThanTheDataHolds},
        DecodingRow{"small png claiming 9999 x 9999", claimingPNG(png(kSmall), 9999, 9999),
                    Outcome::moreThanTheDataHolds},
        // Claims the data could hold go to the decoder, which finds it short.
        DecodingRow{"jpeg claiming a little more", claimingJPEG(jpeg(kPhoto), 96, 64),
                    Outcome::failed},
        DecodingRow{"png claiming a little more", claimingPNG(png(kPhoto), 96, 64),
                    Outcome::failed},
        DecodingRow{"flat jpeg", jpeg(kFlat), Outcome::decoded},
        DecodingRow{"flat progressive jpeg", progressiveJPEG(*kFlat), Outcome::decoded},
        DecodingRow{"flat png", png(kFlat), Outcome::decoded},
        DecodingRow{"progressive jpeg", progressiveJPEG(*kPhoto), Outcome::decoded},
        DecodingRow{"progressive jpeg of the most scans",
                    progressiveJPEGWithBands(*kPhoto, {63, internal::kJPEGScanLimit - 65, 1}),
                    Outcome::decoded},
        DecodingRow{"progressive jpeg of a scan more",
                    progressiveJPEGWithBands(*kPhoto, {63, internal::kJPEGScanLimit - 64, 1}),
                    Outcome::tooManyScans}),
    kit::testing::RowName());

TEST(ImageDecodingTest, AProgressiveJPEGDecodesToThePicture) {
  const auto decoded = UIImage::fromData(progressiveJPEG(*kPhoto));
  ASSERT_TRUE(decoded);
  const auto& bitmap = *decoded->cgImage();
  ASSERT_EQ(bitmap.width(), 64);
  ASSERT_EQ(bitmap.height(), 48);
  // Three spread points are enough to show a misplaced picture; the tolerance of 24 allows for
  // lossy compression.
  for (const auto& [x, y] : {std::pair{5, 5}, std::pair{40, 30}, std::pair{60, 44}}) {
    EXPECT_TRUE(near(pixelAt(bitmap, x, y), pixelAt(*kPhoto, x, y), 24)) << x << ", " << y;
  }
}

}  // namespace
}  // namespace platform
