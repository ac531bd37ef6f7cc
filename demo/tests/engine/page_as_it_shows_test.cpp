// The demo's hosted pages as they show, through the X server, in both
// flows. A person clicks the status sheet's Done and leaves the mouse where
// it is: the document page shows with its Continue under the pointer, and
// one click there, without a move, acts; in the workflow flow the face
// page then shows with its Continue in the same place, and one click acts
// again. Walked with the keyboard alone, each page shows with its Continue
// holding the keyboard: one Return acts.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "demo/demo_walk.h"
#include "demo/desktop_hand.h"
#include "demo/flows.h"
#include "demo/screen_walker.h"
#include "demo/start_screen.h"
#include "demo/tests/engine/clicking_hand.h"
#include "demo/tests/engine/demo_x_window_fixture.h"
#include "demo/tests/engine/keyboard_hand.h"
#include "tests/support/row_name.h"

namespace demo {
namespace {

namespace controllers = platform::ui::controllers;
using testing::kKitPatience;

struct PagedFlow {
  std::string name;
  Flow flow;
  const char* startButton;
  int pages;
  friend void PrintTo(const PagedFlow& row, std::ostream* out) { *out << row.name; }
};

const std::vector<PagedFlow> pagedFlows{{"Classic", Flow::classic, kStartClassicIdentifier, 1},
                                        {"Workflow", Flow::workflow, kStartWorkflowIdentifier, 2}};

class DemoPageAsItShows : public testing::DemoInXWindow,
                          public ::testing::WithParamInterface<PagedFlow> {
 protected:
  void SetUp() override {
    DemoInXWindow::SetUp();
    open(startScreen.controller(), "page-as-it-shows-" + GetParam().name, 430, 860);
  }

  // Walks the flow's native screens with `hand` up to the sheet's Done.
  void walkToThePages(Hand& hand) {
    walker = std::make_unique<ScreenWalker>(*window, hand, demoScreens(),
                                            desktopWalkOptions(desktop, kKitPatience));
    hand.press(*walker->waitFor(kStartScreen).locate(GetParam().startButton));
    ASSERT_TRUE(pump([&] { return starts == 1; }));
    walkDemoModule(*walker, [](const std::string&) {});
  }

  // Whether the page went on after its Continue: another screen on top, or
  // the run's end.
  bool wentOn(const ShownScreen& page) {
    return !recorded.received().empty() || shownScreen(*window).controller != page.controller;
  }

  void endsWithComplete() {
    ASSERT_TRUE(pump([&] { return !recorded.received().empty(); }));
    EXPECT_EQ(recorded.received().front().rfind("complete", 0), 0u) << recorded.received().front();
  }

  std::unique_ptr<ScreenWalker> walker;
};

TEST_P(DemoPageAsItShows, OneClickWhereThePointerRestsActsOnEachPage) {
  testing::ClickingHand hand([this](platform::ui::Point at) { return clickThroughX(at); },
                             [this](const std::string& text) { return typeThroughX(text); });
  ASSERT_NO_FATAL_FAILURE(walkToThePages(hand));
  // Where the click on the sheet's Done left the pointer.
  const platform::ui::Point rest = pointerEvents().back().location;
  std::weak_ptr<controllers::ViewController> previous;
  for (int number = 1; number <= GetParam().pages; ++number) {
    SCOPED_TRACE("page " + std::to_string(number));
    const auto page = walker->waitForPage("hosted page " + std::to_string(number), previous);
    ASSERT_TRUE(page.pageContinue.has_value());
    ASSERT_TRUE(page.pageContinue->contains(rest))
        << "Continue lies elsewhere than the pointer: " << page.pageContinue->x << ","
        << page.pageContinue->y << " " << page.pageContinue->width << "x"
        << page.pageContinue->height;
    const auto kitEvents = pointerEvents().size();
    platform::window::testing::run({"xdotool", "click", "1"});
    ASSERT_TRUE(pump([&] { return wentOn(page) || pointerEvents().size() > kitEvents + 1; }));
    ASSERT_EQ(pointerEvents().size(), kitEvents)
        << "the kit's screen under the page took the click";
    previous = page.controller;
  }
  ASSERT_NO_FATAL_FAILURE(endsWithComplete());
}

TEST_P(DemoPageAsItShows, ReturnActsOnEachPageAtOnce) {
  ASSERT_TRUE(focusThroughX());
  testing::KeyboardHand hand(
      *window, [this](const std::string& key) { keysThroughX({key}); },
      [this](const std::string& text) { return typeThroughX(text); }, kKitPatience);
  hand.actWith("Return");
  ASSERT_NO_FATAL_FAILURE(walkToThePages(hand));
  std::weak_ptr<controllers::ViewController> previous;
  for (int number = 1; number <= GetParam().pages; ++number) {
    SCOPED_TRACE("page " + std::to_string(number));
    const auto page = walker->waitForPage("hosted page " + std::to_string(number), previous);
    EXPECT_EQ(testing::pageFocus(*page.page, kKitPatience).what, kPageContinueId);
    keysThroughX({"Return"});
    ASSERT_TRUE(pump([&] { return wentOn(page); })) << "Return did nothing";
    previous = page.controller;
  }
  ASSERT_NO_FATAL_FAILURE(endsWithComplete());
  EXPECT_TRUE(pointerEvents().empty()) << "the walk used the pointer";
}

INSTANTIATE_TEST_SUITE_P(Flows, DemoPageAsItShows, ::testing::ValuesIn(pagedFlows),
                         kit::testing::RowName());

}  // namespace
}  // namespace demo
