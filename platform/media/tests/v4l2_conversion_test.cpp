/*
 * Runs recorded camera frames through the YUYV and Motion JPEG converters and compares sampled
 * pixels with the colours the frames were made of. Damaged frames are derived from the same
 * recordings, by cutting them or rewriting their header, or are passed with sizes and strides that
 * do not fit; the converters must answer these with a null picture.
 */
#include "platform/media/v4l2_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/row_name.h"

namespace platform {
namespace {

std::vector<std::uint8_t> recorded(const char* name) {
  // Binary mode keeps the bytes as recorded. A file that cannot be opened reads as an empty
  // vector.
  std::ifstream file(std::filesystem::path(KIT_MEDIA_TEST_DATA_PATH) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

using BGR = std::array<int, 3>;

BGR pixelAt(const PixelBuffer& picture, int x, int y) {
  // Each pixel takes four bytes: blue, green, red, then alpha, which must be full.
  const std::uint8_t* pixel = picture.row(y) + static_cast<std::size_t>(x) * 4;
  EXPECT_EQ(pixel[3], 0xff) << "opaque";
  return {pixel[0], pixel[1], pixel[2]};
}

void expectNear(const BGR& actual, const BGR& expected, int tolerance) {
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
  }
}

// Eight bars of four pixels, two rows of 80 bytes (64 of picture, then
// padding): 100% colour bars in BT.601 studio range.
TEST(V4L2ConversionTest, YUYVColourBarsBecomeTheirColours) {
  const auto bytes = recorded("colour_bars_32x2_stride80.yuyv");
  ASSERT_EQ(bytes.size(), 160u);
  const auto picture = convertYUYVToBGRA(bytes.data(), bytes.size(), 32, 2, 80);
  ASSERT_TRUE(picture);
  const std::array<BGR, 8> bars{BGR{255, 255, 255}, BGR{0, 255, 255}, BGR{255, 255, 0},
                                BGR{0, 255, 0},     BGR{255, 0, 255}, BGR{0, 0, 255},
                                BGR{255, 0, 0},     BGR{0, 0, 0}};
  for (int bar = 0; bar < 8; ++bar) {
    SCOPED_TRACE(bar);
    // Samples the second pixel of each bar, so bar 3 is read at x = 13. Row 1 starts at byte 80,
    // not 64, so a converter that ignored the stride would read padding here.
    expectNear(pixelAt(*picture, bar * 4 + 1, 1), bars[static_cast<std::size_t>(bar)], 3);
  }
}

// A 64x32 frame of four coloured quadrants in 4:2:2 JPEG without Huffman
// tables, as webcams send Motion JPEG.
TEST(V4L2ConversionTest, MotionJPEGWithoutHuffmanTablesDecodes) {
  const auto bytes = recorded("quadrants_64x32_no_huffman.mjpeg");
  const auto picture = convertMJPEGToBGRA(bytes.data(), bytes.size(), 64, 32);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 64);
  // Expected colours are in blue, green, red order, so {0, 0, 255} is red. The points lie 8 pixels
  // from the line between upper and lower quadrants, clear of blurring at the edges.
  expectNear(pixelAt(*picture, 8, 8), {0, 0, 255}, 6);
  expectNear(pixelAt(*picture, 56, 8), {0, 255, 0}, 6);
  expectNear(pixelAt(*picture, 8, 24), {255, 0, 0}, 6);
  expectNear(pixelAt(*picture, 56, 24), {255, 255, 255}, 6);
}

struct DamagedRow {
  std::string name;
  std::vector<std::uint8_t> bytes;
  // The size the caller expects from the camera's format, which need not be what the JPEG header
  // claims.
  int width;
  int height;
};

class DamagedFrameTest : public ::testing::TestWithParam<DamagedRow> {};

TEST_P(DamagedFrameTest, GivesNoPicture) {
  const auto& row = GetParam();
  EXPECT_EQ(convertMJPEGToBGRA(row.bytes.data(), row.bytes.size(), row.width, row.height), nullptr);
}

std::vector<std::uint8_t> quadrants() {
  return recorded("quadrants_64x32_no_huffman.mjpeg");
}

std::vector<std::uint8_t> cutAfter(std::vector<std::uint8_t> bytes, std::size_t length) {
  // The smaller length wins, so short input is never padded with zeros.
  bytes.resize(std::min(bytes.size(), length));
  return bytes;
}

std::vector<std::uint8_t> claimingSize(int width, int height) {
  auto bytes = quadrants();
  // The frame header (SOF0): FF C0, length, precision, height, width.
  for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
    if (bytes[i] == 0xff && bytes[i + 1] == 0xc0) {
      // Both sizes are stored high byte first: 65000 is 0xFDE8, written as 0xFD then 0xE8. The
      // loop's bound keeps i + 8 inside the bytes.
      bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<std::uint8_t>(height & 0xff);
      bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<std::uint8_t>(width & 0xff);
    }
  }
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    MotionJPEG, DamagedFrameTest,
    ::testing::Values(
        DamagedRow{"not a JPEG", {'n', 'o', 't', ' ', 'a', ' ', 'j', 'p', 'e', 'g'}, 64, 32},
        DamagedRow{"cut in its header", cutAfter(quadrants(), 30), 64, 32},
        DamagedRow{"another size than the format's", quadrants(), 640, 480},
        DamagedRow{"claiming a huge picture", claimingSize(65000, 65000), 64, 32},
        DamagedRow{"empty", {}, 64, 32}),
    kit::testing::RowName());

TEST(V4L2ConversionTest, AShortOrOddYUYVFrameGivesNoPicture) {
  const auto bytes = recorded("colour_bars_32x2_stride80.yuyv");
  // Two rows need 80 + 64 = 144 bytes, so 100 is too few. Next come an odd width, which splits a
  // YUYV pixel pair, a stride of 40 below the 64 bytes of a row, and a width of zero.
  EXPECT_EQ(convertYUYVToBGRA(bytes.data(), 100, 32, 2, 80), nullptr);
  EXPECT_EQ(convertYUYVToBGRA(bytes.data(), bytes.size(), 31, 2, 80), nullptr);
  EXPECT_EQ(convertYUYVToBGRA(bytes.data(), bytes.size(), 32, 2, 40), nullptr);
  EXPECT_EQ(convertYUYVToBGRA(bytes.data(), bytes.size(), 0, 2, 80), nullptr);
  // The last row needs no padding after it.
  EXPECT_NE(convertYUYVToBGRA(bytes.data(), 144, 32, 2, 80), nullptr);
}

}  // namespace
}  // namespace platform
