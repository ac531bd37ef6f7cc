// A click through the X server while the loading spinner shows, where the
// next hosted page's Continue will be, at the desktop's own double-click
// time, in both flows: made as the page comes into the window, before its
// picture reaches the screen. The engine has the page's controls by then,
// but a press made before a page showed never acts on it: the page stays
// until a click after it shows. The same for Return, which the page's
// Continue takes as the page comes: the page stays until a Return after it
// shows.

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <ostream>
#include <string>

#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/flows.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/clicking_hand.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "platform/ui/controllers/placed_views.h"
#include "platform/window/internal/window_probe.h"
#include "tests/support/row_name.h"

namespace demo {
namespace {

namespace controllers = platform::ui::controllers;
namespace ui = platform::ui;
using testing::kKitPatience;

struct UnseenPageRow {
  std::string name;
  Flow flow;
  const char* startButton;
  // Pages clicked on before the one clicked too early.
  int pagesBefore;
  // Return in place of the clicks on the page.
  bool byKey = false;
  friend void PrintTo(const UnseenPageRow& row, std::ostream* out) { *out << row.name; }
};

class AClickBeforeAPageShows : public testing::DemoInXWindow,
                               public ::testing::WithParamInterface<UnseenPageRow> {
 protected:
  void SetUp() override {
    DemoInXWindow::SetUp();
    ASSERT_NO_FATAL_FAILURE(
        open(startScreen.controller(), "unseen-page-" + GetParam().name, 430, 860));
  }

  // A page's widget in the window, other than `other`; null: none.
  static GtkWidget* pageInTheWindow(GtkWidget* other) {
    for (const auto& live : controllers::placedViews()) {
      auto* widget = static_cast<GtkWidget*>(live.view->toolkitWidget());
      if (widget != other && gtk_widget_get_mapped(widget)) return widget;
    }
    return nullptr;
  }

  // A click through the X server at a point in window points, handed to
  // the server at once: what it lands on is for the test to see.
  void clickNowThroughX(ui::Point point) {
    const auto origin = platform::window::detail::contentOrigin(*desktop);
    platform::window::testing::run({"xdotool", "mousemove", "--window", xid,
                                    std::to_string(static_cast<int>(origin.x + point.x)),
                                    std::to_string(static_cast<int>(origin.y + point.y)), "click",
                                    "1"});
  }
};

TEST_P(AClickBeforeAPageShows, LeavesItUntilAClickAfterItShows) {
  const auto& row = GetParam();
  // Where the last click went: the sheet's Done, then each page's Continue.
  ui::Point lastClick;
  testing::ClickingHand hand(
      [&](ui::Point at) {
        lastClick = at;
        return clickThroughX(at);
      },
      [this](const std::string& text) { return typeThroughX(text); });
  auto options = desktopWalkOptions(desktop, kKitPatience);
  options.interruption = [this, windowGone = options.interruption] {
    if (auto gone = windowGone(); !gone.empty()) return gone;
    return recorded.received().empty() ? std::string()
                                       : "the run ended (" + recorded.received().front() + ")";
  };
  ScreenWalker walker(*window, hand, demoScreens(), options);
  hand.press(*walker.waitFor(kStartScreen).locate(row.startButton));
  if (row.byKey) {
    ASSERT_TRUE(focusThroughX());
  }
  walkDemoModule(walker, [](const std::string&) {});
  // From the pages on, as a person's desktop counts clicks (the walk's
  // hand clicks the module's screens sooner than a person reads them).
  platform::window::detail::setDoubleClickTime(-1);
  std::weak_ptr<controllers::ViewController> previous;
  GtkWidget* previousPage = nullptr;
  for (int number = 1; number <= row.pagesBefore; ++number) {
    const auto page = walker.waitForPage("hosted page " + std::to_string(number), previous);
    ASSERT_TRUE(page.pageContinue);
    previousPage = pageInTheWindow(nullptr);
    lastClick = page.pageContinue->center();
    clickNowThroughX(lastClick);
    previous = page.controller;
  }

  // 10 points aside: a click of its own, not a double click's second press.
  const ui::Point early{lastClick.x + 10, lastClick.y};
  const auto act = [&](ui::Point at) {
    if (row.byKey) {
      keysThroughX({"Return"});
    } else {
      clickNowThroughX(at);
    }
  };
  ASSERT_TRUE(pump([&] {
    if (pageInTheWindow(previousPage) == nullptr) return false;
    act(early);
    return true;
  })) << "no page came";

  const auto page = walker.waitForPage("the page pressed before it showed", previous);
  ASSERT_TRUE(page.pageContinue);
  if (!row.byKey) {
    ASSERT_TRUE(page.pageContinue->contains(early)) << "the click went beside Continue";
  }
  EXPECT_TRUE(recorded.received().empty()) << "the page went on";
  act(page.pageContinue->center());
  ASSERT_TRUE(pump([&] { return !recorded.received().empty(); }));
  EXPECT_EQ(recorded.received().front().rfind("complete", 0), 0u) << recorded.received().front();
}

INSTANTIATE_TEST_SUITE_P(
    Flows, AClickBeforeAPageShows,
    ::testing::Values(
        UnseenPageRow{"Classic", Flow::classic, kStartClassicIdentifier, 0},
        UnseenPageRow{"Workflow", Flow::workflow, kStartWorkflowIdentifier, 1},
        UnseenPageRow{"ClassicByReturn", Flow::classic, kStartClassicIdentifier, 0, true},
        UnseenPageRow{"WorkflowByReturn", Flow::workflow, kStartWorkflowIdentifier, 1, true}),
    kit::testing::RowName());

}  // namespace
}  // namespace demo
