/*
 * Checks the pixel operations on small images whose results can be worked out by hand. The
 * analysis functions form a chain in which one result is the input of the next: image to
 * four-channel buffer, to grey bytes, to floats, to a smaller plane, to its Laplacian; a step
 * gives nothing for input it cannot use. Cropping and mirroring leave the stored pixels as they
 * lie and carry the turn in the orientation. Drawing into a pixel buffer instead applies the
 * orientation and measures in points.
 */
#include "Core/camera/image_buffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/media/tests/image_test_support.h"
#include "platform/media/vimage_operations.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::Rect;
using platform::Size;
using platform::UIImage;
using platform::vImage_Buffer;
using Orientation = UIImage::Orientation;
using namespace platform::testing;

// A buffer of floats, rows top to bottom.
vImage_Buffer floats(std::size_t width, std::size_t height, const std::vector<float>& values) {
  // The third argument is the size of a pixel in bytes. The list must hold width times height
  // values, with row y starting at y * width.
  auto buffer = *vImage_Buffer::make(width, height, sizeof(float));
  for (std::size_t y = 0; y < height; ++y) {
    for (std::size_t x = 0; x < width; ++x) buffer.row<float>(y)[x] = values[y * width + x];
  }
  return buffer;
}

std::vector<float> valuesOf(const vImage_Buffer& buffer) {
  std::vector<float> values;
  for (std::size_t y = 0; y < buffer.height(); ++y) {
    // Copies width() floats from the start of a row, so any padding at the row's end stays out of
    // the comparison.
    values.insert(values.end(), buffer.row<float>(y), buffer.row<float>(y) + buffer.width());
  }
  return values;
}

struct LuminanceRow {
  std::string name;
  // Alpha comes first, then red, green and blue.
  ARGB pixel;
  std::uint8_t grey;
};

class LuminanceTest : public ::testing::TestWithParam<LuminanceRow> {};

// Nine pixels a row: four at a time, then one on its own.
TEST_P(LuminanceTest, WeighsTheColoursAndNotAlpha) {
  const auto source = vImageBuffer(UIImage(plainBitmap(9, 2, GetParam().pixel)));
  ASSERT_TRUE(source);
  const auto grey = luminance(*source);
  ASSERT_TRUE(grey);
  ASSERT_EQ(grey->width(), 9U);
  ASSERT_EQ(grey->height(), 2U);
  for (std::size_t y = 0; y < 2; ++y) {
    for (std::size_t x = 0; x < 9; ++x) EXPECT_EQ(grey->row<std::uint8_t>(y)[x], GetParam().grey);
  }
}

// Mixed pixels, weights of both signs and a bias: every result is the sum
// rounded to the nearest and clamped, wherever the pixel stands in its row.
TEST(MatrixMultiplyTest, RoundsAndClampsEveryPixelOfARow) {
  constexpr std::size_t width = 11;
  auto source = *vImage_Buffer::make(width, 1, 4);
  for (std::size_t i = 0; i < 4 * width; ++i) {
    // Spreads the bytes over the whole range without a random source: the first pixel is 13, 110,
    // 207, 48 and the second 145, 242, 83, 180.
    source.row<std::uint8_t>(0)[i] = static_cast<std::uint8_t>((i * 97 + 13) % 256);
  }
  const std::array<std::int16_t, 4> matrix{-300, 700, 1200, -50};
  constexpr std::int32_t divisor = 1024, postBias = -2000;
  const auto result = platform::matrixMultiplyARGB8888ToPlanar8(source, matrix, divisor, postBias);
  ASSERT_TRUE(result);
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint8_t* p = source.row<std::uint8_t>(0) + 4 * x;
    // The bias joins the sum before the division. For the second pixel the products add up to
    // 216500, less 2000 is 214500, and divided by 1024 that is 209.47, so 209. The first pixel
    // comes to 309.67 and is clamped to 255.
    double sum = postBias;
    for (int c = 0; c < 4; ++c) sum += matrix[c] * p[c];
    // Adding a half and taking the floor rounds to the nearest for negative sums as well, where a
    // plain cast would cut towards zero.
    const double expected = std::clamp(std::floor(sum / divisor + 0.5), 0.0, 255.0);
    EXPECT_EQ(result->row<std::uint8_t>(0)[x], expected) << "pixel " << x;
  }
}

// The greys of red, green and blue add up to 254, yet white gives 255: the weighted sum is rounded
// once per pixel, not once per channel. The row with nothing but the first channel set shows that
// alpha has no weight.
INSTANTIATE_TEST_SUITE_P(
    Pixels, LuminanceTest,
    ::testing::Values(LuminanceRow{"black and clear", {0, 0, 0, 0}, 0},
                      LuminanceRow{"only the first channel", {255, 0, 0, 0}, 0},
                      LuminanceRow{"white", kWhite, 255}, LuminanceRow{"red", kRed, 54},
                      LuminanceRow{"green", kGreen, 182}, LuminanceRow{"blue", kBlue, 18}),
    kit::testing::RowName());

TEST(ImageBuffersTest, ABufferOfTheWrongPixelsGivesNothing) {
  const auto grey = luminance(*vImageBuffer(UIImage(plainBitmap(32, 2, kRed))));
  ASSERT_TRUE(grey);
  // One byte per pixel: too few for four channels, too few for floats.
  EXPECT_EQ(luminance(*grey), std::nullopt);
  EXPECT_EQ(laplacian(*grey), std::nullopt);
  EXPECT_EQ(scale(*grey, Size{4, 4}), std::nullopt);
}

TEST(ImageBuffersTest, EightBitValuesBecomeTheSameFloats) {
  auto bytes = *vImage_Buffer::make(3, 1, 1);
  bytes.row<std::uint8_t>(0)[0] = 0;
  bytes.row<std::uint8_t>(0)[1] = 128;
  bytes.row<std::uint8_t>(0)[2] = 255;
  const auto result = planar8toPlanarF(bytes);
  ASSERT_TRUE(result);
  // The values are converted without being scaled to the range from 0 to 1: 128 stays 128.
  EXPECT_EQ(valuesOf(*result), (std::vector<float>{0, 128, 255}));
}

TEST(ImageBuffersTest, TheLaplacianOfAConstantPlaneIsZeroEdgesIncluded) {
  // The four neighbours minus four times the centre give 30 - 30 = 0. If pixels beyond the edge
  // counted as zero, a corner would give 15 - 30 = -15 and the border would look like an edge in
  // the picture.
  const auto result = laplacian(floats(4, 3, std::vector<float>(12, 7.5f)));
  ASSERT_TRUE(result);
  EXPECT_EQ(valuesOf(*result), std::vector<float>(12, 0.0f));
}

TEST(ImageBuffersTest, TheLaplacianOfOneBrightPixel) {
  std::vector<float> plane(25, 0);
  plane[2 * 5 + 2] = 10;
  const auto result = laplacian(floats(5, 5, plane));
  ASSERT_TRUE(result);
  std::vector<float> expected(25, 0);
  // The bright pixel counts -4 times for itself, which is -40, and once for its neighbours above,
  // below, left and right. The diagonal ones stay zero.
  expected[2 * 5 + 2] = -40;
  expected[1 * 5 + 2] = expected[3 * 5 + 2] = expected[2 * 5 + 1] = expected[2 * 5 + 3] = 10;
  EXPECT_EQ(valuesOf(*result), expected);
  // In a corner, the pixels beyond the edges are the corner itself.
  std::vector<float> corner(9, 0);
  corner[0] = 10;
  // Two of the corner's neighbours repeat its own value, so it gives 2 * 10 - 4 * 10 = -20.
  EXPECT_EQ(valuesOf(*laplacian(floats(3, 3, corner))),
            (std::vector<float>{-20, 10, 0, 10, 0, 0, 0, 0, 0}));
}

struct ScaleRow {
  std::string name;
  Size size;
  std::size_t width;  // 0: nothing
  std::size_t height;
};

class ScaleTest : public ::testing::TestWithParam<ScaleRow> {};

TEST_P(ScaleTest, CutsTheSizeToWholePixels) {
  // The source is 20 x 10, so the sizes in the rows cover both shrinking and enlarging.
  const auto result = scale(floats(20, 10, std::vector<float>(200, 42)), GetParam().size);
  if (GetParam().width == 0) {
    EXPECT_EQ(result, std::nullopt);
    return;
  }
  ASSERT_TRUE(result);
  EXPECT_EQ(result->width(), GetParam().width);
  EXPECT_EQ(result->height(), GetParam().height);
  // The filter's weights add up to one: a constant plane stays constant.
  for (const float value : valuesOf(*result)) EXPECT_NEAR(value, 42, 1e-3);
}

constexpr double kNotANumber = std::numeric_limits<double>::quiet_NaN();

// A size is cut and then checked: 10.9 x 5.2 becomes 10 x 5, while 0.5 becomes 0 and gives
// nothing. Not a number has to be refused before the conversion, since casting it to an integer is
// undefined in C++. The last row asks for 10^12 pixels.
INSTANTIATE_TEST_SUITE_P(Sizes, ScaleTest,
                         ::testing::Values(ScaleRow{"fractions cut", {10.9, 5.2}, 10, 5},
                                           ScaleRow{"larger", {45, 31}, 45, 31},
                                           ScaleRow{"one pixel", {1, 1}, 1, 1},
                                           ScaleRow{"under a pixel", {0.5, 4}, 0, 0},
                                           ScaleRow{"zero", {0, 0}, 0, 0},
                                           ScaleRow{"negative", {-4, 4}, 0, 0},
                                           ScaleRow{"not a number", {kNotANumber, 4}, 0, 0},
                                           ScaleRow{"beyond the pixel limit", {1e6, 1e6}, 0, 0}),
                         kit::testing::RowName());

TEST(ImageBuffersTest, ScalingKeepsAnEdgeWhereItWas) {
  std::vector<float> plane;
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 16; ++x) plane.push_back(x < 8 ? 0.0f : 100.0f);
  }
  // Halving moves the step between columns 7 and 8 to the one between columns 3 and 4. The outer
  // columns lie in the flat parts, and the tolerance of 1 leaves room for the filter to overshoot.
  const auto half = scale(floats(16, 8, plane), Size{8, 4});
  ASSERT_TRUE(half);
  EXPECT_NEAR(half->row<float>(2)[0], 0, 1);
  EXPECT_NEAR(half->row<float>(2)[7], 100, 1);
  EXPECT_LT(half->row<float>(2)[3], half->row<float>(2)[4]);
}

TEST(ImageBuffersTest, TheAnalysisChainRunsOnAPhoto) {
  // Shown to a user, this picture would be 48 x 64, because its orientation is a quarter turn.
  const auto source = vImageBuffer(UIImage(photoBitmap(64, 48), 1, Orientation::right));
  ASSERT_TRUE(source);
  // The stored pixels, not turned.
  EXPECT_EQ(source->width(), 64U);
  const auto grey = luminance(*source);
  const auto values = planar8toPlanarF(*grey);
  const auto small = scale(*values, Size{32, 24});
  const auto edges = laplacian(*small);
  ASSERT_TRUE(edges);
  EXPECT_EQ(edges->width(), 32U);
  EXPECT_EQ(edges->height(), 24U);
  // An image without a bitmap already stops at the first step of the chain.
  EXPECT_EQ(vImageBuffer(UIImage()), std::nullopt);
}

struct CropRow {
  std::string name;
  Rect rect;
  int width;  // 0: nothing
  int height;
  ARGB topLeft;
};

class CropTest : public ::testing::TestWithParam<CropRow> {};

// 4 x 3, each pixel's red channel its index.
std::shared_ptr<const platform::CGImage> numbered() {
  std::vector<ARGB> pixels;
  // The pixel at (x, y) has the red value y * 4 + x, so the top left pixel of a cut tells where it
  // was taken.
  for (std::uint8_t i = 0; i < 12; ++i) pixels.push_back({255, i, 0, 0});
  return bitmap(4, 3, pixels);
}

TEST_P(CropTest, CutsThePixelsAsStored) {
  // Scale 2 and a quarter turn would both move the cut if the rectangle were read in points or as
  // displayed. The expected pixels hold for stored pixel coordinates.
  const UIImage image(numbered(), 2, Orientation::left);
  const auto cut = crop(image, GetParam().rect);
  if (GetParam().width == 0) {
    EXPECT_EQ(cut, std::nullopt);
    return;
  }
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->cgImage()->width(), GetParam().width);
  EXPECT_EQ(cut->cgImage()->height(), GetParam().height);
  EXPECT_EQ(pixelAt(*cut->cgImage(), 0, 0), GetParam().topLeft);
  // The scale starts again at 1, while the orientation is carried over so that the cut is still
  // shown the right way up.
  EXPECT_EQ(cut->scale(), 1);
  EXPECT_EQ(cut->imageOrientation(), Orientation::left);
}

// The rectangle from (2, 1) is clipped to columns 2 and 3 and rows 1 and 2, so it starts at red 1
// * 4 + 2 = 6. The one from 0.5 to 1.5 grows to 0 to 2. A width of -2 from x = 3 spans columns 1
// and 2, so it starts at red 1.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, CropTest,
    ::testing::Values(
        CropRow{"inside", Rect::make(1, 1, 2, 2), 2, 2, {255, 5, 0, 0}},
        CropRow{"reaching outside keeps the part inside",
                Rect::make(2, 1, 10, 10),
                2,
                2,
                {255, 6, 0, 0}},
        CropRow{"fractions round outwards", Rect::make(0.5, 0.5, 1, 1), 2, 2, {255, 0, 0, 0}},
        CropRow{"negative width counts from the other side",
                Rect::make(3, 0, -2, 1),
                2,
                1,
                {255, 1, 0, 0}},
        CropRow{"zero width", Rect::make(1, 1, 0, 2), 0, 0, {}},
        CropRow{"entirely outside", Rect::make(10, 10, 2, 2), 0, 0, {}},
        CropRow{"not a number", Rect::make(kNotANumber, 0, 2, 2), 0, 0, {}}),
    kit::testing::RowName());

TEST(ImageBuffersTest, AnEmptyImageCropsToNothing) {
  EXPECT_EQ(crop(UIImage(), Rect::make(0, 0, 1, 1)), std::nullopt);
}

struct MirrorRow {
  std::string name;
  Orientation from;
  Orientation to;
};

class MirroredHorizontallyTest : public ::testing::TestWithParam<MirrorRow> {};

TEST_P(MirroredHorizontallyTest, TurnsOnlyTheOrientation) {
  const UIImage image(numbered(), 3, GetParam().from);
  const UIImage mirrored = mirroredHorizontally(image);
  EXPECT_EQ(mirrored.imageOrientation(), GetParam().to);
  // Compares pointers: the mirrored image shares the bitmap, and no pixel is copied.
  EXPECT_EQ(mirrored.cgImage(), image.cgImage());
  EXPECT_EQ(mirrored.scale(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Orientations, MirroredHorizontallyTest,
    ::testing::Values(MirrorRow{"up", Orientation::up, Orientation::upMirrored},
                      MirrorRow{"down", Orientation::down, Orientation::downMirrored},
                      MirrorRow{"left", Orientation::left, Orientation::rightMirrored},
                      MirrorRow{"right", Orientation::right, Orientation::leftMirrored},
                      MirrorRow{"upMirrored", Orientation::upMirrored, Orientation::up},
                      MirrorRow{"downMirrored", Orientation::downMirrored, Orientation::down},
                      MirrorRow{"leftMirrored", Orientation::leftMirrored, Orientation::left},
                      MirrorRow{"rightMirrored", Orientation::rightMirrored, Orientation::right}),
    kit::testing::RowName());

TEST(ImageBuffersTest, MirroringAnEmptyImageGivesItBack) {
  // An image without a bitmap is no error here; the result is just as empty.
  EXPECT_EQ(mirroredHorizontally(UIImage()).cgImage(), nullptr);
}

TEST(PixelBufferFromImageTest, HasThePointSizeWhateverTheScale) {
  // 200 x 100 pixels at scale 2 are 100 x 50 points, and the buffer gets one pixel per point.
  const auto result = buffer(UIImage(plainBitmap(200, 100, kGreen), 2));
  ASSERT_TRUE(result);
  EXPECT_EQ(result->width(), 100);
  EXPECT_EQ(result->height(), 50);
  EXPECT_EQ(result->pixelFormat(), platform::kPixelFormat32ARGB);
  // The last pixel of the last row, which shows that the drawing reaches the far corner. A
  // difference of 1 per channel is allowed for the drawing.
  const std::uint8_t* pixel = result->row(49) + 99 * 4;
  EXPECT_TRUE(near(ARGB{pixel[0], pixel[1], pixel[2], pixel[3]}, kGreen, 1));
}

TEST(PixelBufferFromImageTest, HoldsThePictureUpright) {
  // Stored red above blue, turned a quarter clockwise: blue on the left.
  std::vector<ARGB> pixels(8, kRed);
  pixels.insert(pixels.end(), 8, kBlue);
  const auto result = buffer(UIImage(bitmap(8, 2, pixels), 1, Orientation::right));
  ASSERT_TRUE(result);
  // Asserted before the rows are read, since a buffer of another shape would put row 3 or the
  // second pixel out of bounds.
  ASSERT_EQ(result->width(), 2);
  ASSERT_EQ(result->height(), 8);
  // Byte 0 of a pixel is alpha, so red is byte 1, and the pixel on the right begins at byte 4.
  EXPECT_EQ(result->row(3)[1], 0);  // red channel of the left pixel
  EXPECT_EQ(result->row(3)[4 + 1], 255);
}

TEST(PixelBufferFromImageTest, NoBufferUnderOnePoint) {
  EXPECT_EQ(buffer(UIImage()), nullptr);
  // 3 x 1 pixels at scale 4 are 0.75 x 0.25 points, which leaves no whole pixel to draw into.
  EXPECT_EQ(buffer(UIImage(plainBitmap(3, 1, kGreen), 4)), nullptr);
}

}  // namespace
}  // namespace core
