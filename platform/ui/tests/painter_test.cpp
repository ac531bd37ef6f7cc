/*
 * Paints onto small in-memory canvases and reads single pixels back to pin down fills, alpha,
 * strokes, clips, transforms, opacity groups, bitmaps, text and symbols. Where no scale is given
 * the canvas has one pixel a point, so coordinates in points are also pixel indices. Flat areas
 * are compared exactly, while blended colours mostly go through pixelNear. Text and symbols have
 * no fixed pixels to expect, so those tests count dark pixels in regions instead. Several tests
 * end with an ordinary fill, to show that ignored or refused calls left the painter usable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ui/render/painter.h"
#include "platform/ui/render/system_symbols.h"
#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

using testing::pixelNear;

// Expected results are bytes from 0 to 255, while the colours handed to the painter are fractions
// from 0 to 1, hence a constant of each kind for red and blue.
constexpr Pixel kRedPixel{255, 0, 0, 255};
constexpr Pixel kBluePixel{0, 0, 255, 255};
constexpr Pixel kWhitePixel{255, 255, 255, 255};
constexpr Pixel kEmptyPixel{0, 0, 0, 0};
const Color kPainterRed{1, 0, 0, 1};
const Color kPainterBlue{0, 0, 1, 1};

TEST(PainterSize, IsInPointsTimesTheScale) {
  // A partly covered pixel row counts as a whole one: 84.4 points at scale 3 are 253.2 pixels,
  // which become 254, while 39 points give exactly 117.
  const Painter painter(39, 84.4, 3);
  EXPECT_EQ(painter.pixelWidth(), 117);
  EXPECT_EQ(painter.pixelHeight(), 254);
  EXPECT_EQ(painter.scale(), 3);
  // A size that is not a number or is negative becomes 0, and a scale of 0 becomes 1. Such a
  // painter has no pixels, yet reading one still gives the empty pixel.
  const Painter odd(std::numeric_limits<double>::quiet_NaN(), -4, 0);
  EXPECT_EQ(odd.pixelWidth(), 0);
  EXPECT_EQ(odd.pixelHeight(), 0);
  EXPECT_EQ(odd.scale(), 1);
  EXPECT_EQ(odd.pixel(0, 0), kEmptyPixel);
}

TEST(PainterFill, CoversTheRectangleAtEveryScale) {
  for (const double scale : {1.0, 2.0}) {
    Painter painter(20, 20, scale);
    painter.fill(Path::rect({0, 0, 20, 20}), Color::white);
    painter.fill(Path::rect({5, 5, 10, 10}), kPainterRed);
    // Turns points into device pixels. At scale 2 the square covers pixels 10 to 29, so 14.5
    // probes pixel 29, the last inside, and 15 probes pixel 30, the first outside. Likewise 4.5
    // becomes 9, just before the left edge.
    auto at = [&](double x, double y) {
      return painter.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    EXPECT_EQ(at(5, 5), kRedPixel) << scale;
    EXPECT_EQ(at(14.5, 14.5), kRedPixel) << scale;
    EXPECT_EQ(at(4.5, 10), kWhitePixel) << scale;
    EXPECT_EQ(at(15, 10), kWhitePixel) << scale;
  }
}

TEST(PainterFill, StartsTransparent) {
  const Painter painter(4, 4);
  EXPECT_EQ(painter.pixel(1, 1), kEmptyPixel);
  // Reading outside the canvas is allowed and gives the empty pixel. On a canvas 4 wide, -1 and 4
  // are the nearest columns outside.
  EXPECT_EQ(painter.pixel(-1, 0), kEmptyPixel);
  EXPECT_EQ(painter.pixel(4, 0), kEmptyPixel);
}

TEST(PainterAlpha, CompositesUnpremultipliedColours) {
  Painter painter(10, 10);
  painter.fill(Path::rect({0, 0, 5, 10}), Color::white);
  painter.fill(Path::rect({0, 0, 10, 10}), {1, 0, 0, 0.5});
  // Over white: half red, half white. Read back un-premultiplied over nothing.
  EXPECT_TRUE(pixelNear(painter.pixel(2, 5), {255, 128, 128, 255}));
  // Nothing lies beneath here, so red keeps its full 255 and only alpha is halved: 0.5 * 255 is
  // 127.5, about 128. A premultiplied reading would give a red of 128 as well.
  EXPECT_TRUE(pixelNear(painter.pixel(7, 5), {255, 0, 0, 128}));
}

TEST(PainterAlpha, ClampsChannelsOutOfRange) {
  Painter painter(4, 4);
  // Red 2 and alpha 7 come down to 1, while the green that is not a number and the blue of -1
  // become 0, which leaves opaque red.
  painter.fill(Path::rect({0, 0, 4, 4}), {2, std::numeric_limits<double>::quiet_NaN(), -1, 7});
  EXPECT_EQ(painter.pixel(1, 1), kRedPixel);
}

// A shape filled in red on a transparent canvas, probed at device pixels
// that must be red and pixels that must stay empty.
struct ShapeProbeRow {
  std::string name;
  Size canvas;
  Path shape;
  std::vector<Point> filled;
  std::vector<Point> empty;
};

class PainterShapeTest : public ::testing::TestWithParam<ShapeProbeRow> {};

TEST_P(PainterShapeTest, FillsExactlyItsInside) {
  const auto& row = GetParam();
  Painter painter(row.canvas.width, row.canvas.height);
  painter.fill(row.shape, kPainterRed);
  // The comparison is exact, so probes must keep clear of pixels the outline crosses, where
  // antialiasing leaves partial alpha.
  for (const Point& at : row.filled) {
    EXPECT_EQ(painter.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), kRedPixel)
        << at.x << "," << at.y;
  }
  for (const Point& at : row.empty) {
    EXPECT_EQ(painter.pixel(static_cast<int>(at.x), static_cast<int>(at.y)), kEmptyPixel)
        << at.x << "," << at.y;
  }
}

std::vector<ShapeProbeRow> shapeProbeRows() {
  Path quad;
  quad.move({0, 20});
  // The quadratic's top lies halfway to its control point: at y = 0.
  quad.addQuadCurve({40, 20}, {20, -20});
  quad.closeSubpath();
  // Halfway along, this curve's height is (20 - 3 * 6.67 - 3 * 6.67 + 20) / 8, about 0, so it
  // peaks where the quadratic does. It is left open on purpose of the fill, which closes a subpath
  // by itself.
  Path cubic;
  cubic.move({0, 20});
  cubic.addCurve({40, 20}, {0, -6.67}, {40, -6.67});
  // Probes stand for pixel centres. In the first row, pixel (1, 1) has its centre at 1.5, about 12
  // from the corner circle's centre at (10, 10) and so beyond the radius of 10, while (5, 5) is
  // about 6.4 away and filled. In the wide frame the circle takes the smaller side as its diameter
  // and spans x 10 to 30, which puts 8 and 31 outside.
  return {
      {"rounded_corners_leave_the_corner_pixels",
       {40, 40},
       Path::roundedRect({0, 0, 40, 40}, 10),
       {{10, 1}, {1, 20}, {5, 5}, {20, 20}},
       {{1, 1}, {38, 38}}},
      // A radius past half the height makes a capsule, not a bulging shape.
      {"corner_radius_is_clamped",
       {40, 20},
       Path::roundedRect({0, 0, 40, 20}, 100),
       {{20, 10}, {20, 1}, {10, 10}},
       {{1, 1}, {38, 18}}},
      {"negative_size_spans_the_same_rectangle",
       {20, 20},
       Path::rect({15, 15, -10, -10}),
       {{5, 5}, {14, 14}},
       {{4, 10}, {15, 10}}},
      {"circle_is_centred_in_a_wide_frame",
       {40, 20},
       Path::circle({0, 0, 40, 20}),
       {{20, 10}, {12, 10}},
       {{8, 10}, {31, 10}}},
      {"ellipse_fills_its_frame",
       {40, 20},
       Path::ellipse({0, 0, 40, 20}),
       {{2, 10}, {37, 10}},
       {{3, 2}}},
      {"quadratic_curve", {40, 20}, quad, {{20, 2}}, {{3, 2}}},
      {"cubic_curve", {40, 20}, cubic, {{20, 2}}, {{3, 2}}},
  };
}

INSTANTIATE_TEST_SUITE_P(Shapes, PainterShapeTest, ::testing::ValuesIn(shapeProbeRows()),
                         kit::testing::RowName());

TEST(PainterStroke, CentresTheLineOnThePath) {
  Painter painter(20, 20);
  StrokeStyle style;
  style.lineWidth = 2;
  // Half the width falls on each side of the path: the left edge at x = 5 paints from 4 to 6, so
  // columns 4 and 5 are red and column 6 is already the empty inside.
  painter.stroke(Path::rect({5, 5, 10, 10}), style, kPainterRed);
  EXPECT_EQ(painter.pixel(4, 10), kRedPixel);
  EXPECT_EQ(painter.pixel(5, 10), kRedPixel);
  EXPECT_EQ(painter.pixel(6, 10), kEmptyPixel);
  EXPECT_EQ(painter.pixel(10, 10), kEmptyPixel);
  EXPECT_EQ(painter.pixel(14, 14), kRedPixel);
}

TEST(PainterStroke, DashesAndCaps) {
  Path line;
  line.move({0, 5});
  line.addLine({20, 5});
  StrokeStyle style;
  style.lineWidth = 2;
  style.dash = {4, 4};
  Painter painter(20, 10);
  painter.stroke(line, style, kPainterRed);
  // The dashes cover x 0 to 4 and 8 to 12 with a gap from 4 to 8. The probes sit in the middle of
  // each.
  EXPECT_EQ(painter.pixel(2, 5), kRedPixel);
  EXPECT_EQ(painter.pixel(6, 5), kEmptyPixel);
  EXPECT_EQ(painter.pixel(10, 5), kRedPixel);

  // A pattern Cairo would refuse is a solid line, and painting goes on.
  style.dash = {4, -1};
  Painter solid(20, 10);
  solid.stroke(line, style, kPainterRed);
  // This pixel lay in the gap of the dashed line above, so red here means the pattern was dropped
  // altogether.
  EXPECT_EQ(solid.pixel(6, 5), kRedPixel);

  Path stub;
  stub.move({10, 5});
  stub.addLine({12, 5});
  style.dash.clear();
  style.lineWidth = 4;
  // A square cap lengthens each end by half the line width, here 2 points. The stub from 10 to 12
  // therefore starts at x = 8, and pixel 7 stays empty.
  style.lineCap = LineCap::square;
  Painter capped(20, 10);
  capped.stroke(stub, style, kPainterRed);
  EXPECT_EQ(capped.pixel(8, 5), kRedPixel);
  EXPECT_EQ(capped.pixel(7, 5), kEmptyPixel);
}

TEST(PainterStroke, TrimDrawsPartOfThePath) {
  // A circle starts at its rightmost point and turns clockwise, so its first
  // quarter runs down to the bottom.
  const Path circle = Path::circle({0, 0, 40, 40});
  StrokeStyle style;
  style.lineWidth = 4;
  Painter painter(40, 40);
  painter.stroke(circle, style, kPainterRed, {0, 0.25});
  // Probes on the ring's middle, radius 20.
  const double diagonal = 20 + 20 * std::cos(std::numbers::pi / 4);
  // The diagonal is about 34.1, so this probes (34, 34), halfway through the first quarter. The
  // three probes after it lie at the top, at the left and on the lower left of the ring, all
  // beyond the trimmed quarter.
  EXPECT_EQ(painter.pixel(static_cast<int>(diagonal), static_cast<int>(diagonal)), kRedPixel);
  EXPECT_EQ(painter.pixel(20, 0), kEmptyPixel);
  EXPECT_EQ(painter.pixel(0, 20), kEmptyPixel);
  EXPECT_EQ(painter.pixel(static_cast<int>(40 - diagonal), static_cast<int>(diagonal)),
            kEmptyPixel);

  Painter late(40, 40);
  // The second half runs from the leftmost point over the top back to the right, so the top is
  // painted and the lower right is not.
  late.stroke(circle, style, kPainterRed, {0.5, 1});
  EXPECT_EQ(late.pixel(20, 0), kRedPixel);
  EXPECT_EQ(late.pixel(static_cast<int>(diagonal), static_cast<int>(diagonal)), kEmptyPixel);

  Painter none(40, 40);
  // A trim that ends before it starts, or where it starts, draws nothing. The fraction 0.5 is the
  // leftmost point, which lies on the row scanned below, so even a stray dot there would be seen.
  none.stroke(circle, style, kPainterRed, {0.6, 0.4});
  none.stroke(circle, style, kPainterRed, {0.5, 0.5});
  for (int x = 0; x < 40; ++x) EXPECT_EQ(none.pixel(x, 20), kEmptyPixel) << x;
}

TEST(PainterClip, LimitsDrawingUntilRestored) {
  Painter painter(20, 20);
  // The clip belongs to the saved state and goes away with restore. Pixel (1, 1) lies in the
  // corner outside the circle, so it stays empty under the clip and takes the blue afterwards.
  painter.save();
  painter.clip(Path::circle({0, 0, 20, 20}));
  painter.fill(Path::rect({0, 0, 20, 20}), kPainterRed);
  EXPECT_EQ(painter.pixel(10, 10), kRedPixel);
  EXPECT_EQ(painter.pixel(1, 1), kEmptyPixel);
  painter.restore();
  painter.fill(Path::rect({0, 0, 3, 3}), kPainterBlue);
  EXPECT_EQ(painter.pixel(1, 1), kBluePixel);
}

TEST(PainterClip, NestedClipsIntersect) {
  Painter painter(20, 20);
  painter.save();
  painter.clip(Path::rect({0, 0, 10, 20}));
  painter.save();
  painter.clip(Path::rect({0, 0, 20, 10}));
  painter.fill(Path::rect({0, 0, 20, 20}), kPainterRed);
  painter.restore();
  // Only the inner clip is gone by now. The outer one still cuts this strip at x = 10, so (5, 17)
  // turns blue and (15, 17) stays empty.
  painter.fill(Path::rect({0, 15, 20, 5}), kPainterBlue);
  painter.restore();
  EXPECT_EQ(painter.pixel(5, 5), kRedPixel);
  EXPECT_EQ(painter.pixel(15, 5), kEmptyPixel);
  EXPECT_EQ(painter.pixel(5, 17), kBluePixel);
  EXPECT_EQ(painter.pixel(15, 17), kEmptyPixel);
}

TEST(PainterTransform, TranslatesAndRotates) {
  Painter painter(40, 20);
  painter.save();
  painter.translate(10, 0);
  painter.fill(Path::rect({0, 0, 5, 5}), kPainterRed);
  painter.restore();
  EXPECT_EQ(painter.pixel(12, 2), kRedPixel);
  EXPECT_EQ(painter.pixel(2, 2), kEmptyPixel);

  // A quarter turn clockwise about (30, 0) takes (30..40, 0..5) to (25..30, 0..10).
  painter.save();
  painter.translate(30, 0);
  painter.rotate(std::numbers::pi / 2);
  painter.fill(Path::rect({0, 0, 10, 5}), kPainterBlue);
  painter.restore();
  // Inside the turned rectangle but below the unturned one, which reaches only to y = 5. The next
  // probe lies where the rectangle would be without the turn.
  EXPECT_EQ(painter.pixel(27, 7), kBluePixel);
  EXPECT_EQ(painter.pixel(35, 2), kEmptyPixel);
}

TEST(PainterOpacity, CompositesAGroupAsOneLayer) {
  Painter painter(30, 10);
  painter.fill(Path::rect({0, 0, 30, 10}), Color::white);
  // The opacity is applied once, when the group ends. Halving each fill on its own would mix red
  // into the overlap and give about (128, 64, 192) instead of the (128, 128, 255) expected below.
  painter.beginOpacityGroup(0.5);
  painter.fill(Path::rect({0, 0, 20, 10}), kPainterRed);
  painter.fill(Path::rect({10, 0, 20, 10}), kPainterBlue);
  painter.endOpacityGroup();
  EXPECT_TRUE(pixelNear(painter.pixel(5, 5), {255, 128, 128, 255}));
  // The overlap shows the top colour only: the group was flattened first.
  EXPECT_TRUE(pixelNear(painter.pixel(15, 5), {128, 128, 255, 255}));
  EXPECT_TRUE(pixelNear(painter.pixel(25, 5), {128, 128, 255, 255}));
}

TEST(PainterOpacity, UnpairedPopsAreIgnored) {
  Painter painter(10, 10);
  // With nothing saved and no group open, both calls must do nothing.
  painter.restore();
  painter.endOpacityGroup();
  painter.beginOpacityGroup(0.5);
  painter.restore();  // a group is open: ignored
  painter.fill(Path::rect({0, 0, 10, 10}), kPainterRed);
  painter.endOpacityGroup();
  painter.save();
  painter.endOpacityGroup();  // a saved state is open: ignored
  painter.restore();
  // The alpha of 128 shows that the group was still open when the red was painted. Had the ignored
  // restore closed it, the red would be opaque.
  EXPECT_TRUE(pixelNear(painter.pixel(5, 5), {255, 0, 0, 128}));
  painter.fill(Path::rect({0, 0, 2, 2}), kPainterBlue);
  EXPECT_EQ(painter.pixel(1, 1), kBluePixel);
}

TEST(PainterInput, DoubtfulValuesDrawNothingAndPaintingGoesOn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Painter painter(10, 10);
  Path broken;
  broken.move({0, 0});
  broken.addLine({nan, 10});
  broken.addLine({10, 10});
  painter.fill(broken, kPainterRed);
  painter.fill(Path::rect({nan, 0, 10, 10}), kPainterRed);
  StrokeStyle style;
  style.lineWidth = -2;
  painter.stroke(Path::rect({1, 1, 8, 8}), style, kPainterRed);
  // No save surrounds these two calls, so a transform they managed to change would still apply to
  // the last fill. Both have to leave it as it was.
  painter.translate(nan, 1);
  painter.rotate(std::numeric_limits<double>::infinity());
  painter.drawText("abc", {}, {nan, 0, 10, 10}, Color::black);
  for (int x = 0; x < 10; ++x) EXPECT_EQ(painter.pixel(x, x), kEmptyPixel) << x;

  // A Cairo context that has run into an error ignores the drawing that follows, so this plain
  // fill shows that none of the bad values reached it in a form it rejects.
  painter.fill(Path::rect({0, 0, 10, 10}), kPainterRed);
  EXPECT_EQ(painter.pixel(5, 5), kRedPixel);
}

// A bitmap of `width` x `height` pixels, transparent but for an opaque
// dark-red rectangle over its left half.
Bitmap halfFilledTestBitmap(const std::filesystem::path& folder, int width, int height) {
  Painter painter(width, height);
  painter.fill(Path::rect({0, 0, width / 2.0, static_cast<double>(height)}), {0.5, 0, 0, 1});
  const auto file = folder / "half.png";
  // The file stays in the folder after the call, and ReadsBackWhatWasWritten opens it again for
  // its bytes. A second call with the same folder overwrites it.
  painter.writePNG(file);
  // A file that can't be read back throws here and fails the test that called, instead of handing
  // on an empty bitmap.
  return Bitmap::readPNG(file).value();
}

TEST(PainterBitmap, ReadsBackWhatWasWritten) {
  testing::TemporaryFolder folder;
  const Bitmap bitmap = halfFilledTestBitmap(folder.path(), 8, 4);
  EXPECT_EQ(bitmap.pixelWidth(), 8);
  EXPECT_EQ(bitmap.pixelHeight(), 4);
  EXPECT_EQ(bitmap.pixel(1, 1), (Pixel{128, 0, 0, 255}));
  EXPECT_EQ(bitmap.pixel(6, 1), kEmptyPixel);
  EXPECT_EQ(bitmap.pixel(8, 0), kEmptyPixel);

  std::ifstream in(folder.path() / "half.png", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  const auto decoded = Bitmap::decodePNG(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(testing::imagesNear(*decoded, bitmap, 0));

  // Forty bytes hold the PNG signature and the header chunk but no complete image, and 64 bytes of
  // value 7 lack even the signature. Both must give no bitmap, as must a file that does not exist.
  EXPECT_FALSE(Bitmap::decodePNG(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 40)));
  EXPECT_FALSE(Bitmap::decodePNG(std::vector<std::uint8_t>(64, 7)));
  EXPECT_FALSE(Bitmap::readPNG(folder.path() / "missing.png"));
}

TEST(PainterBitmap, StretchesOrFitsIntoTheFrame) {
  testing::TemporaryFolder folder;
  const Bitmap bitmap = halfFilledTestBitmap(folder.path(), 10, 20);
  const Pixel darkRedPixel{128, 0, 0, 255};

  Painter stretched(40, 40);
  // Without a scaling argument each axis stretches by its own factor, 4 across and 2 down, so the
  // filled half covers x 0 to 20.
  stretched.drawBitmap(bitmap, {0, 0, 40, 40});
  EXPECT_EQ(stretched.pixel(10, 20), darkRedPixel);
  EXPECT_EQ(stretched.pixel(30, 20), kEmptyPixel);

  // Fitted: 20 x 40 centred, so the filled half spans x 10 ... 20.
  Painter fitted(40, 40);
  fitted.drawBitmap(bitmap, {0, 0, 40, 40}, ImageScaling::aspectFit);
  EXPECT_EQ(fitted.pixel(5, 20), kEmptyPixel);
  EXPECT_EQ(fitted.pixel(15, 20), darkRedPixel);
  EXPECT_EQ(fitted.pixel(25, 20), kEmptyPixel);
}

TEST(PainterBitmap, TemplateImagesTakeTheTint) {
  testing::TemporaryFolder folder;
  const Bitmap bitmap = halfFilledTestBitmap(folder.path(), 10, 10);
  Painter painter(20, 20);
  painter.fill(Path::rect({0, 0, 20, 20}), Color::white);
  // Only the bitmap's alpha counts: its dark red gives way to the tint, and its transparent half
  // leaves the white beneath untouched.
  painter.drawTemplateBitmap(bitmap, {0, 0, 20, 20}, {0, 0.5, 0, 1});
  EXPECT_TRUE(pixelNear(painter.pixel(5, 10), {0, 128, 0, 255}));
  EXPECT_EQ(painter.pixel(15, 10), kWhitePixel);

  Painter translucent(20, 20);
  // The tint's alpha multiplies the bitmap's, so an opaque pixel under a half-transparent tint
  // ends at about 128.
  translucent.drawTemplateBitmap(bitmap, {0, 0, 20, 20}, {0, 0, 1, 0.5});
  EXPECT_TRUE(pixelNear(translucent.pixel(5, 10), {0, 0, 255, 128}));
}

TEST(PainterBitmap, WritingWhereNoFileCanBeFails) {
  const Painter painter(4, 4);
  // Caught by hand because the message is checked too: it must name the path that could not be
  // written.
  try {
    painter.writePNG("/nonexistent-folder/image.png");
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("/nonexistent-folder/image.png"), std::string::npos);
  }
}

// The dark pixels (any channel below half, mostly opaque) of a region, in
// device pixels.
struct DarkPixelCount {
  int count = 0;
  double sumX = 0;
  // The mean column in device pixels, or 0 when no dark pixel was found, which avoids dividing by
  // zero.
  double meanX() const { return count ? sumX / count : 0; }
};

// The region takes in x0 and y0 but not x1 and y1, and is cut to the canvas, so callers may pass
// bounds that reach past it.
DarkPixelCount countDarkPixels(const Painter& painter, int x0, int y0, int x1, int y1) {
  DarkPixelCount dark;
  for (int y = std::max(y0, 0); y < std::min(y1, painter.pixelHeight()); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, painter.pixelWidth()); ++x) {
      const Pixel p = painter.pixel(x, y);
      // Looks at red and alpha only, which is enough for the callers here, as they paint black on
      // white. An antialiased edge pixel counts once it is more than about half covered.
      if (p.alpha > 200 && p.red < 128) {
        ++dark.count;
        dark.sumX += x;
      }
    }
  }
  return dark;
}

TEST(PainterText, DrawsInsideTheMeasuredFrame) {
  const TextStyle style = testing::dejaVuStyle(17);
  const auto metrics = PangoTextMeasurer().measure("Hello, world", style, std::nullopt);
  for (const double scale : {1.0, 3.0}) {
    Painter painter(200, 60, scale);
    painter.fill(Path::rect({0, 0, 200, 60}), Color::white);
    const Rect frame{20, 10, metrics.width, metrics.height};
    painter.drawText("Hello, world", style, frame, Color::black);
    auto px = [&](double points) { return static_cast<int>(std::floor(points * scale)); };
    // The end of the region is exclusive, so 1 is added to keep the pixel in which the frame's
    // right or bottom edge falls.
    const auto inside = countDarkPixels(painter, px(frame.x), px(frame.y), px(frame.maxX()) + 1,
                                        px(frame.maxY()) + 1);
    // The area of the glyphs grows with the square of the scale, so the least count is 40 at scale
    // 1 and 360 at scale 3. The comparison after it counts the whole canvas, and an equal number
    // means nothing dark lies outside the frame.
    EXPECT_GT(inside.count, 40 * scale * scale) << scale;
    EXPECT_EQ(countDarkPixels(painter, 0, 0, painter.pixelWidth(), painter.pixelHeight()).count,
              inside.count)
        << "dark pixels outside the measured frame at scale " << scale;
  }
}

TEST(PainterText, AlignsLinesWithinTheFrame) {
  TextStyle style = testing::dejaVuStyle(17);
  // Each call sets the alignment on the shared style and paints on a fresh canvas, so the three
  // results do not mix. The short word's mean column then tells where in the 300 points it landed.
  auto meanX = [&](TextAlignment alignment) {
    style.alignment = alignment;
    Painter painter(300, 40);
    painter.fill(Path::rect({0, 0, 300, 40}), Color::white);
    painter.drawText("Hi", style, {0, 0, 300, 40}, Color::black);
    return countDarkPixels(painter, 0, 0, 300, 40).meanX();
  };
  EXPECT_LT(meanX(TextAlignment::leading), 30);
  EXPECT_NEAR(meanX(TextAlignment::center), 150, 10);
  EXPECT_GT(meanX(TextAlignment::trailing), 270);
}

TEST(PainterText, DrawsOnlyTheLinesWithinTheLimit) {
  TextStyle style = testing::dejaVuStyle(17);
  const auto line = PangoTextMeasurer().measure("one", style, std::nullopt);
  style.lineLimit = 1;
  Painter painter(100, 100);
  painter.fill(Path::rect({0, 0, 100, 100}), Color::white);
  painter.drawText("one\ntwo\nthree", style, {0, 0, 100, 100}, Color::black);
  // The measured height of one line splits the canvas: the first line must show above it, and
  // nothing may be dark below, where the second and third lines would go.
  EXPECT_GT(countDarkPixels(painter, 0, 0, 100, static_cast<int>(line.height)).count, 20);
  EXPECT_EQ(countDarkPixels(painter, 0, static_cast<int>(line.height) + 1, 100, 100).count, 0);
}

// Placed so that only a strip of it falls on the canvas (100 x 60): from
// above, from the left and from the right, plain, clipped and turned.
struct PartlyShownTextRow {
  std::string name;
  Rect frame;
  // Null for rows that need no clip or transform. The lambdas in the rows capture nothing, so they
  // convert to this plain function pointer.
  void (*setUp)(Painter&) = nullptr;
};

class PainterPartlyShownTextTest : public ::testing::TestWithParam<PartlyShownTextRow> {};

TEST_P(PainterPartlyShownTextTest, DrawsWhatShows) {
  const TextStyle style = testing::dejaVuStyle(17);
  Painter painter(100, 60);
  painter.fill(Path::rect({0, 0, 100, 60}), Color::white);
  // Saved before the row's setup so that restore takes back whatever clip or transform it made.
  painter.save();
  if (GetParam().setUp) GetParam().setUp(painter);
  painter.drawText("Mmmm Wwww Mmmm Wwww Mmmm Wwww", style, GetParam().frame, Color::black);
  painter.restore();
  EXPECT_GT(countDarkPixels(painter, 0, 0, 100, 60).count, 10);
}

// The frames are given before the row's transform, so a frame can lie off the canvas and still be
// painted on it: in the last row 1000 - 980 puts the top at y = 20. Judging the frame by its own
// numbers alone would lose that text.
INSTANTIATE_TEST_SUITE_P(
    Rows, PainterPartlyShownTextTest,
    ::testing::Values(PartlyShownTextRow{"bottom lines from above", {0, -60, 100, 200}},
                      PartlyShownTextRow{"top line at the bottom edge", {0, 50, 100, 200}},
                      PartlyShownTextRow{"right end from the left", {-40, 0, 60, 60}},
                      PartlyShownTextRow{"left end at the right edge", {90, 0, 300, 60}},
                      PartlyShownTextRow{"inside a clip",
                                         {0, 30, 100, 60},
                                         [](Painter& p) {
                                           p.clip(Path::rect({0, 30, 100, 30}));
                                         }},
                      PartlyShownTextRow{"turned a quarter, first line at the left edge",
                                         {0, 30, 60, 60},
                                         [](Painter& p) {
                                           // After the move and the turn a point (x, y) lands at
                                           // (50 - y, x). The frame's top at y = 30 thus becomes
                                           // the column x = 20, and further lines run left from
                                           // there off the canvas.
                                           p.translate(50, 0);
                                           p.rotate(std::numbers::pi / 2);
                                         }},
                      PartlyShownTextRow{"moved from far below",
                                         {0, 1000, 100, 60},
                                         [](Painter& p) { p.translate(0, -980); }}),
    kit::testing::RowName());

struct PainterSymbolRow {
  std::string name;
};

class PainterSymbolTest : public ::testing::TestWithParam<PainterSymbolRow> {};

TEST_P(PainterSymbolTest, DrawsWithinItsFrame) {
  Painter painter(40, 30);
  painter.fill(Path::rect({0, 0, 40, 30}), Color::white);
  EXPECT_TRUE(painter.drawSymbol(GetParam().name, {10, 5, 20, 20}, Color::black));
  // The region is the symbol's frame, x 10 to 30 and y 5 to 25. As above, equal counts for the
  // frame and the whole canvas mean nothing spilled over.
  EXPECT_GT(countDarkPixels(painter, 10, 5, 30, 25).count, 15);
  EXPECT_EQ(countDarkPixels(painter, 0, 0, 40, 30).count,
            countDarkPixels(painter, 10, 5, 30, 25).count);
}

// Makes one row for each name the symbol table lists, so a symbol added there is tested without a
// change here.
std::vector<PainterSymbolRow> painterSymbolRows() {
  std::vector<PainterSymbolRow> rows;
  for (const auto name : systemSymbolNames()) rows.push_back({std::string(name)});
  return rows;
}

INSTANTIATE_TEST_SUITE_P(Names, PainterSymbolTest, ::testing::ValuesIn(painterSymbolRows()),
                         kit::testing::RowName());

TEST(PainterSymbols, UnknownNamesDrawNothing) {
  Painter painter(20, 20);
  // The return value tells a caller that the name is unknown, and isSystemSymbol must give the
  // same answer without painting.
  EXPECT_FALSE(painter.drawSymbol("no.such.symbol", {0, 0, 20, 20}, Color::black));
  EXPECT_FALSE(isSystemSymbol("no.such.symbol"));
  EXPECT_TRUE(isSystemSymbol("xmark"));
  for (int x = 0; x < 20; ++x) EXPECT_EQ(painter.pixel(x, x), kEmptyPixel);
}

}  // namespace
}  // namespace platform::ui
