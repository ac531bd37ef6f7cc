// The demo's start screen over the kit in a desktop window, with runs
// started from its buttons as the demo starts them (a token from the
// service, then the kit): two identical runs walked to onComplete each leave
// an outcome line of their own, naming the run.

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
#include "demo/tests/engine/demo_runs_walk.h"
#include "platform/dispatch/main_queue.h"
#include "platform/window/desktop_window.h"

namespace demo {
namespace {

using namespace std::chrono_literals;
namespace controllers = platform::ui::controllers;

// Generous: the engine is slow under the sanitizers; only a hang reaches it.
constexpr std::chrono::milliseconds kRunsPatience = 60s;

class DemoRunsInWindow : public ::testing::Test, protected testing::DemoKit {
 protected:
  void SetUp() override {
    startService();
    runs = std::make_shared<DemoRuns>(service.baseURL(), kitStart(true));
    window->setRootViewController(runs->startScreen().controller());
    desktop = platform::window::DesktopWindow::open(window, {"Demo runs", 430, 860});
    ASSERT_TRUE(
        platform::MainQueue::runUntil([&] { return desktop->paintedFrames() > 0; }, kRunsPatience));
  }
  void TearDown() override {
    desktop->close();
    platform::MainQueue::runUntil([&] { return !desktop->isOpen(); }, kRunsPatience);
    stopKit();
  }

  std::shared_ptr<DemoRuns> runs;
  std::shared_ptr<controllers::Window> window = std::make_shared<controllers::Window>();
  std::shared_ptr<platform::window::DesktopWindow> desktop;
};

TEST_F(DemoRunsInWindow, TwoIdenticalRunsLeaveOutcomeLinesThatNameTheRun) {
  DesktopHand hand(desktop, kRunsPatience);
  ScreenWalker walker(*window, hand, demoScreens(),
                      testing::runsWalkOptions(desktop, *runs, kRunsPatience));
  std::vector<std::string> lines;
  for (int run = 1; run <= 2; ++run) {
    walker.setContext(" of run " + std::to_string(run));
    const auto start = walker.waitFor(kStartScreen);
    hand.press(*start.locate(kStartClassicIdentifier));
    // The line a person reads once the kit's screen has gone.
    lines.push_back(testing::walkClassicRunToItsLine(walker, *runs));
    ASSERT_TRUE(runs->outcome()->complete) << runs->outcome()->text;
  }
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0], lines[1]);
  EXPECT_EQ(lines[0].rfind("Run 1, classic: complete", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("Run 2, classic: complete", 0), 0u) << lines[1];
  EXPECT_EQ(walker.problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace demo
