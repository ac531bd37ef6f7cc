// The shutter: its face and ring at the sizes it is offered, its taps, and
// what the real renderer paints of it in light and dark.

#include "Core/ui/components/pralix_capture_button.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/screen.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/inspector.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/shape.h"
#include "platform/ui/tests/view_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

// Within the tolerance on every channel.
::testing::AssertionResult pixelNear(const ui::Pixel& actual, const ui::Pixel& expected) {
  // 8 steps out of 255 leave room for blending and rounding while black and white stay far apart.
  constexpr int kTolerance = 8;
  const int most =
      std::max({std::abs(actual.red - expected.red), std::abs(actual.green - expected.green),
                std::abs(actual.blue - expected.blue), std::abs(actual.alpha - expected.alpha)});
  if (most <= kTolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "pixel (" << int(actual.red) << "," << int(actual.green) << "," << int(actual.blue)
         << "," << int(actual.alpha) << "), expected (" << int(expected.red) << ","
         << int(expected.green) << "," << int(expected.blue) << "," << int(expected.alpha) << ")";
}

// The face and the ring are given as the squares around their circles. The ring's square lies 5
// points inside the face's on every side, so its side is 10 points shorter.
struct SizeCase {
  std::string name;
  ui::Size offered;
  ui::Rect face;
  ui::Rect ringFrame;
};

class ShutterSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ShutterSize, FillsItsFrameWithTheRingFivePointsInside) {
  TestTree tree(PralixCaptureButton([] {}), GetParam().offered);
  auto circles = ui::testing::findAll(tree.root(), "Circle");
  // Both circles are needed before they are indexed. They come in drawing order, the face first
  // and the ring on top of it.
  ASSERT_EQ(circles.size(), 2u);
  const auto& face = dynamic_cast<const ui::ShapeViewImpl&>(circles[0]->impl());
  const auto& ring = dynamic_cast<const ui::ShapeViewImpl&>(circles[1]->impl());
  // The path is compared and not the node's frame, because a frame can be wider than the circle
  // drawn in it, as 100 by 60 is.
  EXPECT_EQ(face.path(circles[0]->frame()), ui::Path::circle(GetParam().face));
  EXPECT_EQ(ring.path(circles[1]->frame()), ui::Path::circle(GetParam().ringFrame));
  // The ring is a line centred on its circle, so its 3 points reach 1.5 to either side of it.
  EXPECT_EQ(ring.paint(), ui::ShapeViewImpl::Paint::stroke);
  EXPECT_EQ(ring.style().lineWidth, 3);
}

// A face larger than the offer stays centred and overhangs evenly: (30 - 44) / 2 = -7, and the
// ring starts at -7 + 5 = -2. In 100 by 60 the spare width is halved, which puts the face at x =
// 20.
INSTANTIATE_TEST_SUITE_P(
    Shutter, ShutterSize,
    ::testing::Values(
        // Never below 44 points: a 44-point face, a ring of diameter 34.
        SizeCase{"OfferedLessThan44", {30, 30}, {-7, -7, 44, 44}, {-2, -2, 34, 34}},
        SizeCase{"Offered44", {44, 44}, {0, 0, 44, 44}, {5, 5, 34, 34}},
        // The largest circle of 100 x 60, centred: diameter 60, ring 50.
        SizeCase{"Offered100By60", {100, 60}, {20, 0, 60, 60}, {25, 5, 50, 50}}),
    kit::testing::RowName());

TEST(Shutter, RunsTheActionOnEveryTapAndIsFoundByItsIdentifier) {
  int taps = 0;
  TestTree tree(PralixCaptureButton([&] { ++taps; }), {100, 60});
  ui::Inspector inspector(tree.tree);
  auto* button = inspector.find("shutter-button");
  ASSERT_TRUE(button);
  EXPECT_TRUE(inspector.tap(*button));
  // The second tap follows at once and must count too, so the button may not swallow quick
  // repeats.
  EXPECT_TRUE(inspector.tap(*button));
  EXPECT_EQ(taps, 2);
  const auto element = inspector.element("shutter-button");
  ASSERT_TRUE(element);
  // The button is found by its identifier alone; it carries no label text.
  EXPECT_EQ(element->label, "");
}

struct ProbeCase {
  std::string name;
  platform::UserInterfaceStyle style;
};

// The controller fixture is already a test class, so the parameter is added through the interface
// and not through a second test base.
class ShutterPaint : public ui::controllers::testing::ControllerTest,
                     public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(ShutterPaint, IsAWhiteFaceWithABlackRingInEveryStyle) {
  // The style is set before the window is made and lasts until the end of the test, so it covers
  // the painting as well.
  const platform::ScopedUserInterfaceStyle style(GetParam().style);
  auto window = std::make_shared<ui::controllers::Window>(
      std::make_shared<platform::Screen>(platform::Screen::Size{100, 60}, 1));
  window->setRootViewController(
      std::make_shared<ui::controllers::HostingController>(PralixCaptureButton([] {})));
  constexpr double kScale = 2;
  const ui::Painter painter = ui::paintWindow(*window, kScale);
  const auto at = [&](double x, double y) {
    // At two pixels a point each pixel is half a point wide, so coordinates ending in .25 or .75
    // name pixel centres: 30.25 x 2 = 60.5 picks pixel 60, which covers 30 to 30.5.
    return painter.pixel(int(x * kScale), int(y * kScale));
  };
  const ui::Pixel white{255, 255, 255, 255};
  const ui::Pixel black{0, 0, 0, 255};
  // Centre (50, 30); the face's radius 30, the ring's 23.5 to 26.5.
  EXPECT_TRUE(pixelNear(at(50, 30), white)) << "centre";
  EXPECT_TRUE(pixelNear(at(30.25, 30.25), white)) << "inside the ring";
  // 24.75 is 25.25 points left of the centre, within the ring's band. The probe at 21.75 is 28.25
  // away, past the ring but still on the face.
  EXPECT_TRUE(pixelNear(at(24.75, 30.25), black)) << "ring, left";
  EXPECT_TRUE(pixelNear(at(75.25, 30.25), black)) << "ring, right";
  EXPECT_TRUE(pixelNear(at(50.25, 5.25), black)) << "ring, top";
  EXPECT_TRUE(pixelNear(at(21.75, 30.25), white)) << "face past the ring";
  EXPECT_TRUE(pixelNear(at(50.25, 1.25), white)) << "face, top";
  // Outside the face: the window's own background.
  const ui::Pixel corner = at(2, 2);
  // The corner probe is the only one that depends on the style. Dark asks just for less than half
  // brightness, so the exact shade is left open.
  if (GetParam().style == platform::UserInterfaceStyle::dark) {
    EXPECT_LT(corner.red, 128) << "the dark background around a white face";
  } else {
    EXPECT_TRUE(pixelNear(corner, white));
  }
}

INSTANTIATE_TEST_SUITE_P(Shutter, ShutterPaint,
                         ::testing::Values(ProbeCase{"Light", platform::UserInterfaceStyle::light},
                                           ProbeCase{"Dark", platform::UserInterfaceStyle::dark}),
                         kit::testing::RowName());

}  // namespace
}  // namespace core
