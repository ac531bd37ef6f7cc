// Media images in declarative trees: the pixels a tree paints are the
// image's as shown, at its scale.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/media/declarative_image.h"
#include "platform/media/tests/image_test_support.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/tree_painter.h"
#include "tests/support/row_name.h"

namespace platform::testing {
namespace {

using Orientation = UIImage::Orientation;

// ui::Pixel lists red, green, blue, alpha, while the ARGB values of the stored bitmaps put alpha
// first.
constexpr ui::Pixel kShownRed{255, 0, 0, 255};
constexpr ui::Pixel kShownBlue{0, 0, 255, 255};
// Straight alpha: the stored ARGB{128, 128, 0, 0} has its red already multiplied by alpha, so the
// painted red is 128 * 255 / 128 = 255 at alpha 128.
constexpr ui::Pixel kShownHalfRed{255, 0, 0, 128};

struct DeclarativeRow {
  std::string name;
  Orientation orientation;
  double scale;
  // Shown size in pixels and the pixels row by row.
  int width;
  // A quarter turn swaps the sides: the bitmap stored as 2 x 1 is shown as 1 x 2.
  int height;
  std::vector<ui::Pixel> painted;
};

class DeclarativeImageTest : public ::testing::TestWithParam<DeclarativeRow> {};

// Stored: two pixels side by side, half-transparent red then blue.
TEST_P(DeclarativeImageTest, PaintsTheImageAsShown) {
  const auto& row = GetParam();
  const UIImage stored(bitmap(2, 1, {ARGB{128, 128, 0, 0}, kBlue}), row.scale, row.orientation);
  const auto image = declarativeImage(stored);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->scale(), row.scale);
  // Points are pixels over scale, so 2 x 1 pixels at scale 2 make 1 x 0.5 points.
  const ui::Size points{row.width / row.scale, row.height / row.scale};
  EXPECT_EQ(points, stored.size()) << "the same size in points";

  ui::testing::TestTree tree(*image, points);
  // The painter has the image's own scale, so one image pixel covers one painted pixel and the
  // colours can be compared exactly.
  ui::Painter painter(points.width, points.height, row.scale);
  ui::paintTree(tree.root(), painter);
  // Fatal checks, since the loop below reads pixels by the row's sizes.
  ASSERT_EQ(painter.pixelWidth(), row.width);
  ASSERT_EQ(painter.pixelHeight(), row.height);
  std::vector<ui::Pixel> painted;
  for (int y = 0; y < row.height; ++y) {
    for (int x = 0; x < row.width; ++x) painted.push_back(painter.pixel(x, y));
  }
  EXPECT_EQ(painted, row.painted);
}

// With a single stored row, down and up mirrored give the same two pixels; the quarter turns tell
// top from bottom.
INSTANTIATE_TEST_SUITE_P(
    Orientations, DeclarativeImageTest,
    ::testing::Values(
        DeclarativeRow{"up", Orientation::up, 1, 2, 1, {kShownHalfRed, kShownBlue}},
        DeclarativeRow{
            "up at two pixels a point", Orientation::up, 2, 2, 1, {kShownHalfRed, kShownBlue}},
        DeclarativeRow{"down", Orientation::down, 1, 2, 1, {kShownBlue, kShownHalfRed}},
        DeclarativeRow{
            "up mirrored", Orientation::upMirrored, 1, 2, 1, {kShownBlue, kShownHalfRed}},
        // The stored left side is shown on top.
        DeclarativeRow{"right", Orientation::right, 1, 1, 2, {kShownHalfRed, kShownBlue}},
        DeclarativeRow{"left", Orientation::left, 1, 1, 2, {kShownBlue, kShownHalfRed}}),
    kit::testing::RowName());

// A default UIImage has no pixels; both conversions answer with an empty result, not with a
// zero-sized image.
TEST(DeclarativeImage, AnEmptyImageGivesNone) {
  EXPECT_FALSE(declarativeImage(UIImage()));
  EXPECT_FALSE(declarativeBitmap(UIImage()));
}

TEST(DeclarativeImage, AnOpaqueBitmapKeepsEveryPixel) {
  const auto bitmap = declarativeBitmap(UIImage(plainBitmap(3, 2, kRed)));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->pixelWidth(), 3);
  EXPECT_EQ(bitmap->pixelHeight(), 2);
  // The last pixel of the last row, which a wrong row length or a missing row would disturb.
  EXPECT_EQ(bitmap->pixel(2, 1), kShownRed);
}

}  // namespace
}  // namespace platform::testing
