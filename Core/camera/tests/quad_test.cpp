/*
 * Checks the geometry of a four-cornered shape and the free helpers around it: measuring, tilt
 * ratios, outline, coordinate transforms, JSON coding, rectangle arithmetic and the choice of
 * barcode symbologies. Two constant shapes, one upright and one tilted, are shared by several
 * cases, and the expected values follow by hand from their corners. Results that rotation or
 * scaling may round are compared within a small tolerance, the others exactly. Two suites are
 * driven by tables, one body running once for each row.
 */
#include "Core/camera/quad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/coding/coding.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::Point;
using platform::Rect;
using platform::Size;

// The constructor takes the corners going round from the top left: top right, bottom right, then
// bottom left. Here y grows downwards.
const Quad kSquare({0, 0}, {4, 0}, {4, 3}, {0, 3});
// Narrower at the right and at the bottom.
const Quad kTilted({0, 0}, {10, 1}, {10, 9}, {0, 10});

// Pointers to members let one loop compare the four corners. A failure is reported at these lines,
// not at the caller's.
void expectNear(const Quad& actual, const Quad& expected) {
  for (auto corner : {&Quad::topLeft, &Quad::topRight, &Quad::bottomRight, &Quad::bottomLeft}) {
    EXPECT_NEAR((actual.*corner).x, (expected.*corner).x, 1e-9);
    EXPECT_NEAR((actual.*corner).y, (expected.*corner).y, 1e-9);
  }
}

TEST(QuadTest, MeasuresItsSidesAndExtremes) {
  EXPECT_EQ(kSquare.perimeter(), 14);
  EXPECT_EQ(kSquare.minX(), 0);
  EXPECT_EQ(kSquare.maxX(), 4);
  EXPECT_EQ(kSquare.minY(), 0);
  EXPECT_EQ(kSquare.maxY(), 3);
  EXPECT_EQ(kTilted.asRect(), Rect::make(0, 0, 10, 10));
  // These corners are out of their usual places. The x values 5, 1, 3, 4 run from 1 to 5 and the y
  // values 6, 9, 2, 4 from 2 to 9, so the bounds must come from all four corners, not from topLeft
  // and bottomRight.
  EXPECT_EQ(Quad({5, 6}, {1, 9}, {3, 2}, {4, 4}).asRect(), Rect::make(1, 2, 4, 7));
}

TEST(QuadTest, CoincidentCornersHaveNoSize) {
  const Quad point({2, 2}, {2, 2}, {2, 2}, {2, 2});
  EXPECT_EQ(point.perimeter(), 0);
  EXPECT_EQ(point.asRect(), Rect::make(2, 2, 0, 0));
  // Plain division: a side of length zero gives no number.
  EXPECT_TRUE(std::isnan(point.tiltRatios().x));
  // The left side has length zero and the right side the square root of 2, so the quotient is
  // infinite instead of NaN.
  EXPECT_TRUE(std::isinf(Quad({0, 0}, {0, 0}, {1, 1}, {0, 0}).tiltRatios().x));
}

TEST(QuadTest, TiltRatiosCompareOppositeSides) {
  EXPECT_EQ(kSquare.tiltRatios(), (Point{0, 0}));
  const Point tilt = kTilted.tiltRatios();
  EXPECT_NEAR(tilt.x, 20, 1e-9);  // right 8, left 10
  // Top and bottom both span 10 across and 1 down, so their ratio is 1 and the tilt is 0 although
  // neither side is level.
  EXPECT_NEAR(tilt.y, (1 - std::hypot(10, 1) / std::hypot(10, 1)) * 100, 1e-9);
  // The right side is 12 and the left 10: (1 - 12/10) * 100 = -20. The sign tells which side is
  // longer.
  EXPECT_LT(Quad({0, 0}, {10, -1}, {10, 11}, {0, 10}).tiltRatios().x, 0);
}

TEST(QuadTest, DrawsItsOutlineInCornerOrder) {
  const auto path = kSquare.path();
  const auto& elements = path.elements();
  // One move, three further corners and the close; the last side comes from closing the path, not
  // from another point.
  ASSERT_EQ(elements.size(), 5U);
  EXPECT_EQ(elements[0].kind, platform::ui::PathElement::Kind::move);
  EXPECT_EQ(elements[2].points[0], (platform::ui::Point{4, 3}));
  EXPECT_EQ(elements[3].points[0], (platform::ui::Point{0, 3}));
  EXPECT_EQ(elements[4].kind, platform::ui::PathElement::Kind::closeSubpath);
}

TEST(QuadTest, DescribesItsCornersInOrder) {
  EXPECT_EQ(Quad({0, 0.5}, {4, 0}, {4, 3}, {-1, 3}).description(),
            "{{0, 0.5}, {4, 0}, {4, 3}, {-1, 3}}");
}

TEST(QuadTest, TransformsKeepEachCornerInItsRole) {
  // Each y becomes 3 - y, so topLeft goes from (0, 0) to (0, 3) and is still called topLeft.
  EXPECT_EQ(kSquare.toCartesian(3), Quad({0, 3}, {4, 3}, {4, 0}, {0, 0}));
  // Mirroring twice at the same height undoes itself: 7 - (7 - y) = y.
  EXPECT_EQ(kTilted.toCartesian(7).toCartesian(7), kTilted);
  EXPECT_EQ(kSquare.normalised({4, 3}), Quad({0, 0}, {1, 0}, {1, 1}, {0, 1}));
  // Scaling comes before the shift: (4, 3) doubles to (8, 6) and then moves to (9, 7).
  EXPECT_EQ(kSquare.applying(platform::AffineTransform{2, 0, 0, 2, 1, 1}),
            Quad({1, 1}, {9, 1}, {9, 7}, {1, 7}));
  // A quarter turn moves the points, not the names.
  expectNear(kSquare.applying(platform::AffineTransform::rotation(M_PI / 2)),
             Quad({0, 0}, {0, 4}, {-3, 4}, {-3, 0}));
}

TEST(QuadTest, NormalisingByZeroGivesNoFiniteCoordinates) {
  // Only the width is zero: the left corners give 0/0, which is NaN, and the right ones 4/0, which
  // is infinite.
  const Quad normalised = kSquare.normalised({0, 3});
  EXPECT_TRUE(std::isnan(normalised.topLeft.x));
  EXPECT_TRUE(std::isinf(normalised.topRight.x));
}

TEST(QuadTest, AspectFillMapsAnImageOfTheSameShapeOntoTheArea) {
  const Size image{400, 300};
  const Quad corners({0, 0}, {400, 0}, {400, 300}, {0, 300});
  // Both ratios are 0.5 (200/400 and 150/300), so (400, 300) shrinks to (200, 150) and the area's
  // origin moves it to (210, 170).
  expectNear(corners.aspectFillScale(image, Rect::make(10, 20, 200, 150)),
             Quad({10, 20}, {210, 20}, {210, 170}, {10, 170}));
  // A wider image overflows left and right by equal amounts.
  const Quad wide = corners.aspectFillScale(image, Rect::make(0, 0, 300, 300));
  // The ratios are 300/400 and 300/300; the larger, 1, keeps the image 400 wide in an area of 300,
  // which leaves 50 over on each side.
  EXPECT_NEAR(wide.topLeft.x, -50, 1e-9);
  EXPECT_NEAR(wide.topRight.x, 350, 1e-9);
  EXPECT_NEAR(wide.bottomLeft.y, 300, 1e-9);
}

TEST(QuadTest, ATransformBuiltFromItsPartsMatchesTheAspectFill) {
  const Size image{400, 300};
  const Rect area = Rect::make(0, 0, 300, 300);
  const auto s = scaleTransform(image, area.size);
  EXPECT_EQ(s.a, 1);
  const auto move = translateTransform(Rect::make(0, 0, 400, 300), area);
  // The shift takes centre to centre: from x = 200 to x = 150.
  EXPECT_EQ(move.tx, -50);
  EXPECT_EQ(move.ty, 0);
}

TEST(QuadTest, CodesItsFourCornersUnderTheirNames) {
  const std::string json = platform::JSONEncoder().encodeToString(kTilted);
  // The text has bottomLeft before bottomRight, the reverse of the constructor's order. Strings
  // are compared whole, so key order matters here.
  EXPECT_EQ(json, R"({"topLeft":{"x":0,"y":0},"topRight":{"x":10,"y":1},)"
                  R"("bottomLeft":{"x":0,"y":10},"bottomRight":{"x":10,"y":9}})");
  EXPECT_EQ(platform::JSONDecoder().decode<Quad>(json), kTilted);
  // Decoding goes by key: the corners may come in another order, and an unknown key is ignored.
  EXPECT_EQ(platform::JSONDecoder().decode<Quad>(
                R"({"extra":1,"bottomRight":{"x":1,"y":2},"bottomLeft":{"x":3,"y":4},)"
                R"("topRight":{"x":5,"y":6},"topLeft":{"x":7.5,"y":8}})"),
            Quad({7.5, 8}, {5, 6}, {1, 2}, {3, 4}));
}

TEST(QuadTest, DecodingFailsAsTheDecoderDoes) {
  using Kind = platform::DecodingError::Kind;
  // A decode that succeeds gives an empty optional, which equals no kind, so the comparison fails
  // instead of passing unnoticed.
  const auto kindOf = [](const std::string& json) {
    try {
      platform::JSONDecoder().decode<Quad>(json);
    } catch (const platform::DecodingError& error) {
      return std::optional(error.kind());
    }
    return std::optional<Kind>();
  };
  EXPECT_EQ(kindOf(R"({"topLeft":{"x":0,"y":0}})"), Kind::keyNotFound);
  // A key missing inside a corner is reported as the same kind as a missing corner.
  EXPECT_EQ(kindOf(R"({"topLeft":{"x":0},"topRight":{"x":0,"y":0},)"
                   R"("bottomLeft":{"x":0,"y":0},"bottomRight":{"x":0,"y":0}})"),
            Kind::keyNotFound);
  EXPECT_EQ(kindOf(R"({"topLeft":{"x":"0","y":0},"topRight":{"x":0,"y":0},)"
                   R"("bottomLeft":{"x":0,"y":0},"bottomRight":{"x":0,"y":0}})"),
            Kind::typeMismatch);
}

TEST(QuadTest, ItTakesTheCornersOfARectangleObservation) {
  const platform::VNRectangleObservation observation{
      {0.1, 0.9}, {0.9, 0.9}, {0.9, 0.1}, {0.1, 0.1}};
  // The corners are taken over by role, with y unflipped: topLeft keeps the larger y of 0.9.
  EXPECT_EQ(Quad(observation), Quad({0.1, 0.9}, {0.9, 0.9}, {0.9, 0.1}, {0.1, 0.1}));
  EXPECT_NEAR(perimeter(observation), 3.2, 1e-12);
}

TEST(RectangleHelpersTest, RectanglesFromExtremes) {
  EXPECT_EQ(rect(1.0, 2.0, 4.0, 8.0), Rect::make(1, 2, 3, 6));
  // The float form subtracts before widening.
  const Rect narrow = rect(0.1f, 0.0f, 0.3f, 1.0f);
  EXPECT_EQ(narrow.size.width, static_cast<double>(0.3f - 0.1f));
  EXPECT_EQ(narrow.origin.x, static_cast<double>(0.1f));
}

TEST(RectangleHelpersTest, PerimeterIsOfTheStandardisedRectangle) {
  EXPECT_EQ(perimeter(Rect::make(0, 0, 4, 3)), 14);
  // The same rectangle written from its opposite corner; adding up the raw sizes would give -14.
  EXPECT_EQ(perimeter(Rect::make(4, 3, -4, -3)), 14);
}

struct WidthRow {
  std::string name;
  Rect rect;
  double width;
  Rect expected;
};

class WithWidthTest : public ::testing::TestWithParam<WidthRow> {};

TEST_P(WithWidthTest, CentresTheWidthButNeverLeftOfZero) {
  EXPECT_EQ(withWidth(GetParam().rect, GetParam().width), GetParam().expected);
}

// In the first row the middle is 10 + 50 = 60, so a width of 40 starts at 40. In the second it is
// 50, and 50 - 60 = -10 is held at 0 while the width stays 120.
INSTANTIATE_TEST_SUITE_P(Rows, WithWidthTest,
                         ::testing::Values(WidthRow{"centred", Rect::make(10, 5, 100, 20), 40,
                                                    Rect::make(40, 5, 40, 20)},
                                           WidthRow{"wider than twice the middle",
                                                    Rect::make(0, 5, 100, 20), 120,
                                                    Rect::make(0, 5, 120, 20)}),
                         kit::testing::RowName());

TEST(RectangleHelpersTest, AWidthThatIsNoNumberStartsAtZero) {
  // Comparisons with NaN are false, so the order of operands in a clamp decides whether NaN or
  // zero comes out; zero has to win.
  EXPECT_EQ(withWidth(Rect::make(0, 5, 100, 20), std::numeric_limits<double>::quiet_NaN()).origin.x,
            0);
}

TEST(RectangleHelpersTest, MarginsGrowAndShrinkAboutTheCentre) {
  const Rect frame = Rect::make(10, 20, 100, 50);
  EXPECT_EQ(withMargins(frame, 0, 0), frame);
  // Margins are percentages of each side, split evenly: 20% of 100 adds 20 to the width and moves
  // x by 10, and 10% of 50 adds 5 to the height and moves y by 2.5.
  EXPECT_EQ(withMargins(frame, 20, 10), Rect::make(0, 17.5, 120, 55));
  EXPECT_EQ(withMargins(frame, -100, -100), Rect::make(60, 45, 0, 0));
  // Here the amount is absolute and is added once to each dimension, not once at each edge.
  EXPECT_EQ(expanded(Size{3, 4}, 2), (Size{5, 6}));
}

TEST(RectangleHelpersTest, AspectFillTakesTheLargerRatio) {
  EXPECT_EQ(scaleTransform({100, 100}, {200, 300}).a, 3);
  EXPECT_EQ(scaleTransform({100, 100}, {300, 200}).d, 3);
  // A ratio that is no number gives the width's, number or not.
  EXPECT_EQ(scaleTransform({100, 0}, {300, 0}).a, 3);
  EXPECT_TRUE(std::isnan(scaleTransform({0, 100}, {0, 300}).a));
}

struct BarcodeRow {
  std::string name;
  std::string symbology;
  std::vector<std::string> expected;
};

class BarcodeRequestTest : public ::testing::TestWithParam<BarcodeRow> {};

TEST_P(BarcodeRequestTest, SelectsTheSymbologiesThatContainTheName) {
  bool called = false;
  // Building the request does not run the handler; the test calls it by hand below, so no
  // detection takes place.
  auto request = barcodeRequest(GetParam().symbology,
                                [&](platform::VNDetectBarcodesRequest&) { called = true; });
  EXPECT_EQ(request.symbologies, GetParam().expected);
  request.completionHandler(request);
  EXPECT_TRUE(called);
}

// A row's text matches anywhere in a symbology's name, whatever the case, so "qr" also finds
// microQR. Vectors compare in order, so the order of the result is fixed too, and no match gives
// an empty list.
INSTANTIATE_TEST_SUITE_P(
    Names, BarcodeRequestTest,
    ::testing::Values(BarcodeRow{"one", "qr", {"microQR", "qr"}},
                      BarcodeRow{"a family",
                                 "code39",
                                 {"code39", "code39Checksum", "code39FullASCII",
                                  "code39FullASCIIChecksum"}},
                      BarcodeRow{"case ignored", "PDF417", {"microPDF417", "pdf417"}},
                      BarcodeRow{"none", "nothing-like-it", {}}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
