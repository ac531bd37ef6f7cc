// Double clicks through the X server's pointer: a control that stays acts
// on each press, as a desktop button does; one whose click brings up
// another screen acts once, and the second press leaves what came up where
// it lands alone, a native screen or a page. The desktop's double-click
// time is long in most cases here, so that the presses are one double
// click however late the second comes on a busy machine. A click's focus comes before
// its action, so that an action that moves it on leaves it there, and one
// that hides or disables its own button passes it to the button's
// neighbour, as a press by the keyboard does. At the desktop's own
// double-click time the presses count by when they were made, however long
// the first one's action holds the main loop.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/tests/two_screens.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/layout_modifiers.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/text.h"
#include "platform/web/tests/web_view_fixture.h"
#include "platform/window/internal/window_probe.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/row_name.h"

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

  // The label of what has the keyboard; empty: nothing.
  std::string focused() const {
    const auto element = ui::keyboardFocusedElement(*window);
    return element ? element->label : "";
  }

  // The centre of the window's element labelled `label`, in window points.
  std::optional<ui::Point> centreOf(const std::string& label) const {
    for (const auto& element : ui::windowElements(*window)) {
      if (element.label == label) return element.frame.center();
    }
    return std::nullopt;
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

struct HeldLoopRow {
  std::string name;
  // The desktop's double-click time; negative: its own (400 ms).
  int doubleClickTime = -1;
  // How long Continue's action holds the main loop before Allow shows.
  std::chrono::milliseconds hold{0};
  friend void PrintTo(const HeldLoopRow& row, std::ostream* out) { *out << row.name; }
};

class ADoubleClickOnContinue : public DoubleClick,
                               public ::testing::WithParamInterface<HeldLoopRow> {};

// The presses are timed by when the hand made them: the second, 100 ms
// after the first, waits while the first's action holds the loop, and is
// still the double click's second, which leaves Allow alone.
TEST_P(ADoubleClickOnContinue, MakesOneStepHoweverLongItsActionHoldsTheLoop) {
  const auto& row = GetParam();
  auto pressed = std::make_shared<Pressed>();
  auto hosted = std::make_shared<ui::controllers::HostingController>(TwoScreens{pressed, row.hold});
  ASSERT_NO_FATAL_FAILURE(open(hosted, "double-click-held-" + row.name));
  detail::setDoubleClickTime(row.doubleClickTime);
  const ui::Point continuePoint = frameInWindow(*hosted, "continue").center();
  ASSERT_TRUE(doubleClickThroughX(continuePoint));
  EXPECT_EQ(pressCounts(0), (std::vector<int>{1, 2}));
  EXPECT_EQ(*pressed, (Pressed{.continues = 1})) << "the second press acted on Allow";
  ASSERT_TRUE(frameInWindow(*hosted, "allow").contains(continuePoint));
}

INSTANTIATE_TEST_SUITE_P(Times, ADoubleClickOnContinue,
                         ::testing::Values(HeldLoopRow{"AtTheDesktopsTime", -1,
                                                       std::chrono::milliseconds(0)},
                                           HeldLoopRow{"AtTheDesktopsTimeWithTheLoopHeld600ms", -1,
                                                       std::chrono::milliseconds(600)},
                                           HeldLoopRow{"AtALongTimeWithTheLoopHeld600ms", 60000,
                                                       std::chrono::milliseconds(600)}),
                         kit::testing::RowName());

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
  const auto next = centreOf("Next");
  ASSERT_TRUE(next);
  ASSERT_TRUE(clickThroughX(*next));
  EXPECT_EQ(focused(), "After");
  keysThroughX({"Tab"});
  EXPECT_TRUE(waitFor([&] { return focused() == "Last"; })) << "the focus is on " << focused();
}

// How a button effaces itself when pressed.
enum class Effacing {
  hides,
  // `disabled`, which builds the button anew.
  disables,
  // Its enabled state changed under it: the same button, now disabled.
  disablesInPlace,
};

// A column of buttons, the second of which effaces itself when pressed.
struct SelfEffacingColumn {
  Effacing how = Effacing::hides;
  std::shared_ptr<int> presses;

  ui::View body() const {
    auto gone = ui::useState(false);
    const auto press = [gone, presses = presses] {
      ++*presses;
      gone.set(true);
    };
    ui::View button = ui::EmptyView();
    switch (how) {
      case Effacing::hides:
        if (!gone.get()) button = ui::Button("Hide me", press);
        break;
      case Effacing::disables:
        button = ui::Button("Disable me", press).disabled(gone.get());
        break;
      case Effacing::disablesInPlace:
        button = ui::Button("Disable me", press).environment<ui::IsEnabledKey>(!gone.get());
        break;
    }
    return ui::VStack({ui::Button("Before", [] {}), button, ui::Button("After", [] {}),
                       ui::Button("Last", [] {})})
        .padding(24);
  }
};

struct SelfEffacingRow {
  std::string name;
  Effacing how = Effacing::hides;
  // The key that presses the button after a Tab to it; none: a click.
  std::string key;
  friend void PrintTo(const SelfEffacingRow& row, std::ostream* out) { *out << row.name; }
};

class AButtonThatEffacesItself : public DoubleClick,
                                 public ::testing::WithParamInterface<SelfEffacingRow> {};

// The focus goes to the nearest button that takes it, the one before
// first, as for any focused control that goes; never nowhere, so that a
// Tab goes on from there and not from the top.
TEST_P(AButtonThatEffacesItself, PassesTheFocusToItsNeighbourAndTabGoesOn) {
  const auto& row = GetParam();
  auto presses = std::make_shared<int>(0);
  auto hosted =
      std::make_shared<ui::controllers::HostingController>(SelfEffacingColumn{row.how, presses});
  ASSERT_NO_FATAL_FAILURE(open(hosted, "self-effacing-" + row.name));
  ASSERT_TRUE(focusThroughX());
  const std::string label = row.how == Effacing::hides ? "Hide me" : "Disable me";
  if (row.key.empty()) {
    const auto centre = centreOf(label);
    ASSERT_TRUE(centre);
    ASSERT_TRUE(clickThroughX(*centre));
  } else {
    // The window's first button has the keyboard as it shows.
    ASSERT_TRUE(waitFor([&] { return focused() == "Before"; })) << "the focus is on " << focused();
    keysThroughX({"Tab"});
    ASSERT_TRUE(waitFor([&] { return focused() == label; })) << "the focus is on " << focused();
    keysThroughX({row.key});
  }
  ASSERT_TRUE(waitFor([&] { return *presses == 1; }));
  EXPECT_EQ(focused(), "Before");
  keysThroughX({"Tab"});
  EXPECT_TRUE(waitFor([&] { return focused() == "After"; })) << "the focus is on " << focused();
  EXPECT_EQ(*presses, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, AButtonThatEffacesItself,
    ::testing::Values(SelfEffacingRow{"HiddenByAClick", Effacing::hides, ""},
                      SelfEffacingRow{"DisabledByAClick", Effacing::disables, ""},
                      SelfEffacingRow{"DisabledInPlaceByAClick", Effacing::disablesInPlace, ""},
                      SelfEffacingRow{"HiddenBySpace", Effacing::hides, "space"},
                      SelfEffacingRow{"DisabledByReturn", Effacing::disables, "Return"},
                      SelfEffacingRow{"DisabledInPlaceBySpace", Effacing::disablesInPlace,
                                      "space"}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::window::testing
