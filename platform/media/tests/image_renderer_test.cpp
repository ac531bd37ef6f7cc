/*
 * Checks the pixels that drawing and filling leave on an image canvas, and the canvas's own size.
 * Each test makes a renderer from a size in points and a format of scale and opacity, paints on
 * it, then takes the image and looks at single pixels. Small bitmaps with known colours show where
 * stored pixels end up after turning, mirroring and scaling. Further tests cover blending, sizes
 * that give no canvas, and the default format, which follows the main screen's scale.
 */
#include "platform/media/image_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/device/screen.h"
#include "platform/media/tests/image_test_support.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

using namespace platform::testing;
using Orientation = UIImage::Orientation;

// Opaque and ten steps of red apart, so every stored pixel can be told from the others by value.
constexpr ARGB A{255, 10, 0, 0}, B{255, 20, 0, 0}, C{255, 30, 0, 0};
constexpr ARGB D{255, 40, 0, 0}, E{255, 50, 0, 0}, F{255, 60, 0, 0};

// Stored as    A B C
//              D E F
std::shared_ptr<const CGImage> letters() {
  return bitmap(3, 2, {A, B, C, D, E, F});
}

struct OrientationRow {
  std::string name;
  Orientation orientation;
  int width;
  int height;
  std::vector<ARGB> shown;  // rows top to bottom
};

class DrawnOrientationTest : public ::testing::TestWithParam<OrientationRow> {};

TEST_P(DrawnOrientationTest, DrawsThePictureUpright) {
  const auto& row = GetParam();
  const UIImage image(letters(), 1, row.orientation);
  // The size is that of the picture as shown, so a quarter turn gives a canvas 2 wide and 3 high.
  // At scale 1 each pixel is copied unscaled and can be compared exactly.
  ImageRenderer renderer(image.size(), {1, false});
  renderer.draw(image);
  const auto drawn = renderer.image();
  ASSERT_TRUE(drawn.cgImage());
  ASSERT_EQ(drawn.cgImage()->width(), row.width);
  ASSERT_EQ(drawn.cgImage()->height(), row.height);
  // The turn is now in the pixels; keeping the orientation as well would turn the picture twice.
  EXPECT_EQ(drawn.imageOrientation(), Orientation::up);
  for (int y = 0; y < row.height; ++y) {
    for (int x = 0; x < row.width; ++x) {
      // Rows follow one another in shown: for right, which is 2 wide, x 0 and y 1 give index 2,
      // the E.
      EXPECT_EQ(pixelAt(*drawn.cgImage(), x, y), row.shown[y * row.width + x]) << x << "," << y;
    }
  }
}

// The EXIF rules: right is turned a quarter clockwise to be shown, left a
// quarter anticlockwise; the mirrored ones flip across the vertical axis
// first.
INSTANTIATE_TEST_SUITE_P(
    Orientations, DrawnOrientationTest,
    ::testing::Values(
        OrientationRow{"up", Orientation::up, 3, 2, {A, B, C, D, E, F}},
        OrientationRow{"down", Orientation::down, 3, 2, {F, E, D, C, B, A}},
        OrientationRow{"upMirrored", Orientation::upMirrored, 3, 2, {C, B, A, F, E, D}},
        OrientationRow{"downMirrored", Orientation::downMirrored, 3, 2, {D, E, F, A, B, C}},
        OrientationRow{"right", Orientation::right, 2, 3, {D, A, E, B, F, C}},
        OrientationRow{"left", Orientation::left, 2, 3, {C, F, B, E, A, D}},
        OrientationRow{"leftMirrored", Orientation::leftMirrored, 2, 3, {A, D, B, E, C, F}},
        OrientationRow{"rightMirrored", Orientation::rightMirrored, 2, 3, {F, C, E, B, D, A}}),
    kit::testing::RowName());

TEST(ImageRendererTest, ScalingKeepsColoursAndTheirPlaces) {
  std::vector<ARGB> pixels;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) pixels.push_back(x < 8 ? kRed : kBlue);
  }
  const UIImage image(bitmap(16, 16, pixels));
  // 16 pixels are shrunk to 4 and enlarged to 64, so both directions of scaling are covered.
  for (const double side : {4.0, 64.0}) {
    ImageRenderer renderer({side, side}, {1, true});
    renderer.draw(image);
    const auto drawn = renderer.image().cgImage();
    ASSERT_EQ(drawn->width(), side);
    // The two ends of the top row lie away from the seam between the colours, where scaling may
    // mix them.
    EXPECT_TRUE(near(pixelAt(*drawn, 0, 0), kRed, 2)) << side;
    EXPECT_TRUE(near(pixelAt(*drawn, static_cast<int>(side) - 1, 0), kBlue, 2)) << side;
  }
}

TEST(ImageRendererTest, ScalingATurnedImageScalesItsShownSides) {
  // 40 x 20 stored, 20 x 40 shown; drawn into 10 x 20 points.
  std::vector<ARGB> pixels;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) pixels.push_back(x < 20 ? kRed : kBlue);
  }
  ImageRenderer renderer({10, 20}, {1, true});
  // Shown as 20 x 40, the image is halved on both sides. Fitting the stored 40 x 20 instead would
  // squeeze it to a quarter one way and leave the other as it was.
  renderer.draw(UIImage(bitmap(40, 20, pixels), 1, Orientation::right));
  const auto drawn = renderer.image().cgImage();
  ASSERT_EQ(drawn->width(), 10);
  ASSERT_EQ(drawn->height(), 20);
  // The stored left half is shown on top.
  EXPECT_TRUE(near(pixelAt(*drawn, 5, 2), kRed, 2));
  // The seam falls at row 10, so rows 2 and 17 are well clear of mixed colours.
  EXPECT_TRUE(near(pixelAt(*drawn, 5, 17), kBlue, 2));
}

TEST(ImageRendererTest, TranslucentPaintBlendsOverWhatIsThere) {
  ImageRenderer renderer({2, 1}, {1, false});
  renderer.fill(UIColor(1, 1, 1, 1));
  // Colours are premultiplied, so the paint's 128 is added to what white keeps, 255 * 127 / 255 =
  // 127: red becomes 255, green and blue 127. The second pixel is fully clear and must leave the
  // white untouched.
  renderer.draw(UIImage(bitmap(2, 1, {ARGB{128, 128, 0, 0}, ARGB{0, 0, 0, 0}})));
  const auto drawn = renderer.image().cgImage();
  EXPECT_TRUE(near(pixelAt(*drawn, 0, 0), ARGB{255, 255, 127, 127}, 1));
  EXPECT_EQ(pixelAt(*drawn, 1, 0), kWhite);
}

TEST(ImageRendererTest, AnOpaqueCanvasStartsBlackAndStaysOpaque) {
  ImageRenderer renderer({1, 1}, {1, true});
  EXPECT_EQ(pixelAt(*renderer.image().cgImage(), 0, 0), kBlack);
  // Half of 255 over black gives about 128 of red, while alpha stays at 255 because the canvas is
  // opaque.
  renderer.fill(UIColor(1, 0, 0, 0.5));
  EXPECT_TRUE(near(pixelAt(*renderer.image().cgImage(), 0, 0), ARGB{255, 128, 0, 0}, 1));
  EXPECT_TRUE(renderer.image().cgImage()->isOpaque());
  // A transparent canvas starts clear.
  EXPECT_EQ(pixelAt(*ImageRenderer({1, 1}, {1, false}).image().cgImage(), 0, 0),
            (ARGB{0, 0, 0, 0}));
}

struct CanvasRow {
  std::string name;
  Size size;
  double scale;
  int width;  // 0: no pixels
  int height;
};

class CanvasSizeTest : public ::testing::TestWithParam<CanvasRow> {};

TEST_P(CanvasSizeTest, HasWholePixelsOrNone) {
  const auto& row = GetParam();
  ImageRenderer renderer(row.size, {row.scale, false});
  // Drawn on every canvas, also on those without pixels, where it must have no effect.
  renderer.draw(UIImage(plainBitmap(4, 4, kRed)));
  const auto image = renderer.image();
  // Width 0 marks the rows without a canvas: there is neither an image nor JPEG data, and the test
  // returns before the checks that need a bitmap.
  if (row.width == 0) {
    EXPECT_EQ(image.cgImage(), nullptr);
    EXPECT_EQ(renderer.jpegData(1), std::nullopt);
    return;
  }
  ASSERT_TRUE(image.cgImage());
  EXPECT_EQ(image.cgImage()->width(), row.width);
  EXPECT_EQ(image.cgImage()->height(), row.height);
  EXPECT_EQ(image.scale(), row.scale);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Sizes, CanvasSizeTest,
    ::testing::Values(CanvasRow{"points times scale", {1440, 1080}, 3, 4320, 3240},
                      CanvasRow{"fractions round up", {10.5, 7.25}, 2, 21, 15},
                      CanvasRow{"zero", {0, 10}, 1, 0, 0}, CanvasRow{"negative", {10, -1}, 1, 0, 0},
                      CanvasRow{"not a number", {kNaN, 10}, 1, 0, 0},
                      CanvasRow{"infinite", {kInfinity, 10}, 1, 0, 0},
                      CanvasRow{"zero scale", {10, 10}, 0, 0, 0},
                      CanvasRow{"beyond the pixel limit", {1e5, 1e5}, 1, 0, 0}),
    kit::testing::RowName());

TEST(ImageRendererTest, TheDefaultFormatHasTheScreensScale) {
  const auto screen = Screen::main();
  const auto bounds = screen->bounds();
  const double scale = screen->scale();
  // The main screen is shared by the whole test program, so its scale is noted first and put back
  // at the end. The checks between are not fatal, so a failed one does not skip the restoring.
  screen->setBounds(bounds, 2);
  EXPECT_EQ(ImageRendererFormat::defaultFormat().scale, 2);
  EXPECT_FALSE(ImageRendererFormat::defaultFormat().opaque);
  screen->setBounds(bounds, scale);
}

}  // namespace
}  // namespace platform
