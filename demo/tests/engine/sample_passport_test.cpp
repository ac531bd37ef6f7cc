// The demo's sample passport on the document page, in the window at each
// size a person may give it: the page draws it at the size it is shown (its
// canvas holds as many pixels as the window shows for it, so the engine
// scales nothing up and nothing blurs), and the window shows it as one
// solid card, with no row or column of its edge cut short at a corner.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

#include "Core/web-bridge/web_view_controller.h"
#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/screen_walker.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "tests/support/snapshot.h"

namespace demo {
namespace {

using testing::kKitPatience;
namespace ui = platform::ui;

// The passport's card colour, as the page draws it.
constexpr ui::Pixel kCardBlue{0x21, 0x45, 0x6b, 255};

// The sample's canvas as the page reports it.
struct SampleCanvas {
  // Its bitmap, in pixels.
  int width = 0;
  int height = 0;
  // Where the page lays it out, in page points.
  ui::Rect box;
};

class SamplePassport : public testing::DemoInXWindow {
 protected:
  std::optional<SampleCanvas> sampleCanvas(core::WebViewController& page) {
    const auto answer = testing::scriptAnswer(
        page,
        "(function () { const c = document.getElementById('sample');"
        " const r = c.getBoundingClientRect();"
        " return [c.width, c.height, r.x, r.y, r.width, r.height].join(' '); })()",
        kKitPatience);
    if (!answer) return std::nullopt;
    SampleCanvas canvas;
    std::istringstream fields(*answer);
    fields >> canvas.width >> canvas.height >> canvas.box.x >> canvas.box.y >> canvas.box.width >>
        canvas.box.height;
    if (!fields) return std::nullopt;
    return canvas;
  }
};

// The smallest rectangle holding every pixel of the colour in `area`.
std::optional<ui::Rect> boundsOf(const ui::Bitmap& shot, const ui::Pixel& colour, int left, int top,
                                 int right, int bottom) {
  int minX = right, minY = bottom, maxX = left - 1, maxY = top - 1;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (!kit::testing::pixelNear(shot.pixel(x, y), colour, 8)) continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < minX) return std::nullopt;
  return ui::Rect{static_cast<double>(minX), static_cast<double>(minY),
                  static_cast<double>(maxX - minX + 1), static_cast<double>(maxY - minY + 1)};
}

TEST_F(SamplePassport, IsDrawnAtTheSizeShownWithNoSeamAtAnyCorner) {
  open(startScreen.controller(), "sample-passport", 430, 860);
  start(Flow::classic);
  DesktopHand hand(desktop, kKitPatience);
  ScreenWalker walker(*window, hand, demoScreens(), desktopWalkOptions(desktop, kKitPatience));
  walkDemoModule(walker, [](const std::string&) {});

  std::vector<WindowSize> sizes{{430, 860}};
  sizes.insert(sizes.end(), pageWindowSizes().begin(), pageWindowSizes().end());
  for (const auto& size : sizes) {
    const std::string name = "the sample document page at " + std::to_string(size.width) + "x" +
                             std::to_string(size.height);
    if (size.width != 430 || size.height != 860) hand.resizeWindow(size.width, size.height);
    const auto shown = walker.waitForPage(name, {});
    ASSERT_NE(shown.page, nullptr);
    const auto canvas = sampleCanvas(*shown.page);
    ASSERT_TRUE(canvas.has_value()) << name;
    const auto shot = screenshot();
    const double scale = shot.pixelWidth() / window->bounds().width;
    const auto box = shown.page->pageView()->convert(canvas->box, nullptr);

    // As many pixels as the window shows for it: nothing scaled up.
    EXPECT_LE(std::abs(canvas->width - box.width * scale), 1.0)
        << name << ": a bitmap " << canvas->width << " wide shown " << box.width * scale
        << " pixels wide";
    EXPECT_LE(std::abs(canvas->height - box.height * scale), 1.0)
        << name << ": a bitmap " << canvas->height << " high shown " << box.height * scale
        << " pixels high";

    // The card's edges are whole: every pixel on its outline is the card's.
    const int left = std::max(0, static_cast<int>(std::ceil(box.minX() * scale)));
    const int top = std::max(0, static_cast<int>(std::ceil(box.minY() * scale)));
    const int right = std::min(shot.pixelWidth(), static_cast<int>(box.maxX() * scale));
    const int bottom = std::min(shot.pixelHeight(), static_cast<int>(box.maxY() * scale));
    const auto card = boundsOf(shot, kCardBlue, left, top, right, bottom);
    ASSERT_TRUE(card.has_value()) << name << ": no passport shown";
    int outlineMisses = 0;
    std::string firstMiss;
    const auto check = [&](int x, int y) {
      if (kit::testing::pixelNear(shot.pixel(x, y), kCardBlue, 8)) return;
      if (outlineMisses++ == 0) firstMiss = std::to_string(x) + "," + std::to_string(y);
    };
    const int x0 = static_cast<int>(card->minX()), x1 = static_cast<int>(card->maxX()) - 1;
    const int y0 = static_cast<int>(card->minY()), y1 = static_cast<int>(card->maxY()) - 1;
    for (int x = x0; x <= x1; ++x) {
      check(x, y0);
      check(x, y1);
    }
    for (int y = y0; y <= y1; ++y) {
      check(x0, y);
      check(x1, y);
    }
    EXPECT_EQ(outlineMisses, 0) << name << ": the card's outline (" << card->width << "x"
                                << card->height << " at " << x0 << "," << y0
                                << ") misses its colour at " << outlineMisses
                                << " pixels, the first at " << firstMiss;
  }
  EXPECT_EQ(walker.problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace demo
