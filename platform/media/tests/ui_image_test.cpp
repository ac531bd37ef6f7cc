/*
 * Checks that images survive a trip through JPEG and PNG bytes and that damaged bytes give no
 * image. The round-trip cases build a small bitmap, wrap it in a UIImage, encode it and hand the
 * bytes to fromData, then compare size, orientation and sampled pixels. The bad-byte rows mostly
 * start from valid encodings made the same way, which helpers then cut or alter. The cases share
 * no state.
 */
#include "platform/media/ui_image.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/media/tests/image_test_support.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

using namespace platform::testing;
using Orientation = UIImage::Orientation;

// Left half red, right half blue, top to bottom: one colour per 8 x 8 block
// keeps JPEG's colours true.
std::shared_ptr<const CGImage> halves(int width, int height) {
  // Pixels go in row by row, left to right, so at width 64 columns 0 to 31 are red and 32 to 63
  // blue.
  std::vector<ARGB> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(x < width / 2 ? kRed : kBlue);
  }
  return bitmap(width, height, pixels);
}

std::vector<std::uint8_t> bytesOf(const Data& data) {
  return data.bytes;
}

TEST(UIImageTest, AnEmptyImageHasNoSizeAndNoBytes) {
  const UIImage image;
  EXPECT_EQ(image.cgImage(), nullptr);
  EXPECT_EQ(image.size(), (Size{0, 0}));
  EXPECT_EQ(image.jpegData(1), std::nullopt);
  EXPECT_EQ(image.pngData(), std::nullopt);
}

TEST(UIImageTest, SizeIsInPointsAsShown) {
  // The scale divides and a quarter turn swaps: 40 x 30 at scale 2 is 20 x 15, and 15 x 20 once
  // turned right. A half turn, mirrored or not, leaves the sides as they are.
  const auto pixels = plainBitmap(40, 30, kRed);
  EXPECT_EQ(UIImage(pixels, 2).size(), (Size{20, 15}));
  EXPECT_EQ(UIImage(pixels, 2, Orientation::right).size(), (Size{15, 20}));
  EXPECT_EQ(UIImage(pixels, 1, Orientation::downMirrored).size(), (Size{40, 30}));
  EXPECT_EQ(UIImage(pixels, 1, Orientation::leftMirrored).size(), (Size{30, 40}));
}

TEST(UIImageTest, JPEGDecodesToTheSamePicture) {
  const auto data = UIImage(halves(64, 32)).jpegData(0.9);
  ASSERT_TRUE(data);
  const auto decoded = UIImage::fromData(bytesOf(*data));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->size(), (Size{64, 32}));
  EXPECT_EQ(decoded->scale(), 1);
  EXPECT_EQ(decoded->imageOrientation(), Orientation::up);
  EXPECT_TRUE(decoded->cgImage()->isOpaque());
  // Both samples sit inside an 8 x 8 block away from the colour edge at x = 32; the tolerance of 8
  // allows for lossy coding.
  EXPECT_TRUE(near(pixelAt(*decoded->cgImage(), 4, 4), kRed, 8));
  EXPECT_TRUE(near(pixelAt(*decoded->cgImage(), 60, 28), kBlue, 8));
}

TEST(UIImageTest, PNGKeepsEveryPixelAndItsAlpha) {
  const auto original = bitmap(3, 1, {kRed, ARGB{128, 64, 0, 32}, ARGB{0, 0, 0, 0}});
  const auto data = UIImage(original).pngData();
  ASSERT_TRUE(data);
  const auto decoded = UIImage::fromData(bytesOf(*data));
  ASSERT_TRUE(decoded);
  EXPECT_FALSE(decoded->cgImage()->isOpaque());
  // A difference of 1 is allowed for rounding where a pixel is partly transparent; the opaque
  // picture below must match exactly.
  for (int x = 0; x < 3; ++x) {
    EXPECT_TRUE(near(pixelAt(*decoded->cgImage(), x, 0), pixelAt(*original, x, 0), 1)) << x;
  }
  const auto opaque = UIImage::fromData(bytesOf(*UIImage(halves(16, 8)).pngData()));
  ASSERT_TRUE(opaque);
  EXPECT_TRUE(opaque->cgImage()->isOpaque());
  EXPECT_EQ(pixelAt(*opaque->cgImage(), 15, 7), kBlue);
}

class OrientationTest : public ::testing::TestWithParam<Orientation> {};

TEST_P(OrientationTest, JPEGCarriesTheOrientationBackInEXIF) {
  const UIImage image(halves(32, 16), 1, GetParam());
  const auto decoded = UIImage::fromData(bytesOf(*image.jpegData(0.8)));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->imageOrientation(), GetParam());
  EXPECT_EQ(decoded->size(), image.size());
  // The stored rows are not rotated: for a quarter turn size() gives 16 x 32 while the bitmap
  // stays 32 wide.
  EXPECT_EQ(decoded->cgImage()->width(), 32);
}

INSTANTIATE_TEST_SUITE_P(All, OrientationTest,
                         ::testing::Values(Orientation::up, Orientation::down, Orientation::left,
                                           Orientation::right, Orientation::upMirrored,
                                           Orientation::downMirrored, Orientation::leftMirrored,
                                           Orientation::rightMirrored),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // enum's number serves as the name.
                           return std::to_string(static_cast<int>(info.param));
                         });

TEST(UIImageTest, OrientationsMapToTheirEXIFValuesAndBack) {
  // The EXIF numbers are written out rather than taken from the enum, so a wrong enum value fails
  // here too.
  const std::pair<Orientation, std::uint32_t> table[] = {
      {Orientation::up, 1},           {Orientation::down, 3},
      {Orientation::left, 8},         {Orientation::right, 6},
      {Orientation::upMirrored, 2},   {Orientation::downMirrored, 4},
      {Orientation::leftMirrored, 5}, {Orientation::rightMirrored, 7},
  };
  for (const auto& [orientation, exif] : table) {
    EXPECT_EQ(static_cast<std::uint32_t>(cgImagePropertyOrientation(orientation)), exif);
    EXPECT_EQ(uiImageOrientation(static_cast<CGImagePropertyOrientation>(exif)), orientation);
  }
  // 8 is one past rightMirrored, and 9 is one past the last EXIF value; both fall back to up.
  EXPECT_EQ(cgImagePropertyOrientation(static_cast<Orientation>(8)),
            CGImagePropertyOrientation::up);
  EXPECT_EQ(uiImageOrientation(static_cast<CGImagePropertyOrientation>(9)), Orientation::up);
}

TEST(UIImageTest, MetadataBelongsToOneImage) {
  UIImage image(plainBitmap(2, 2, kRed));
  EXPECT_EQ(image.metadata(), std::nullopt);
  ImageMetadata metadata;
  metadata.setValue("tiff:Orientation", "6");
  image.setMetadata(metadata);
  EXPECT_EQ(image.metadata(), metadata);
  // Another image of the same pixels is another image.
  EXPECT_EQ(UIImage(image.cgImage()).metadata(), std::nullopt);
  image.setMetadata(std::nullopt);
  EXPECT_EQ(image.metadata(), std::nullopt);
}

struct BadBytesRow {
  std::string name;
  std::vector<std::uint8_t> bytes;
  // Rows that leave this out decode under the ordinary limit, so their refusal comes from the
  // bytes and not from the size.
  std::size_t pixelLimit = UIImage::maximumPixelCount;
};

class BadImageBytesTest : public ::testing::TestWithParam<BadBytesRow> {};

TEST_P(BadImageBytesTest, GiveNoImage) {
  EXPECT_EQ(UIImage::fromData(GetParam().bytes, GetParam().pixelLimit), std::nullopt);
}

std::vector<std::uint8_t> jpeg() {
  return UIImage(photoBitmap(64, 48)).jpegData(0.9)->bytes;
}

std::vector<std::uint8_t> png() {
  return UIImage(photoBitmap(64, 48)).pngData()->bytes;
}

std::vector<std::uint8_t> firstBytes(std::vector<std::uint8_t> bytes, double fraction) {
  // The length is rounded down: 1001 bytes at 0.5 leave 500.
  bytes.resize(static_cast<std::size_t>(bytes.size() * fraction));
  return bytes;
}

// Every byte of the middle third scrambled.
std::vector<std::uint8_t> scrambled(std::vector<std::uint8_t> bytes) {
  // For 900 bytes this alters 300 to 599. The signature at the front stays whole, so fromData
  // still picks the matching decoder, and the decoder has to notice the damage.
  for (std::size_t i = bytes.size() / 3; i < bytes.size() * 2 / 3; ++i) bytes[i] ^= 0x5A;
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadImageBytesTest,
    ::testing::Values(BadBytesRow{"empty", {}}, BadBytesRow{"text", {'<', 'h', 't', 'm', 'l', '>'}},
                      BadBytesRow{"jpeg signature alone", {0xFF, 0xD8, 0xFF}},
                      BadBytesRow{"jpeg cut short", firstBytes(jpeg(), 0.6)},
                      BadBytesRow{"jpeg header alone", firstBytes(jpeg(), 0.1)},
                      BadBytesRow{"jpeg scrambled", scrambled(jpeg())},
                      BadBytesRow{"jpeg over the pixel limit", jpeg(), 64 * 48 - 1},
                      BadBytesRow{"png cut short", firstBytes(png(), 0.6)},
                      BadBytesRow{"png scrambled", scrambled(png())},
                      BadBytesRow{"png over the pixel limit", png(), 64 * 48 - 1}),
    kit::testing::RowName());

TEST(UIImageTest, AnImageAtThePixelLimitDecodes) {
  // The limit is inclusive: 64 x 48 is 3072 pixels, which passes at 3072 and is refused at 3071 in
  // the rows above.
  EXPECT_TRUE(UIImage::fromData(jpeg(), 64 * 48));
  EXPECT_TRUE(UIImage::fromData(png(), 64 * 48));
}

}  // namespace
}  // namespace platform
