// Named images of a bundle: one size in points, the copy that suits the
// painter's scale, templates painted in the foreground colour.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/image.h"
#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/tree_painter.h"
#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

const Color kOneX{1, 0, 0, 1};
const Color kTwoX{0, 1, 0, 1};
const Color kThreeX{0, 0, 1, 1};

// "<name><suffix>.png": a square of `points` points at `scale`, one colour.
void writeSquare(const std::filesystem::path& folder, const std::string& file, double points,
                 int scale, const Color& color) {
  Painter painter(points * scale, points * scale, 1);
  painter.fill(Path::rect({0, 0, points * scale, points * scale}), color);
  painter.writePNG(folder / (file + ".png"));
}

struct NamedImageRow {
  std::string name;
  // Which of "dot", "dot@2x" and "dot@3x" the bundle holds.
  std::vector<int> copies;
  double painterScale;
  // The colour painted, none for nothing.
  std::optional<Pixel> painted;
};

class NamedImageTest : public ::testing::TestWithParam<NamedImageRow> {};

TEST_P(NamedImageTest, TakesTheCopyThatSuitsThePainter) {
  const auto& row = GetParam();
  testing::TemporaryFolder folder;
  const Color colours[] = {kOneX, kTwoX, kThreeX};
  for (int scale : row.copies) {
    writeSquare(folder.path(), scale == 1 ? "dot" : "dot@" + std::to_string(scale) + "x", 2, scale,
                colours[scale - 1]);
  }
  const auto image = Image::named("dot", Bundle::open(folder.path()));
  testing::TestTree tree(image, {10, 10});
  const Node& node = *testing::findFirst(tree.root(), "Image");
  // The size in points comes from the plain copy whichever is painted.
  EXPECT_EQ(node.frame().size(), row.painted ? (Size{2, 2}) : (Size{0, 0}));
  Painter painter(10, 10, row.painterScale);
  paintTree(tree.root(), painter);
  const int centre = static_cast<int>(5 * row.painterScale);
  EXPECT_EQ(painter.pixel(centre, centre), row.painted.value_or(Pixel{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Scales, NamedImageTest,
    ::testing::Values(
        NamedImageRow{"one_pixel_a_point", {1, 2, 3}, 1, Pixel{255, 0, 0, 255}},
        NamedImageRow{"two_pixels_a_point", {1, 2, 3}, 2, Pixel{0, 255, 0, 255}},
        NamedImageRow{"three_pixels_a_point", {1, 2, 3}, 3, Pixel{0, 0, 255, 255}},
        NamedImageRow{"between_takes_the_sharper", {1, 2, 3}, 1.5, Pixel{0, 255, 0, 255}},
        NamedImageRow{"beyond_takes_the_sharpest", {1, 2, 3}, 4, Pixel{0, 0, 255, 255}},
        NamedImageRow{"a_missing_copy_takes_the_next_sharper", {1, 3}, 2, Pixel{0, 0, 255, 255}},
        NamedImageRow{"only_the_plain_copy", {1}, 3, Pixel{255, 0, 0, 255}},
        NamedImageRow{"without_the_plain_copy_nothing", {2, 3}, 2, std::nullopt}),
    kit::testing::RowName());

TEST(NamedImage, ATemplatePaintsItsAlphaInTheForegroundColour) {
  testing::TemporaryFolder folder;
  // Opaque red on the left half, transparent on the right.
  Painter painter(4, 2, 1);
  painter.fill(Path::rect({0, 0, 2, 2}), kOneX);
  painter.writePNG(folder.path() / "half.png");
  const auto image = Image::named("half", Bundle::open(folder.path()));
  const Color tint{0, 0, 1, 1};
  for (const auto& [mode, left] :
       {std::pair{TemplateRenderingMode::template_, Pixel{0, 0, 255, 255}},
        std::pair{TemplateRenderingMode::original, Pixel{255, 0, 0, 255}}}) {
    testing::TestTree tree(View(image.renderingMode(mode)).foregroundColor(tint), {4, 2});
    Painter canvas(4, 2, 1);
    paintTree(tree.root(), canvas);
    EXPECT_EQ(canvas.pixel(0, 1), left);
    EXPECT_EQ(canvas.pixel(3, 1), (Pixel{0, 0, 0, 0}));
  }
}

TEST(NamedImage, TheBundleTellsTwoImagesOfOneNameApart) {
  testing::TemporaryFolder first;
  testing::TemporaryFolder second;
  writeSquare(first.path(), "dot", 2, 1, kOneX);
  writeSquare(second.path(), "dot", 3, 1, kTwoX);
  const auto a = Image::named("dot", Bundle::open(first.path()));
  const auto b = Image::named("dot", Bundle::open(second.path()));
  EXPECT_FALSE(a == b);
  EXPECT_EQ(a, Image::named("dot", Bundle::open(first.path())));
  ASSERT_TRUE(a.pixels() && b.pixels());
  EXPECT_EQ(a.pixels()->pixelWidth(), 2);
  EXPECT_EQ(b.pixels()->pixelWidth(), 3);
  // No bundle is the main bundle's resources folder.
  EXPECT_EQ(Image::named("dot"), Image::named("dot", Bundle::main()));
  EXPECT_FALSE(Image::named("dot") == a);
  // A name the bundle lacks gives no pixels at any scale.
  const auto missing = Image::named("no-such-image", Bundle::open(first.path()));
  EXPECT_EQ(missing.pixels(), nullptr);
  EXPECT_EQ(missing.pixels(3), nullptr);
}

}  // namespace
}  // namespace platform::ui
