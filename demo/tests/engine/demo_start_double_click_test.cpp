// The demo's start button double-clicked through the X server at the
// desktop's own double-click time: one run starts, with one token, and the
// line it leaves is run 1's. The second press of a quick double click may
// go down before the token came and come up once the kit's screen shows;
// one row holds it down until then, so that it comes up there every time.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "demo/demo_runs.h"
#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/demo_runs_walk.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "platform/window/internal/window_probe.h"
#include "tests/support/row_name.h"

namespace demo {
namespace {

using platform::window::testing::run;
using testing::kKitPatience;

struct StartRow {
  std::string name;
  // The second press stays down until the kit's screen shows.
  bool heldUntilTheKitShows = false;
};

void PrintTo(const StartRow& row, std::ostream* out) {
  *out << row.name;
}

class DemoStartDoubleClick : public testing::DemoInXWindow,
                             public ::testing::WithParamInterface<StartRow> {
 protected:
  void SetUp() override {
    DemoInXWindow::SetUp();
    runs = std::make_shared<DemoRuns>(service.baseURL(), kitStart(true));
    ASSERT_NO_FATAL_FAILURE(
        open(runs->startScreen().controller(), "demo-start-double-click", 430, 860));
    platform::window::detail::setDoubleClickTime(-1);
  }

  bool kitShows() const {
    return runs->startScreen().controller()->presentedViewController() != nullptr;
  }

  std::shared_ptr<DemoRuns> runs;
};

TEST_P(DemoStartDoubleClick, StartsOneRun) {
  DesktopHand hand(desktop, kKitPatience);
  ScreenWalker walker(*window, hand, demoScreens(),
                      testing::runsWalkOptions(desktop, *runs, kKitPatience));
  const auto start = walker.waitFor(kStartScreen);
  const auto button = start.locate(kStartClassicIdentifier);
  ASSERT_TRUE(button);
  const auto origin = platform::window::detail::contentOrigin(*desktop);
  const std::string x = std::to_string(static_cast<int>(origin.x + button->windowPoint.x));
  const std::string y = std::to_string(static_cast<int>(origin.y + button->windowPoint.y));
  if (GetParam().heldUntilTheKitShows) {
    run({"xdotool", "mousemove", "--window", xid, x, y, "click", "1", "sleep", "0.05", "mousedown",
         "1"});
    ASSERT_TRUE(pump([&] { return kitShows(); }));
    const auto before = pointerEvents().size();
    run({"xdotool", "mouseup", "1"});
    ASSERT_TRUE(pump([&] {
      const auto events = pointerEvents();
      return events.size() > before && events.back().phase == platform::ui::PointerPhase::up;
    }));
  } else {
    run({"xdotool", "mousemove", "--window", xid, x, y, "click", "--repeat", "2", "--delay", "50",
         "1"});
  }

  const auto line = testing::walkClassicRunToItsLine(walker, *runs);
  EXPECT_EQ(service.flows().size(), 1u) << "tokens issued";
  EXPECT_EQ(line.rfind("Run 1, classic: complete", 0), 0u) << line;
  EXPECT_EQ(walker.problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, DemoStartDoubleClick,
                         ::testing::Values(StartRow{"At50ms", false},
                                           StartRow{"ItsSecondPressUpOnceTheKitShows", true}),
                         kit::testing::RowName());

}  // namespace
}  // namespace demo
