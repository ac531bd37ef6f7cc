// The keyboard without a pointer: Tab and Shift+Tab walk what takes focus in
// order and wrap, a text field takes the caret with the focus, Return and
// Space act, Escape ends editing or takes an alert's cancel action or the
// bar's close item, the focus goes back where it was when an alert goes, a
// click gives the control clicked the focus and a touch elsewhere takes it
// away, a window focuses its first control as it shows, a control that
// goes or is disabled passes the focus to the nearest one, the focus
// scrolls into sight.

#include "platform/ui/input/keyboard_focus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/tests/window_scene.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/state.h"
#include "tests/support/row_name.h"

namespace platform::ui::controllers::testing {
namespace {

using std::chrono::milliseconds;
using ui::testing::WindowScene;

std::string focusedLabel(Window& window) {
  const auto focused = keyboardFocusedElement(window);
  return focused ? focused->label : "";
}

// A click at the centre of the element with the label; false: none.
bool clickOn(Window& window, const std::string& label) {
  for (const auto& element : windowElements(window)) {
    if (element.label != label) continue;
    const Point at = element.frame.center();
    sendPointerEvent(window, {PointerPhase::down, at, milliseconds(0)});
    sendPointerEvent(window, {PointerPhase::up, at, milliseconds(40)});
    return true;
  }
  return false;
}

class KeyboardFocusTest : public ControllerTest {
 protected:
  // Lets pops and dismissals run to their end.
  void settle(Window& window) {
    advance(1);
    runMainQueueTurn();
    window.layoutIfNeeded();
  }
};

TEST_F(KeyboardFocusTest, TabAndShiftTabWalkWhatTakesFocusInOrderAndWrap) {
  WindowScene scene;
  Window& window = *scene.window;
  EXPECT_EQ(focusedLabel(window), "");
  const std::vector<std::string> forwards = {"Back", "Close",     "First", "Go",
                                             "Name", "the terms", "Row",   "Back"};
  for (const auto& expected : forwards) {
    ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
    EXPECT_EQ(focusedLabel(window), expected);
    // The text field edits exactly while it has the focus.
    EXPECT_EQ(hasKeyboardFocus(window), expected == "Name");
  }
  for (const auto* expected : {"Row", "the terms", "Name"}) {
    ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::previous));
    EXPECT_EQ(focusedLabel(window), expected);
  }
  // Typing goes into the focused field.
  EXPECT_TRUE(sendTextInputEvent(window, {TextInputKind::insert, "Ada"}));
  EXPECT_EQ(scene.seen->name, "Ada");

  // From nothing, Shift+Tab starts at the end.
  WindowScene fresh;
  ASSERT_TRUE(moveKeyboardFocus(*fresh.window, FocusMove::previous));
  EXPECT_EQ(focusedLabel(*fresh.window), "Row");
}

// Where a page lies beside the elements, the ends are where the keyboard
// leaves them for it: no element keeps the focus, and the next move comes
// back in at the end it goes towards.
TEST_F(KeyboardFocusTest, LeavingTheElementsPastEitherEndTakesTheFocusOffThem) {
  struct Case {
    FocusMove move;
    const char* end;
    const char* backIn;
  };
  for (const auto& [move, end, backIn] :
       {Case{FocusMove::next, "Row", "Back"}, Case{FocusMove::previous, "Back", "Row"}}) {
    WindowScene scene;
    Window& window = *scene.window;
    while (focusedLabel(window) != end) {
      ASSERT_TRUE(moveKeyboardFocus(window, move, FocusEnds::leave));
    }
    EXPECT_FALSE(moveKeyboardFocus(window, move, FocusEnds::leave)) << end;
    EXPECT_EQ(focusedLabel(window), "");
    ASSERT_TRUE(moveKeyboardFocus(window, move, FocusEnds::leave));
    EXPECT_EQ(focusedLabel(window), backIn);
  }
}

TEST_F(KeyboardFocusTest, AFieldThePointerFocusedIsWhereTabGoesOnFrom) {
  WindowScene scene;
  Window& window = *scene.window;
  const auto elements = windowElements(window);
  const auto field = std::find_if(elements.begin(), elements.end(),
                                  [](const auto& element) { return element.label == "Name"; });
  ASSERT_NE(field, elements.end());
  sendPointerEvent(window, {PointerPhase::down, field->frame.center(), milliseconds(0)});
  sendPointerEvent(window, {PointerPhase::up, field->frame.center(), milliseconds(40)});
  ASSERT_TRUE(hasKeyboardFocus(window));
  ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  EXPECT_EQ(focusedLabel(window), "the terms");
  EXPECT_FALSE(hasKeyboardFocus(window));
}

TEST_F(KeyboardFocusTest, ActivationDoesWhatATapOnTheFocusedElementDoes) {
  WindowScene scene;
  Window& window = *scene.window;
  EXPECT_FALSE(activateKeyboardFocus(window));
  for (int i = 0; i < 4; ++i) moveKeyboardFocus(window, FocusMove::next);
  ASSERT_EQ(focusedLabel(window), "Go");
  EXPECT_TRUE(activateKeyboardFocus(window));
  EXPECT_TRUE(activateKeyboardFocus(window));
  EXPECT_EQ(scene.seen->go, 2);

  // A touch takes the focus away.
  sendPointerEvent(window, {PointerPhase::down, {5, 700}, milliseconds(0)});
  sendPointerEvent(window, {PointerPhase::up, {5, 700}, milliseconds(40)});
  EXPECT_EQ(focusedLabel(window), "");
  EXPECT_FALSE(activateKeyboardFocus(window));
  EXPECT_EQ(scene.seen->go, 2);

  // The back button pops, after which its screen's elements are gone.
  ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  ASSERT_EQ(focusedLabel(window), "Back");
  EXPECT_TRUE(activateKeyboardFocus(window));
  // While the pop moves the screens, keys that act wait.
  ASSERT_TRUE(transitionRunning(window));
  EXPECT_FALSE(activateKeyboardFocus(window));
  settle(window);
  EXPECT_EQ(scene.depth(), 1u);
  EXPECT_EQ(focusedLabel(window), "");
}

struct EscapeCase {
  std::string name;
  bool closeItem = true;
  // An alert with these actions ("Stay" is the cancel one) over the screen.
  std::vector<std::string> alertActions = {};
  bool editing = false;
  bool taken = true;
  std::vector<std::string> handled = {};
  int closes = 0;
  bool alertStays = false;
};

void PrintTo(const EscapeCase& row, std::ostream* os) {
  *os << row.name;
}

class Escape : public KeyboardFocusTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(Escape, TakesTheWayOutOnOffer) {
  const auto& param = GetParam();
  WindowScene scene(param.closeItem);
  Window& window = *scene.window;
  std::vector<std::string> handled;
  std::shared_ptr<AlertController> alert;
  if (!param.alertActions.empty()) {
    alert = std::make_shared<AlertController>("Leave?", std::nullopt);
    for (const auto& title : param.alertActions) {
      alert->addAction(std::make_shared<AlertAction>(
          title, title == "Stay" ? AlertAction::Style::cancel : AlertAction::Style::defaultStyle,
          [&handled, title] { handled.push_back(title); }));
    }
    scene.navigation->present(alert, false);
    runMainQueueTurn();
  }
  if (param.editing) {
    while (!hasKeyboardFocus(window)) ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  }
  EXPECT_EQ(escapeWithKeyboard(window), param.taken);
  settle(window);
  EXPECT_EQ(handled, param.handled);
  EXPECT_EQ(scene.seen->closes, param.closes);
  EXPECT_FALSE(hasKeyboardFocus(window));
  if (alert) {
    EXPECT_EQ(scene.navigation->presentedViewController() == alert, param.alertStays);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, Escape,
                         ::testing::Values(EscapeCase{.name = "TheAlertsCancelAction",
                                                      .alertActions = {"Leave", "Stay"},
                                                      .handled = {"Stay"}},
                                           EscapeCase{.name = "AnAlertWithoutCancelWaitsForAChoice",
                                                      .alertActions = {"Leave", "Retry"},
                                                      .taken = false,
                                                      .alertStays = true},
                                           EscapeCase{.name = "TheBarsCloseItem", .closes = 1},
                                           EscapeCase{.name = "NothingWithoutACloseItem",
                                                      .closeItem = false,
                                                      .taken = false},
                                           EscapeCase{.name = "EditingEndsFirst", .editing = true}),
                         kit::testing::RowName());

// An alert with the actions, each recording its title when it acts.
std::shared_ptr<AlertController> alertOf(
    std::vector<std::string>& acted,
    const std::vector<std::pair<std::string, AlertAction::Style>>& actions) {
  auto alert = std::make_shared<AlertController>("Leave?", std::nullopt);
  for (const auto& [title, style] : actions) {
    alert->addAction(std::make_shared<AlertAction>(
        title, style, [&acted, title = title] { acted.push_back(title); }));
  }
  return alert;
}

// The focus on a control ("Go", or the bar's close item) when an alert
// comes, which takes it on its default action; Tab goes on over the alert's
// actions. However the alert goes, by the keyboard or a click, the focus is
// back on that control and Tab goes on from there.
struct AlertGoneCase {
  std::string name;
  std::string from;
  // Escape, or the action activated (by Space or Return) or clicked.
  std::string how;
  std::string action;
  std::string focusAfter;
  std::string nextTab;
};

void PrintTo(const AlertGoneCase& row, std::ostream* os) {
  *os << row.name;
}

class FocusAfterAnAlert : public KeyboardFocusTest,
                          public ::testing::WithParamInterface<AlertGoneCase> {};

TEST_P(FocusAfterAnAlert, GoesBackToTheControlThatHadIt) {
  const auto& param = GetParam();
  WindowScene scene;
  Window& window = *scene.window;
  while (focusedLabel(window) != param.from) {
    ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  }
  std::vector<std::string> handled;
  scene.navigation->present(alertOf(handled, {{"Leave", AlertAction::Style::defaultStyle},
                                              {"Stay", AlertAction::Style::cancel}}),
                            false);
  runMainQueueTurn();
  EXPECT_EQ(focusedLabel(window), "Leave") << "the alert's default action takes the focus";
  while (focusedLabel(window) != param.action) {
    ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  }
  if (param.how == "escape") {
    ASSERT_TRUE(escapeWithKeyboard(window));
  } else if (param.how == "activate") {
    ASSERT_TRUE(activateKeyboardFocus(window));
  } else {
    const Point at = keyboardFocusedElement(window)->frame.center();
    sendPointerEvent(window, {PointerPhase::down, at, milliseconds(0)});
    sendPointerEvent(window, {PointerPhase::up, at, milliseconds(40)});
  }
  settle(window);
  ASSERT_EQ(handled, std::vector<std::string>{param.action});
  ASSERT_EQ(scene.navigation->presentedViewController(), nullptr);
  EXPECT_EQ(focusedLabel(window), param.focusAfter);
  ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  EXPECT_EQ(focusedLabel(window), param.nextTab);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FocusAfterAnAlert,
    ::testing::Values(
        AlertGoneCase{"Escape", "Go", "escape", "Stay", "Go", "Name"},
        AlertGoneCase{"TheCancelActionActivated", "Go", "activate", "Stay", "Go", "Name"},
        AlertGoneCase{"AnotherActionActivated", "Go", "activate", "Leave", "Go", "Name"},
        AlertGoneCase{"AClickOnTheCancelAction", "Go", "click", "Stay", "Go", "Name"},
        // A bar's button belongs to no screen, yet it had the focus.
        AlertGoneCase{"EscapeFromTheBarsCloseItem", "Close", "escape", "Stay", "Close", "First"},
        AlertGoneCase{"TheCancelActionActivatedFromTheBarsCloseItem", "Close", "activate", "Stay",
                      "Close", "First"},
        AlertGoneCase{"AClickOnTheCancelActionFromTheBarsCloseItem", "Close", "click", "Stay",
                      "Close", "First"}),
    kit::testing::RowName());

// A screen that appears takes the focus as a desktop dialog does: Return
// and Space act at once, without a first Tab. The first screen of a window
// that never showed on the desktop waits for one.
struct AppearCase {
  std::string name;
  // Makes the screen appear over (or in place of) the scene's screen.
  std::function<void(ui::testing::WindowScene&, std::vector<std::string>& acted)> appear;
  std::string focused;
  // What happens on it next (a control enabled), and the focus after.
  std::function<void(ui::testing::WindowScene&, std::vector<std::string>& acted)> then = {};
  std::string focusedThen = {};
};

void PrintTo(const AppearCase& row, std::ostream* os) {
  *os << row.name;
}

class ScreenAppears : public KeyboardFocusTest, public ::testing::WithParamInterface<AppearCase> {};

// A screen with the buttons, each recording its title when it acts.
std::shared_ptr<HostingController> buttons(std::vector<std::string>& acted,
                                           const std::vector<std::string>& titles) {
  std::vector<ui::View> rows{Text("A screen")};
  for (const auto& title : titles) {
    rows.push_back(Button(title, [&acted, title] { acted.push_back(title); }));
  }
  return std::make_shared<HostingController>(VStack(rows));
}

TEST_P(ScreenAppears, AndItsFirstControlTakesTheFocus) {
  const auto& param = GetParam();
  WindowScene scene;
  Window& window = *scene.window;
  EXPECT_EQ(focusedLabel(window), "") << "the window's first screen waits for a Tab";
  std::vector<std::string> acted;
  param.appear(scene, acted);
  settle(window);
  EXPECT_EQ(focusedLabel(window), param.focused);
  if (param.then) {
    param.then(scene, acted);
    settle(window);
    EXPECT_EQ(focusedLabel(window), param.focusedThen);
  }
  const std::string expected = param.then ? param.focusedThen : param.focused;
  // Return acts on it at once.
  ASSERT_TRUE(activateKeyboardFocus(window));
  settle(window);
  EXPECT_EQ(acted, std::vector<std::string>{expected});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenAppears,
    ::testing::Values(
        AppearCase{"PushedOnTheNavigation",
                   [](auto& scene, auto& acted) {
                     scene.navigation->pushViewController(buttons(acted, {"Next", "Other"}), true);
                   },
                   "Next"},
        AppearCase{"PresentedInFullScreen",
                   [](auto& scene, auto& acted) {
                     auto shown = buttons(acted, {"Start", "Other"});
                     shown->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
                     scene.navigation->present(shown, true);
                   },
                   "Start"},
        AppearCase{"PresentedAsASheet",
                   [](auto& scene, auto& acted) {
                     scene.navigation->present(buttons(acted, {"Done", "Other"}), true);
                   },
                   "Done"},
        AppearCase{"AnAlertOnItsDefaultAction",
                   [](auto& scene, auto& acted) {
                     scene.navigation->present(
                         alertOf(acted, {{"Cancel", AlertAction::Style::cancel},
                                         {"OK", AlertAction::Style::defaultStyle}}),
                         true);
                   },
                   "OK"},
        AppearCase{"AnAlertWithoutOneOnItsCancelAction",
                   [](auto& scene, auto& acted) {
                     scene.navigation->present(
                         alertOf(acted, {{"Leave", AlertAction::Style::destructive},
                                         {"Stay", AlertAction::Style::cancel}}),
                         true);
                   },
                   "Stay"},
        // One tree showing one step after another: the next step is a
        // screen of its own.
        AppearCase{"TheNextStepInTheSameTree",
                   [](auto& scene, auto& acted) {
                     scene.screen->setRootView(HStack(
                         {Text("Step two"), Button("Two", [&acted] { acted.push_back("Two"); })}));
                   },
                   "Two"},
        // Nothing of its own takes focus as it shows: the control does once
        // it is enabled.
        AppearCase{"AControlEnabledLater",
                   [](auto& scene, auto&) {
                     scene.navigation->pushViewController(
                         std::make_shared<HostingController>(
                             VStack({Text("Wait"), Button("Later", [] {}).disabled(true)})),
                         true);
                   },
                   "",
                   [](auto& scene, auto& acted) {
                     std::dynamic_pointer_cast<HostingController>(
                         scene.navigation->topViewController())
                         ->setRootView(VStack({Text("Wait"), Button("Later", [&acted] {
                                                               acted.push_back("Later");
                                                             }).disabled(false)}));
                   },
                   "Later"}),
    kit::testing::RowName());

// A host's screen presents a run's screens over it in full screen from its
// focused Start; however the run ends and whatever is up on it then, the
// host's screen has its Start focused again.
struct RunEndCase {
  std::string name;
  // What is up on the run's screen as it goes.
  std::function<void(NavigationController& run, Window& window, std::vector<std::string>& acted)>
      up;
};

void PrintTo(const RunEndCase& row, std::ostream* os) {
  *os << row.name;
}

class FocusAfterARun : public KeyboardFocusTest,
                       public ::testing::WithParamInterface<RunEndCase> {};

TEST_P(FocusAfterARun, IsBackOnTheControlThatStartedIt) {
  std::vector<std::string> acted;
  auto host = buttons(acted, {"Other", "Start"});
  auto window = show(host);
  while (focusedLabel(*window) != "Start") {
    ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
  }
  auto run = std::make_shared<NavigationController>();
  run->setViewControllers({buttons(acted, {"Continue"})}, false);
  run->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
  host->present(run, false);
  settle(*window);
  while (focusedLabel(*window) != "Continue") {
    ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
  }
  GetParam().up(*run, *window, acted);
  settle(*window);
  host->dismiss(false);
  settle(*window);
  ASSERT_EQ(host->presentedViewController(), nullptr);
  EXPECT_EQ(focusedLabel(*window), "Start");
  ASSERT_TRUE(activateKeyboardFocus(*window));
  EXPECT_EQ(acted, std::vector<std::string>{"Start"});
}

INSTANTIATE_TEST_SUITE_P(
    Endings, FocusAfterARun,
    ::testing::Values(RunEndCase{"NothingMore", [](auto&, auto&, auto&) {}},
                      RunEndCase{"APushedScreen",
                                 [](auto& run, auto&, auto& acted) {
                                   run.pushViewController(buttons(acted, {"Next"}), false);
                                 }},
                      // A hosted page took the keyboard off the run's elements.
                      RunEndCase{"ThePageHasTheKeyboard",
                                 [](auto& run, auto& window, auto& acted) {
                                   run.pushViewController(buttons(acted, {"Next"}), false);
                                   ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
                                   leaveKeyboardFocus(window);
                                 }},
                      RunEndCase{"ASheet",
                                 [](auto& run, auto&, auto& acted) {
                                   run.present(buttons(acted, {"Done"}), false);
                                 }},
                      RunEndCase{"TheLeaveAlert",
                                 [](auto& run, auto&, auto& acted) {
                                   run.present(
                                       alertOf(acted, {{"Leave", AlertAction::Style::destructive},
                                                       {"Stay", AlertAction::Style::cancel}}),
                                       false);
                                 }}),
    kit::testing::RowName());

// As a desktop window shows, its screen's first control has the focus,
// unringed until the keyboard is used, and Return acts on it.
TEST_F(KeyboardFocusTest, AWindowThatShowsFocusesItsScreensFirstControl) {
  WindowScene scene;
  Window& window = *scene.window;
  focusAsTheWindowShows(window);
  EXPECT_EQ(focusedLabel(window), "First");
  EXPECT_FALSE(keyboardFocusShows(window));
  ASSERT_TRUE(activateKeyboardFocus(window));
  EXPECT_EQ(scene.seen->first, 1);
  ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  EXPECT_EQ(focusedLabel(window), "Go");
}

// A click on what takes focus gives it the focus, its ring hidden until the
// keyboard is used; Tab goes on from there. A click on nothing that takes
// focus, or a touch that drags off the control, leaves none.
struct ClickCase {
  std::string name;
  // The element clicked at its centre; empty: a blank part of the screen.
  std::string clicked;
  // How far the touch moves before it lifts.
  double drag = 0;
  std::string focused;
  std::string nextTab;
};

void PrintTo(const ClickCase& row, std::ostream* os) {
  *os << row.name;
}

class FocusOnClick : public KeyboardFocusTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(FocusOnClick, GoesToTheControlClicked) {
  const auto& param = GetParam();
  WindowScene scene;
  Window& window = *scene.window;
  // The keyboard was on another control, ringed.
  while (focusedLabel(window) != "the terms") {
    ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  }
  Point at{5, 700};
  for (const auto& element : windowElements(window)) {
    if (!param.clicked.empty() && element.label == param.clicked) at = element.frame.center();
  }
  sendPointerEvent(window, {PointerPhase::down, at, milliseconds(0)});
  sendPointerEvent(window, {PointerPhase::move, {at.x, at.y + param.drag}, milliseconds(20)});
  sendPointerEvent(window, {PointerPhase::up, {at.x, at.y + param.drag}, milliseconds(40)});
  EXPECT_EQ(focusedLabel(window), param.focused);
  EXPECT_FALSE(keyboardFocusShows(window)) << "a click shows no ring";
  EXPECT_EQ(hasKeyboardFocus(window), param.focused == "Name");
  ASSERT_TRUE(moveKeyboardFocus(window, FocusMove::next));
  EXPECT_EQ(focusedLabel(window), param.nextTab);
}

INSTANTIATE_TEST_SUITE_P(Clicks, FocusOnClick,
                         ::testing::Values(ClickCase{"AButton", "Go", 0, "Go", "Name"},
                                           ClickCase{"ARow", "Row", 0, "Row", "Back"},
                                           ClickCase{"ATextField", "Name", 0, "Name", "the terms"},
                                           ClickCase{"TheBarsCloseItem", "Close", 0, "Close",
                                                     "First"},
                                           ClickCase{"NothingThatTakesFocus", "", 0, "", "Back"},
                                           ClickCase{"ADragOffTheButton", "Go", 120, "", "Back"}),
                         kit::testing::RowName());

// A host's screen presents a run over it from the control clicked; the
// run is walked by clicks; as the run goes, the focus is back on that
// control, and Return starts the same again.
TEST_F(KeyboardFocusTest, AfterARunWalkedByClicksTheFocusIsOnTheControlThatStartedIt) {
  std::vector<std::string> acted;
  auto host = buttons(acted, {"Classic", "Workflow"});
  auto window = show(host);
  focusAsTheWindowShows(*window);
  ASSERT_EQ(focusedLabel(*window), "Classic");
  const auto click = [&](const std::string& label) { return clickOn(*window, label); };
  ASSERT_TRUE(click("Workflow"));
  auto run = std::make_shared<NavigationController>();
  run->setViewControllers({buttons(acted, {"Continue"})}, false);
  run->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
  host->present(run, false);
  settle(*window);
  // Each screen is looked at as it is painted, and takes the focus.
  ASSERT_EQ(focusedLabel(*window), "Continue");
  ASSERT_TRUE(click("Continue"));
  run->pushViewController(buttons(acted, {"Done"}), false);
  settle(*window);
  ASSERT_EQ(focusedLabel(*window), "Done");
  ASSERT_TRUE(click("Done"));
  host->dismiss(false);
  settle(*window);
  EXPECT_EQ(focusedLabel(*window), "Workflow");
  ASSERT_TRUE(activateKeyboardFocus(*window));
  EXPECT_EQ(acted, (std::vector<std::string>{"Workflow", "Continue", "Done", "Workflow"}));
}

// A screen whose controls go: a banner's Dismiss once it dismissed the
// banner, a search's Clear once it emptied the search.
struct GoingControls {
  std::shared_ptr<std::string> query;
  ui::View body() const {
    auto banner = useState(true);
    auto text = useState(std::string());
    *query = text.get();
    return VStack({banner.get() ? ui::View(Button("Dismiss", [banner] { banner.set(false); }))
                                : ui::View(EmptyView()),
                   TextField("Search", text.binding()),
                   text.get().empty() ? ui::View(EmptyView())
                                      : ui::View(Button("Clear", [text] { text.set(""); })),
                   Button("Go", [] {})});
  }
};

// "sw" typed into the search, then the control goes by its own action,
// through the keyboard (Tab to it, then Space) or a click: the focus goes to
// the control before it, else the one after it, a text field with its
// caret; typing goes there and Tab goes on from there.
struct GoneCase {
  std::string name;
  std::string control;
  bool click = false;
  std::string focused;
  std::string nextTab;
};

void PrintTo(const GoneCase& row, std::ostream* os) {
  *os << row.name;
}

class FocusOfAControlThatGoes : public KeyboardFocusTest,
                                public ::testing::WithParamInterface<GoneCase> {};

TEST_P(FocusOfAControlThatGoes, GoesToTheNearestControl) {
  const auto& param = GetParam();
  auto query = std::make_shared<std::string>();
  auto window = show(std::make_shared<HostingController>(GoingControls{query}));
  // The window painted once, before anything was typed.
  settleKeyboardFocus(*window);
  const auto click = [&](const std::string& label) { return clickOn(*window, label); };
  ASSERT_TRUE(click("Search"));
  ASSERT_TRUE(sendTextInputEvent(*window, {TextInputKind::insert, "sw"}));
  if (param.click) {
    // Clicked at once, the window not painted since it showed.
    ASSERT_TRUE(click(param.control));
    // It paints.
    settleKeyboardFocus(*window);
  } else {
    while (focusedLabel(*window) != param.control) {
      ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
    }
    ASSERT_TRUE(activateKeyboardFocus(*window));
  }
  // The next key, the window not painted since.
  ASSERT_TRUE(hasKeyboardFocus(*window)) << "the field has no caret";
  EXPECT_TRUE(sendTextInputEvent(*window, {TextInputKind::insert, "e"}));
  EXPECT_EQ(*query, param.control == "Clear" ? "e" : "swe");
  EXPECT_EQ(focusedLabel(*window), param.focused);
  ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
  EXPECT_EQ(focusedLabel(*window), param.nextTab);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, FocusOfAControlThatGoes,
    ::testing::Values(GoneCase{"ClearByTheKeyboard", "Clear", false, "Search", "Clear"},
                      GoneCase{"ClearClicked", "Clear", true, "Search", "Clear"},
                      // Nothing before it: the control after it.
                      GoneCase{"TheFirstControlByTheKeyboard", "Dismiss", false, "Search", "Clear"},
                      GoneCase{"TheFirstControlClicked", "Dismiss", true, "Search", "Clear"}),
    kit::testing::RowName());

// A button whose action disables it where it stands: the same button, its
// enabled state changed under it.
struct DisablingItself {
  ui::View body() const {
    auto stopped = useState(false);
    return VStack(
        {Button("Before", [] {}),
         Button("Stop", [stopped] { stopped.set(true); }).environment<IsEnabledKey>(!stopped.get()),
         Button("After", [] {})});
  }
};

// It takes focus no more: the focus goes to the control before it, by the
// keyboard and by a click, and Tab goes on from there, not from the top.
TEST_F(KeyboardFocusTest, AControlDisabledWhereItStandsPassesTheFocusOn) {
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "clicked" : "by the keyboard");
    auto window = show(std::make_shared<HostingController>(DisablingItself{}));
    while (focusedLabel(*window) != "Stop") {
      ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
    }
    if (click) {
      ASSERT_TRUE(clickOn(*window, "Stop"));
    } else {
      ASSERT_TRUE(activateKeyboardFocus(*window));
    }
    EXPECT_EQ(focusedLabel(*window), "Before");
    ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
    EXPECT_EQ(focusedLabel(*window), "After");
  }
}

TEST_F(KeyboardFocusTest, TheFocusScrollsIntoSight) {
  std::vector<ui::View> rows;
  for (int i = 0; i < 40; ++i) {
    rows.push_back(Button("Row " + std::to_string(i), [] {}).frame(std::nullopt, 60));
  }
  auto screen = std::make_shared<HostingController>(ScrollView(VStack(rows)));
  auto window = show(screen);
  window->layoutIfNeeded();
  const Rect bounds = window->bounds();
  for (int i = 0; i <= 30; ++i) ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
  const auto focused = keyboardFocusedElement(*window);
  ASSERT_TRUE(focused);
  EXPECT_EQ(focused->label, "Row 30");
  // Scrolled just far enough: its bottom at the window's.
  EXPECT_GE(focused->frame.y, bounds.y);
  EXPECT_NEAR(focused->frame.maxY(), bounds.maxY(), 1e-6);
  // And back to the top when the focus wraps.
  for (int i = 31; i < 40; ++i) ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
  ASSERT_TRUE(moveKeyboardFocus(*window, FocusMove::next));
  EXPECT_EQ(focusedLabel(*window), "Row 0");
  EXPECT_GE(keyboardFocusedElement(*window)->frame.y, bounds.y);
}

}  // namespace
}  // namespace platform::ui::controllers::testing
