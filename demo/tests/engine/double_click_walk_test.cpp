// Both of the demo's flows walked by double clicks through the X server, at
// 430x860: on the start screen's button, a country's row, the country's
// Continue, the primer's button, the camera's Continue, the sheet's button
// and each page's Continue, a person double-clicks where a single click
// would do. Each makes one step, never two: the second press leaves the
// screen that the first brought up alone, so the camera's primer stays
// until its own button is clicked. The desktop's double-click time is long
// in one row, so that two presses are one double click however late the
// second comes on a busy machine, and the desktop's own (400 ms) in the
// other, where the presses count by when they were made, however long the
// first one's action holds the main loop.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "demo/demo_module.h"
#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/flows.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "platform/window/internal/window_probe.h"

namespace demo {
namespace {

namespace ui = platform::ui;
using testing::kKitPatience;

struct FlowCase {
  Flow flow;
  const char* startIdentifier;
  int pages;
  // The desktop's double-click time; negative: its own.
  int doubleClickTime = 60000;
};

class DoubleClickWalk : public testing::DemoInXWindow,
                        public ::testing::WithParamInterface<FlowCase> {
 protected:
  void SetUp() override {
    DemoInXWindow::SetUp();
    ASSERT_NO_FATAL_FAILURE(open(startScreen.controller(), "double-click-walk", 430, 860));
    platform::window::detail::setDoubleClickTime(GetParam().doubleClickTime);
    auto options = desktopWalkOptions(desktop, kKitPatience);
    options.interruption = [this, windowGone = options.interruption] {
      if (auto gone = windowGone(); !gone.empty()) return gone;
      return recorded.received().empty() ? std::string()
                                         : "the run ended (" + recorded.received().front() + ")";
    };
    hand = std::make_unique<DesktopHand>(desktop, kKitPatience);
    walker = std::make_unique<ScreenWalker>(*window, *hand, demoScreens(), options);
  }

  // A double click on a native control; the window has had both presses.
  void doubleClick(const std::optional<Located>& control, const std::string& what) {
    ASSERT_TRUE(control) << "no " << what;
    ASSERT_TRUE(doubleClickThroughX(aside(control->windowPoint))) << what;
  }

  // A double click on a page's Continue, which the page takes: what it did
  // shows in the page that comes next (its Continue enabled) or the run's
  // end.
  void doubleClickOnPage(const ShownScreen& page) {
    ASSERT_TRUE(page.pageContinue);
    const auto origin = platform::window::detail::contentOrigin(*desktop);
    const ui::Point point = aside(page.pageContinue->center());
    platform::window::testing::run({"xdotool", "mousemove", "--window", xid,
                                    std::to_string(static_cast<int>(origin.x + point.x)),
                                    std::to_string(static_cast<int>(origin.y + point.y)), "click",
                                    "--repeat", "2", "--delay", "100", "1"});
  }

  // Each double click a little aside of the one before, as a hand lands:
  // farther apart than the desktop's double-click distance, so that each is
  // a double click of its own, as it is for a person who takes longer than
  // the double-click time to read the next screen.
  ui::Point aside(ui::Point centre) {
    side_ = -side_;
    return {centre.x + 6 * side_, centre.y};
  }

  static bool continueEnabled(const ShownScreen& screen) {
    const auto button = screen.locate(kContinueIdentifier);
    return button && button->isEnabled();
  }

  std::unique_ptr<DesktopHand> hand;
  std::unique_ptr<ScreenWalker> walker;

 private:
  int side_ = 1;
};

TEST_P(DoubleClickWalk, EachControlThatChangesTheScreenTakesOneStep) {
  const auto& param = GetParam();
  auto screen = walker->waitFor(kStartScreen);
  ASSERT_NO_FATAL_FAILURE(doubleClick(screen.locate(param.startIdentifier), "start button"));
  EXPECT_EQ(starts, 1);

  screen = walker->waitFor(kSelectionScreen);
  ASSERT_NO_FATAL_FAILURE(doubleClick(screen.locate(countryIdentifier("de")), "Germany's row"));
  screen = walker->waitFor(
      kSelectionScreen,
      [](const ShownScreen& at) {
        const auto row = at.locate(countryIdentifier("de"));
        return row && row->isSelected() && continueEnabled(at);
      },
      "Germany chosen");

  ASSERT_NO_FATAL_FAILURE(
      doubleClick(screen.locate(kContinueIdentifier), "the country's Continue"));
  screen = walker->waitFor(kPrimerScreen, continueEnabled, "its button enabled");
  EXPECT_EQ(module->chosenCountry(), "de");
  // Nothing asked for the camera behind the primer (its answer, and the
  // camera's screen, would come later), and it is still the primer once
  // the window painted again.
  EXPECT_FALSE(module->cameraAsked()) << "the second press asked for the camera";
  const int painted = desktop->paintedFrames();
  ui::setNeedsDisplay();
  ASSERT_TRUE(pump([&] { return desktop->paintedFrames() > painted; }));
  screen = walker->waitFor(kPrimerScreen, continueEnabled, "its button enabled");

  ASSERT_NO_FATAL_FAILURE(doubleClick(screen.locate(kContinueIdentifier), "the primer's button"));
  screen = walker->waitFor(kCameraScreen, continueEnabled, "its Continue enabled");

  ASSERT_NO_FATAL_FAILURE(doubleClick(screen.locate(kContinueIdentifier), "the camera's Continue"));
  screen = walker->waitFor(kStatusSheet, continueEnabled, "its button enabled");

  ASSERT_NO_FATAL_FAILURE(doubleClick(screen.locate(kContinueIdentifier), "the sheet's button"));
  std::weak_ptr<ui::controllers::ViewController> previous;
  for (int page = 1; page <= param.pages; ++page) {
    screen = walker->waitForPage("hosted page " + std::to_string(page), previous);
    previous = screen.controller;
    ASSERT_NO_FATAL_FAILURE(doubleClickOnPage(screen));
  }
  ASSERT_TRUE(pump([&] { return !recorded.received().empty() && !kit(); }));
  ASSERT_EQ(recorded.received().size(), 1U);
  EXPECT_TRUE(recorded.received().front().starts_with("complete")) << recorded.received().front();
  EXPECT_EQ(starts, 1);
}

INSTANTIATE_TEST_SUITE_P(Flows, DoubleClickWalk,
                         ::testing::Values(FlowCase{Flow::classic, kStartClassicIdentifier, 1},
                                           FlowCase{Flow::workflow, kStartWorkflowIdentifier, 2},
                                           FlowCase{Flow::classic, kStartClassicIdentifier, 1, -1},
                                           FlowCase{Flow::workflow, kStartWorkflowIdentifier, 2,
                                                    -1}),
                         [](const auto& info) {
                           return std::string(flowName(info.param.flow)) +
                                  (info.param.doubleClickTime < 0 ? "AtTheDesktopsTime" : "");
                         });

}  // namespace
}  // namespace demo
