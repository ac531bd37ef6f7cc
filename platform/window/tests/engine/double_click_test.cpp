// Double clicks through the X server's pointer: a control that stays acts
// on each press, as a desktop button does; one whose click brings up
// another screen acts once, and the second press leaves what came up where
// it lands alone, a native screen or a page. The desktop's double-click
// time is long here, so that the presses are one double click however
// late the second comes on a busy machine. A click's focus comes before
// its action, so that an action that moves it on leaves it there.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/tests/two_screens.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/stacks.h"
#include "platform/ui/text.h"
#include "platform/web/tests/web_view_fixture.h"
#include "platform/window/internal/window_probe.h"
#include "platform/window/tests/x_window_fixture.h"

namespace platform::window::testing {
namespace {

using platform::testing::LoopbackServer;

using ui::testing::Pressed;
using ui::testing::TwoScreens;

class DoubleClick : public XWindowFixture {
 protected:
  // Opens the window with a long double-click time (the toolkit's settings
  // are there once a window is).
  void openWindow(std::shared_ptr<ui::controllers::ViewController> root, const std::string& title) {
    ASSERT_NO_FATAL_FAILURE(open(std::move(root), title));
    detail::setDoubleClickTime(60000);
  }

  // The presses handed to the window since `from`, by their count.
  std::vector<int> pressCounts(std::size_t from) const {
    std::vector<int> counts;
    const auto events = pointerEvents();
    for (std::size_t i = from; i < events.size(); ++i) {
      if (events[i].phase == ui::PointerPhase::down) counts.push_back(events[i].pressCount);
    }
    return counts;
  }
};

TEST_F(DoubleClick, OnAControlThatStaysActsTwiceAndOnOneThatBringsAScreenOnce) {
  auto pressed = std::make_shared<Pressed>();
  auto hosted = std::make_shared<ui::controllers::HostingController>(TwoScreens{pressed});
  ASSERT_NO_FATAL_FAILURE(openWindow(hosted, "double-click-screens"));

  const ui::Point add = frameInWindow(*hosted, "add").center();
  ASSERT_TRUE(doubleClickThroughX(add));
  EXPECT_EQ(pressCounts(0), (std::vector<int>{1, 2}));
  EXPECT_EQ(*pressed, (Pressed{.adds = 2}));

  const ui::Point continuePoint = frameInWindow(*hosted, "continue").center();
  std::size_t before = pointerEvents().size();
  ASSERT_TRUE(doubleClickThroughX(continuePoint));
  EXPECT_EQ(pressCounts(before), (std::vector<int>{1, 2}));
  EXPECT_EQ(*pressed, (Pressed{.continues = 1, .adds = 2})) << "the second press acted on Allow";
  const ui::Rect allow = frameInWindow(*hosted, "allow");
  ASSERT_TRUE(allow.contains(continuePoint));

  // A click of its own, away from where the double click was.
  before = pointerEvents().size();
  ASSERT_TRUE(clickThroughX({allow.x + 10, allow.y + 10}));
  EXPECT_EQ(pressCounts(before), (std::vector<int>{1}));
  EXPECT_EQ(*pressed, (Pressed{.continues = 1, .allows = 1, .adds = 2}));
}

// A page that says where each click on it landed ("x,y" in its own
// points).
constexpr const char* whereClickedPage =
    "<html><body style='margin:0;background:#00ff00;height:100vh'"
    " onclick='window.webkit.messageHandlers.recorder.postMessage("
    "event.clientX + \",\" + event.clientY)'></body></html>";

// A button whose click shows a page, loaded beforehand, over it.
TEST_F(DoubleClick, APageThatCameUpUnderTheFirstClickGetsNoneOfTheSecond) {
  LoopbackServer server;
  auto page = std::make_shared<std::shared_ptr<ui::controllers::View>>();
  auto hosted = std::make_shared<ui::controllers::HostingController>(
      ui::VStack({ui::Button([page] { (*page)->setHidden(false); },
                             ui::Text("Show").frame(280, 200).background(ui::View(Color::white)))
                      .accessibilityIdentifier("show")}));
  ASSERT_NO_FATAL_FAILURE(openWindow(hosted, "double-click-page"));
  const ui::Rect button = frameInWindow(*hosted, "show");
  *page = placeRecordingPage(server, "/where", whereClickedPage, *hosted, button);
  (*page)->setHidden(true);
  loadAndWait(server.url("/where"));
  const ui::Point centre = button.center();
  ASSERT_FALSE(showsPageAt(centre));

  ASSERT_TRUE(clickThroughX(centre));
  ASSERT_TRUE(waitFor([&] { return showsPageAt(centre); }));
  // The second press a point aside (the hand moved, within the double
  // click's distance: a page hears of a pointer that moved), then a click
  // of the page's own beside it: what the page heard of the second press
  // comes before it.
  movePointerThroughX({centre.x + 1, centre.y});
  run({"xdotool", "click", "1"});
  const ui::Point beside{centre.x + 30, centre.y + 30};
  const auto origin = detail::contentOrigin(*desktop);
  run({"xdotool", "mousemove", "--window", xid,
       std::to_string(static_cast<int>(origin.x + beside.x)),
       std::to_string(static_cast<int>(origin.y + beside.y)), "click", "1"});
  // Where the page heard each click, beside or elsewhere.
  std::vector<std::string> heard;
  const auto isBeside = [&](const std::string& where) {
    double x = 0;
    double y = 0;
    return std::sscanf(where.c_str(), "%lf,%lf", &x, &y) == 2 &&
           std::abs(x - (beside.x - button.x)) <= 2 && std::abs(y - (beside.y - button.y)) <= 2;
  };
  ASSERT_TRUE(waitFor([&] {
    heard.clear();
    for (const auto& message : delegate->messages) {
      const auto* where = message.body.get<std::string>();
      heard.push_back(where && isBeside(*where) ? "beside" : "elsewhere");
    }
    return !heard.empty() && heard.back() == "beside";
  }));
  EXPECT_EQ(heard, (std::vector<std::string>{"beside"}))
      << "the page took the double click's second press";
}

// A click gives the control clicked the focus before its action runs: an
// action that moves the focus on itself (a "Next") leaves it there, and a
// Tab goes on from where the action put it.
TEST_F(DoubleClick, AClicksFocusComesBeforeItsActionThatMovesItOn) {
  std::weak_ptr<ui::controllers::Window> shown = window;
  auto hosted = std::make_shared<ui::controllers::HostingController>(
      ui::VStack({ui::Button("Next",
                             [shown] {
                               if (auto moved = shown.lock())
                                 ui::moveKeyboardFocus(*moved, ui::FocusMove::next);
                             }),
                  ui::Button("After", [] {}), ui::Button("Last", [] {})})
          .padding(24));
  ASSERT_NO_FATAL_FAILURE(open(hosted, "click-focus-order"));
  ASSERT_TRUE(focusThroughX());
  const auto focused = [&] {
    const auto element = ui::keyboardFocusedElement(*window);
    return element ? element->label : "";
  };
  std::optional<ui::Point> next;
  for (const auto& element : ui::windowElements(*window)) {
    if (element.label == "Next") next = element.frame.center();
  }
  ASSERT_TRUE(next);
  ASSERT_TRUE(clickThroughX(*next));
  EXPECT_EQ(focused(), "After");
  keysThroughX({"Tab"});
  EXPECT_TRUE(waitFor([&] { return focused() == "Last"; })) << "the focus is on " << focused();
}

}  // namespace
}  // namespace platform::window::testing
