// Raw BGRA pixels as images of a tree: what goes in is what is painted.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/tree_painter.h"
#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

// Feeds raw four-byte pixels through the image code and compares the pixels that come out. Table
// rows go into Image::bgra, then into a tree of the image's size in points, then to a Painter
// whose pixels are read back one by one; a second table holds layouts that give no image. The
// remaining tests work on Bitmap directly and cover byte order, excess channels and how long
// shared bytes stay alive.
struct PixelsRow {
  std::string name;
  int width;
  int height;
  // Distance from one row's first byte to the next row's; it may exceed four times the width, as
  // in the padded case, where 2 pixels take 8 of 12 bytes.
  std::size_t bytesPerRow;
  // BGRA, premultiplied; padding bytes at the ends of rows.
  std::vector<std::uint8_t> bytes;
  double scale;
  // Row by row, un-premultiplied.
  std::vector<Pixel> painted;
};

class ImagePixelsTest : public ::testing::TestWithParam<PixelsRow> {};

TEST_P(ImagePixelsTest, PaintsThePixelsItWasGiven) {
  const auto& row = GetParam();
  const auto image = Image::bgra(row.width, row.height, row.bytesPerRow, row.bytes, row.scale);
  ASSERT_TRUE(image);
  // Points are pixels over scale, so the 2 by 2 image at scale 2 gets a tree of 1 by 1 point, and
  // the painter turns that back into 2 by 2 pixels.
  const Size points{row.width / row.scale, row.height / row.scale};
  testing::TestTree tree(*image, points);
  EXPECT_EQ(tree.root().frame(), (Rect{0, 0, points.width, points.height}));
  Painter painter(points.width, points.height, row.scale);
  paintTree(tree.root(), painter);
  ASSERT_EQ(painter.pixelWidth(), row.width);
  ASSERT_EQ(painter.pixelHeight(), row.height);
  std::vector<Pixel> painted;
  for (int y = 0; y < row.height; ++y) {
    for (int x = 0; x < row.width; ++x) painted.push_back(painter.pixel(x, y));
  }
  EXPECT_EQ(painted, row.painted);
}

// Expected colours are the stored ones divided by alpha: 128 at alpha 128 becomes 255, and 64
// becomes 64 * 255 / 128 = 127.5, rounded to 128.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ImagePixelsTest,
    ::testing::Values(
        PixelsRow{"opaque tight rows",
                  3,
                  2,
                  12,
                  {0,  0,  255, 255, 0,   255, 0,   255, 255, 0, 0, 255,  //
                   10, 20, 30,  255, 255, 255, 255, 255, 0,   0, 0, 255},
                  1,
                  {{255, 0, 0, 255},
                   {0, 255, 0, 255},
                   {0, 0, 255, 255},
                   {30, 20, 10, 255},
                   {255, 255, 255, 255},
                   {0, 0, 0, 255}}},
        PixelsRow{"padded rows",
                  2,
                  2,
                  12,
                  {1, 2, 3, 255, 4,  5,  6,  255, 0xEE, 0xEE, 0xEE, 0xEE,  //
                   7, 8, 9, 255, 10, 11, 12, 255, 0xEE, 0xEE, 0xEE, 0xEE},
                  1,
                  {{3, 2, 1, 255}, {6, 5, 4, 255}, {9, 8, 7, 255}, {12, 11, 10, 255}}},
        PixelsRow{"translucent premultiplied",
                  3,
                  1,
                  12,
                  {0, 0, 128, 128, 0, 64, 0, 128, 0, 0, 0, 0},
                  1,
                  {{255, 0, 0, 128}, {0, 128, 0, 128}, {0, 0, 0, 0}}},
        PixelsRow{"two pixels a point",
                  2,
                  2,
                  8,
                  {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 40, 40, 40, 255},
                  2,
                  {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {40, 40, 40, 255}}}),
    kit::testing::RowName());

struct RefusedRow {
  std::string name;
  int width;
  int height;
  std::size_t bytesPerRow;
  std::size_t byteCount;
};

class RefusedPixelsTest : public ::testing::TestWithParam<RefusedRow> {};

TEST_P(RefusedPixelsTest, GiveNoImage) {
  const auto& row = GetParam();
  const std::vector<std::uint8_t> bytes(row.byteCount, 0xFF);
  EXPECT_FALSE(Image::bgra(row.width, row.height, row.bytesPerRow, bytes));
  EXPECT_FALSE(
      Bitmap::fromPixels(row.width, row.height, row.bytesPerRow, bytes, Bitmap::PixelOrder::argb));
  EXPECT_FALSE(Bitmap::sharingOpaquePixels(row.width, row.height, row.bytesPerRow, bytes, nullptr));
}

// The side of 32768 comes with all the bytes it needs, so a short buffer is not what refuses it.
// In the last row two strides of 2^63 add up to 2^64, which wraps to 0 in 64 bits; a plain sum
// would then ask for only 8 bytes and accept the 16 given.
INSTANTIATE_TEST_SUITE_P(Pixels, RefusedPixelsTest,
                         ::testing::Values(RefusedRow{"no width", 0, 2, 8, 16},
                                           RefusedRow{"negative height", 2, -1, 8, 16},
                                           RefusedRow{"rows shorter than the width", 2, 2, 4, 16},
                                           RefusedRow{"a byte short of the last row", 2, 2, 8, 15},
                                           RefusedRow{"a side above the largest", 32768, 1,
                                                      32768 * 4, 32768 * 4},
                                           RefusedRow{"rows so long the count overflows", 2, 3,
                                                      std::size_t{1} << 63, 16}),
                         kit::testing::RowName());

TEST(ImagePixels, ChannelsAboveTheirAlphaCountAsTheAlpha) {
  // Not premultiplied as promised: kept from painting brighter than opaque.
  const std::vector<std::uint8_t> bytes{200, 90, 255, 100};
  // With alpha 100, blue 200 and red 255 are cut to 100 and so read back as 255, while green 90
  // gives 90 * 255 / 100 = 229.5, rounded to 230.
  const auto bitmap = Bitmap::fromPixels(1, 1, 4, bytes);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->pixel(0, 0), (Pixel{255, 230, 255, 100}));
}

TEST(ImagePixels, SharedOpaquePixelsArePaintedWhereTheyLieUntilTheLastCopyGoes) {
  // Two rows of two, padded to 12 bytes; the fourth byte is never read.
  auto bytes = std::make_shared<std::vector<std::uint8_t>>(
      std::vector<std::uint8_t>{0,   0, 255, 0,   0,  255, 0,  7,   0xEE, 0xEE, 0xEE, 0xEE,  //
                                255, 0, 0,   128, 10, 20,  30, 255, 0xEE, 0xEE, 0xEE, 0xEE});
  std::weak_ptr<std::vector<std::uint8_t>> owner = bytes;
  auto bitmap = Bitmap::sharingOpaquePixels(2, 2, 12, *bytes, bytes);
  // From here only the bitmap's reference keeps the vector alive; the weak pointer watches it
  // without adding one.
  bytes.reset();
  ASSERT_TRUE(bitmap);
  Painter painter(2, 2);
  painter.drawBitmap(*bitmap, {0, 0, 2, 2});
  EXPECT_EQ(painter.pixel(0, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(painter.pixel(1, 0), (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(painter.pixel(0, 1), (Pixel{0, 0, 255, 255}));
  EXPECT_EQ(bitmap->pixel(1, 1), (Pixel{30, 20, 10, 255}));
  EXPECT_TRUE(bitmap->isOpaque());

  auto copy = *bitmap;
  bitmap.reset();
  EXPECT_FALSE(owner.expired()) << "a copy still shows the pixels";
  // Assigning over the copy drops the last reference to the shared vector, so the owner expires
  // although the variable lives on.
  copy = *Bitmap::fromPixels(1, 1, 4, std::vector<std::uint8_t>{0, 0, 0, 255});
  EXPECT_TRUE(owner.expired());
  EXPECT_FALSE(copy.isOpaque()) << "copied pixels keep their alpha";
}

TEST(ImagePixels, SharedPixelsNeedRowsFourBytesApart) {
  const std::vector<std::uint8_t> bytes(32, 0xFF);
  // Rows of 10 bytes could hold the 8 needed and the buffer is long enough, but 10 is not a
  // multiple of four.
  EXPECT_FALSE(Bitmap::sharingOpaquePixels(2, 2, 10, bytes, nullptr));
  EXPECT_TRUE(Bitmap::sharingOpaquePixels(2, 2, 12, bytes, nullptr));
}

TEST(ImagePixels, ArgbOrderReadsAlphaFirst) {
  const std::vector<std::uint8_t> bytes{255, 10, 20, 30};
  // The default order would take 30 as the alpha; here 255 is the alpha and red, green and blue
  // follow.
  const auto bitmap = Bitmap::fromPixels(1, 1, 4, bytes, Bitmap::PixelOrder::argb);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->pixel(0, 0), (Pixel{10, 20, 30, 255}));
}

}  // namespace
}  // namespace platform::ui
