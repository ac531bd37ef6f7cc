// A run's screens at rest paint nothing and leave the main loop asleep: on
// the country screen, the camera's primer and a hosted page nothing moves
// that a person sees (the kit's loading screen, with its spinner, lies
// under each of them). Each is watched once the window sleeps and the
// run's prefetches are done, over a span the main loop measures; the
// verdicts are counts, whatever the machine's speed: frames painted,
// frames asked for because something animates, and the main loop's
// wake-ups in its quietest span (a frame clock left running makes
// hundreds, a timer repeating every second five, in each).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "demo/demo_runs.h"
#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/idle_figures.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_kit.h"
#include "platform/dispatch/main_queue.h"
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
// How long each screen is watched.
constexpr std::chrono::milliseconds kWatched = 5s;
// The web engine lets go of its JavaScript context and collects its
// garbage some seconds after the last script ran: a timer and the work it
// posts, once; and one stray (a message from the session bus).
constexpr int kWakeUpsLetPass = 3;
// Spans watched at most until one lets the loop sleep: what the run began
// just before (a hidden page loading, slow on a busy machine) passes;
// what repeats wakes the loop in every span.
constexpr int kSpans = 3;

class ScreensAtRest : public ::testing::Test, protected testing::DemoKit {
 protected:
  void SetUp() override {
    startService();
    runs = std::make_shared<DemoRuns>(service.baseURL(), kitStart(true));
    window->setRootViewController(runs->startScreen().controller());
    desktop = DesktopWindow::open(window, {"Screens at rest", 430, 860});
    ASSERT_TRUE(
        platform::MainQueue::runUntil([&] { return desktop->paintedFrames() > 0; }, kPatience));
  }
  void TearDown() override {
    if (desktop) {
      desktop->close();
      platform::MainQueue::runUntil([&] { return !desktop->isOpen(); }, kPatience);
    }
    stopKit();
  }

  std::shared_ptr<DemoRuns> runs;
  std::shared_ptr<controllers::Window> window = std::make_shared<controllers::Window>();
  std::shared_ptr<DesktopWindow> desktop;
};

TEST_F(ScreensAtRest, TheCountryScreenThePrimerAndAHostedPagePaintNothingAndLetTheLoopSleep) {
  DesktopHand hand(desktop, kPatience);
  ScreenWalker walker(*window, hand, demoScreens(), desktopWalkOptions(desktop, kPatience));
  std::vector<std::string> watched;
  // Each screen once it shows at rest and painted.
  const auto atRest = [&](const std::string& screen) {
    if (screen != "selection" && screen != "primer" && screen != "page-1") return;
    watched.push_back(screen);
    const int animated = animationFrames(*desktop);
    int frames = 0;
    int fewestWakeUps = std::numeric_limits<int>::max();
    for (int span = 0; span < kSpans && fewestWakeUps > kWakeUpsLetPass; ++span) {
      const auto figures = measureIdle(*desktop, kWatched, kPatience);
      frames += figures.frames;
      fewestWakeUps = std::min(fewestWakeUps, figures.wakeUps);
    }
    EXPECT_EQ(frames, 0) << "on the " << screen << " screen";
    EXPECT_EQ(animationFrames(*desktop), animated) << "on the " << screen << " screen";
    EXPECT_LE(fewestWakeUps, kWakeUpsLetPass) << "on the " << screen << " screen";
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
