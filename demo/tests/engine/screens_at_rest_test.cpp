// A run's screens at rest ask the window for no frames: on the country
// screen, the camera's primer and a hosted page nothing moves that a person
// sees (the kit's loading screen, with its spinner, lies under each of
// them). Frames asked for because something animates are counted, not
// frames painted (the desktop may have a window repaint at any time), and
// over a number of the display's frames, not a time: a second window whose
// square turns for ever counts them.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_runs.h"
#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_kit.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/tests/moving_views.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/window/desktop_window.h"
#include "platform/window/internal/window_probe.h"

namespace demo {
namespace {

using namespace std::chrono_literals;
namespace controllers = platform::ui::controllers;
using platform::window::DesktopWindow;
using platform::window::detail::animationFrames;

// Generous: only a hang reaches it.
constexpr std::chrono::milliseconds kPatience = 60s;
// The display's frames each screen is watched for.
constexpr int kWatchedFrames = 30;

class ScreensAtRest : public ::testing::Test, protected testing::DemoKit {
 protected:
  void SetUp() override {
    startService();
    runs = std::make_shared<DemoRuns>(service.baseURL(), kitStart(true));
    window->setRootViewController(runs->startScreen().controller());
    desktop = DesktopWindow::open(window, {"Screens at rest", 430, 860});
    const auto host = std::make_shared<controllers::ViewController>();
    clockWindow->setRootViewController(host);
    host->view()->addSubview(controllers::testing::hostedEndlessTurn());
    clock = DesktopWindow::open(clockWindow, {"Display frames", 100, 100});
    ASSERT_TRUE(platform::MainQueue::runUntil(
        [&] { return desktop->paintedFrames() > 0 && animationFrames(*clock) > 0; }, kPatience));
  }
  void TearDown() override {
    for (const auto& open : {clock, desktop}) {
      if (!open) continue;
      open->close();
      platform::MainQueue::runUntil([&] { return !open->isOpen(); }, kPatience);
    }
    stopKit();
  }

  // The frames the kit's window asks for because something animates while
  // the display shows kWatchedFrames frames.
  int animationFramesWhileWatched() {
    const int from = animationFrames(*desktop);
    const int until = animationFrames(*clock) + kWatchedFrames;
    EXPECT_TRUE(
        platform::MainQueue::runUntil([&] { return animationFrames(*clock) >= until; }, kPatience));
    return animationFrames(*desktop) - from;
  }

  std::shared_ptr<DemoRuns> runs;
  std::shared_ptr<controllers::Window> window = std::make_shared<controllers::Window>();
  std::shared_ptr<DesktopWindow> desktop;
  std::shared_ptr<controllers::Window> clockWindow = std::make_shared<controllers::Window>();
  std::shared_ptr<DesktopWindow> clock;
};

TEST_F(ScreensAtRest, TheCountryScreenThePrimerAndAHostedPageAskForNoFrames) {
  DesktopHand hand(desktop, kPatience);
  ScreenWalker walker(*window, hand, demoScreens(), desktopWalkOptions(desktop, kPatience));
  std::vector<std::string> watched;
  // Each screen once it shows at rest and painted.
  const auto atRest = [&](const std::string& screen) {
    if (screen != "selection" && screen != "primer" && screen != "page-1") return;
    watched.push_back(screen);
    EXPECT_EQ(animationFramesWhileWatched(), 0) << "on the " << screen << " screen";
  };
  hand.press(*walker.waitFor(kStartScreen).locate(kStartClassicIdentifier));
  walkDemoModule(walker, atRest);
  walkPages(walker, 1, atRest);
  walker.waitFor(
      kStartScreen, [&](const ShownScreen&) { return runs->outcome().has_value(); },
      "the run's outcome");
  EXPECT_TRUE(runs->outcome()->complete) << runs->outcome()->text;
  EXPECT_EQ(watched, (std::vector<std::string>{"selection", "primer", "page-1"}));
}

}  // namespace
}  // namespace demo
