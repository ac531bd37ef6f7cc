// The demo's sample document page in a window a person resized through the
// X server: the kit's web view does not scroll, so the page must keep its
// Continue inside the window, and a real click of the pointer there ends the
// flow with onComplete.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/screen_walker.h"
#include "demo/tests/engine/demo_x_window_fixture.h"

namespace demo {
namespace {

using testing::kKitPatience;

class SamplePageInAResizedWindow : public testing::DemoInXWindow {};

TEST_F(SamplePageInAResizedWindow, AtALowWideSizeAClickOnContinueEndsTheFlow) {
  open(startScreen.controller(), "sample-page-fit", 430, 860);
  start(Flow::classic);
  DesktopHand hand(desktop, kKitPatience);
  ScreenWalker walker(*window, hand, demoScreens(), desktopWalkOptions(desktop, kKitPatience));
  walkDemoModule(walker, [](const std::string&) {});
  walker.waitForPage("the sample document page", {});

  // 1280x700 once put Continue 240 points below the window's edge.
  ASSERT_TRUE(resizeThroughX(1280, 700));
  const auto page = walker.waitForPage("the sample document page at 1280x700", {});
  EXPECT_EQ(walker.problems(), std::vector<std::string>{});
  const auto button = page.pageContinue;
  ASSERT_TRUE(button.has_value());
  ASSERT_TRUE(insideWindow(*button))
      << button->x << "," << button->y << " " << button->width << "x" << button->height;
  // A real click of the X server's pointer; the page's engine takes it, not
  // the window's event model, so what it does is what the test waits for.
  const auto origin = platform::window::detail::contentOrigin(*desktop);
  platform::window::testing::run({"xdotool", "mousemove", "--window", xid,
                                  std::to_string(static_cast<int>(origin.x + button->midX())),
                                  std::to_string(static_cast<int>(origin.y + button->midY())),
                                  "click", "1"});
  ASSERT_TRUE(pump([&] { return !recorded.received().empty(); }));
  EXPECT_EQ(recorded.received().front().rfind("complete", 0), 0u) << recorded.received().front();
}

}  // namespace
}  // namespace demo
