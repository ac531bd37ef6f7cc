// The window's elements: bar buttons before the hosted trees' elements in
// their reading order, an alert's text and actions, what a presentation or
// a view that takes no input puts out of reach, and activations that do
// what a tap does.

#include "platform/ui/input/window_elements.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/application.h"
#include "platform/ui/controllers/navigation_bar_layout.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/tests/window_scene.h"
#include "platform/ui/inspector.h"
#include "tests/support/row_name.h"

namespace platform::ui::controllers::testing {
namespace {

using std::chrono::milliseconds;
using ui::testing::SceneOutcome;
using ui::testing::WindowScene;

// Checks the list windowElements makes of a window against a scene with known controls. The
// elements are reduced to comparable values for whole-list checks, or one is picked by label to be
// activated and compared with a tap on an identical second scene. Tests that present something run
// a main queue turn before they read the list. The list is a snapshot, so it is fetched again
// after the window changes.
struct Seen {
  std::string label;
  std::string identifier;
  AccessibilityTraits traits;
  bool takesFocus = false;
  bool operator==(const Seen&) const = default;
};

// The traits are printed as their raw bits, so a mismatch in them shows up as two different
// numbers.
void PrintTo(const Seen& seen, std::ostream* os) {
  *os << "{\"" << seen.label << "\", \"" << seen.identifier << "\", " << seen.traits.bits << ", "
      << seen.takesFocus << "}";
}

// Keeps the order of the list, so comparing the result checks the reading order along with the
// content. Frames, `cancels` and the activation are dropped here; tests that care about those read
// the element itself.
std::vector<Seen> seen(const std::vector<WindowElement>& elements) {
  std::vector<Seen> out;
  for (const auto& element : elements)
    out.push_back({element.label, element.identifier, element.traits, element.takesFocus()});
  return out;
}

// Gives the first element with this label that takes focus, or null if there is none; plain text
// with the same label is passed over. The pointer points into the caller's vector and is valid
// only as long as that vector is.
const WindowElement* named(const std::vector<WindowElement>& elements, const std::string& label) {
  for (const auto& element : elements) {
    if (element.label == label && element.takesFocus()) return &element;
  }
  return nullptr;
}

const auto button = AccessibilityTraits::isButton();
const auto text = AccessibilityTraits::isStaticText();

using WindowElementsTest = ui::testing::WindowSceneTest;

TEST_F(WindowElementsTest, BarButtonsComeBeforeTheTreeInItsReadingOrder) {
  WindowScene scene;
  const auto elements = windowElements(*scene.window);
  // "First" stands last in the scene's stack, yet its sort priority of 1 brings it ahead of
  // "Details". The sentence with the link gives two entries, the whole text without focus and the
  // link with it. The disabled "Off" stays in the list as a button but takes no focus.
  EXPECT_EQ(seen(elements), (std::vector<Seen>{
                                {"Back", "", button, true},
                                {"Close", "close", button, true},
                                {"First", "first", button, true},
                                {"Details", "", text | AccessibilityTraits::isHeader(), false},
                                {"Go", "go", button, true},
                                {"Name", "name", {}, true},
                                {"See the terms", "", text, false},
                                {"the terms", "", AccessibilityTraits::isLink(), true},
                                {"Row", "row", text, true},
                                {"Off", "off", button, false},
                            }));

  // Frames in window points: the bar's where its layout puts the button,
  // the tree's where its node lies.
  const auto layout = layoutNavigationBar(*scene.navigation, *Application::shared().textMeasurer());
  ASSERT_TRUE(layout);
  // The count must hold before buttons[1] is read. That button is the close item, which is also
  // index 1 in the element list.
  ASSERT_EQ(layout->buttons.size(), 2u);
  EXPECT_EQ(elements[1].frame,
            scene.navigation->view()->convert(layout->buttons[1].frame, nullptr));
  const Node* go = Inspector(scene.screen->tree()).find("go");
  // Ends the test here on a null node, since its frame is read next.
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(elements[4].frame, scene.screen->view()->convert(go->frame(), nullptr));
  EXPECT_FALSE(elements[4].cancels);
  // The scene marks the close item with setClosesScreen(true), while "Go" has no such mark.
  EXPECT_TRUE(elements[1].cancels);
}

// Through the list and by a tap at the element's centre, each reachable
// control does the same.
struct ActivationCase {
  std::string name;
  std::string label;
  // Judges a scene after it has settled; the same check must hold for the activated scene and for
  // the tapped one.
  std::function<bool(const WindowScene&)> done;
};

void PrintTo(const ActivationCase& row, std::ostream* os) {
  *os << row.name;
}

// The scene fixture takes no parameter itself, so the parameter interface is mixed in beside it.
class Activation : public WindowElementsTest,
                   public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(Activation, DoesWhatATapDoes) {
  const auto& param = GetParam();
  // Two fresh scenes are used because the outcome counts add up: both ways on one scene would give
  // a count of 2, and a popped screen could not be tapped again.
  WindowScene activated;
  const auto elements = windowElements(*activated.window);
  const auto* element = named(elements, param.label);
  ASSERT_NE(element, nullptr);
  element->activate();
  // Settling comes before the check, because a pop needs time to run to its end before the depth
  // is read.
  const SceneOutcome throughTheList = settle(activated);
  EXPECT_TRUE(param.done(activated));

  WindowScene tapped;
  // The list is a temporary that dies at the end of this statement, so the frame is taken from the
  // element within it and the pointer is not kept.
  const auto frame = named(windowElements(*tapped.window), param.label)->frame;
  // Down and up fall on the same point, 40 ms apart, so the touch is a short press without
  // movement.
  sendPointerEvent(*tapped.window, {PointerPhase::down, frame.center(), milliseconds(0)});
  sendPointerEvent(*tapped.window, {PointerPhase::up, frame.center(), milliseconds(40)});
  EXPECT_EQ(throughTheList, settle(tapped));
  EXPECT_TRUE(param.done(tapped));
  // Focus is not part of SceneOutcome, so it is compared separately; this is what ties the two
  // ways together for the text field.
  EXPECT_EQ(hasKeyboardFocus(*activated.window), hasKeyboardFocus(*tapped.window));
}

// Going back has no counter in the outcome, so its row reads the depth: the scene starts with two
// controllers and a pop leaves one. The field's row likewise asks the window for its focus, as
// taking the caret changes no outcome.
INSTANTIATE_TEST_SUITE_P(
    Controls, Activation,
    ::testing::Values(
        ActivationCase{"TheBackButtonPops", "Back", [](const auto& s) { return s.depth() == 1; }},
        ActivationCase{"TheCloseItemRuns", "Close",
                       [](const auto& s) { return s.seen->closes == 1; }},
        ActivationCase{"AButtonActs", "Go", [](const auto& s) { return s.seen->go == 1; }},
        ActivationCase{"ATextFieldTakesTheCaret", "Name",
                       [](const auto& s) { return hasKeyboardFocus(*s.window); }},
        ActivationCase{"ALinkOpens", "the terms",
                       [](const auto& s) {
                         return s.seen->opened ==
                                std::vector<std::string>{"https://example.com/terms"};
                       }},
        ActivationCase{"ATappableRowActs", "Row", [](const auto& s) { return s.seen->rows == 1; }}),
    kit::testing::RowName());

TEST_F(WindowElementsTest, AnAlertLeavesOnlyItsTextAndActionsInReach) {
  WindowScene scene;
  std::vector<std::string> handled;
  auto alert = std::make_shared<AlertController>("Leave?", "Your progress will be lost.");
  // "Leave" is added first but expected second in the list, which shows that the order follows the
  // alert's layout and not the order of adding.
  for (const auto* title : {"Leave", "Stay"}) {
    auto action = std::make_shared<AlertAction>(
        title,
        std::string(title) == "Stay" ? AlertAction::Style::cancel : AlertAction::Style::destructive,
        [&handled, title] { handled.emplace_back(title); });
    // The identifier equals the title, so the expected entries below carry the same word twice.
    action->setAccessibilityIdentifier(title);
    alert->addAction(action);
  }
  scene.navigation->present(alert, false);
  // Work the presentation left on the main queue gets its turn before the list is read.
  runMainQueueTurn();
  const auto elements = windowElements(*scene.window);
  // Side by side, the cancel action first.
  EXPECT_EQ(seen(elements), (std::vector<Seen>{{"Leave?", "", text, false},
                                               {"Your progress will be lost.", "", text, false},
                                               {"Stay", "Stay", button, true},
                                               {"Leave", "Leave", button, true}}));
  EXPECT_TRUE(elements[2].cancels);
  EXPECT_FALSE(elements[3].cancels);

  elements[3].activate();
  // Time moves on and the queue runs before the checks, so the alert's dismissal can finish and
  // its handler has been called.
  advance(1);
  runMainQueueTurn();
  EXPECT_EQ(handled, std::vector<std::string>{"Leave"});
  EXPECT_EQ(scene.navigation->presentedViewController(), nullptr);
  // The same ten entries as in the scene without an alert: once it is gone, the bar and the tree
  // are back in reach.
  EXPECT_EQ(windowElements(*scene.window).size(), 10u);
}

TEST_F(WindowElementsTest, AFullScreenPresentationPutsWhatLiesUnderItOutOfReach) {
  WindowScene scene;
  auto cover = std::make_shared<HostingController>(
      Button("Continue", [] {}).accessibilityIdentifier("continue"));
  // Full screen covers the navigation controller's bar too, so "Back" and "Close" are missing from
  // the expected list along with the tree's elements.
  cover->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
  scene.navigation->present(cover, false);
  runMainQueueTurn();
  EXPECT_EQ(seen(windowElements(*scene.window)),
            (std::vector<Seen>{{"Continue", "continue", button, true}}));
}

// A view that takes no input takes its tree out of reach; the bar over it
// stays.
TEST_F(WindowElementsTest, WhatTakesNoInputIsLeftOut) {
  // Each change is made to the pushed screen's view alone. The bar belongs to the navigation
  // controller's view, so its two buttons are expected to remain.
  const std::vector<std::pair<std::string, std::function<void(View&)>>> changes = {
      {"hidden", [](View& view) { view.setHidden(true); }},
      {"transparent", [](View& view) { view.setAlpha(0); }},
      {"no interaction", [](View& view) { view.setUserInteractionEnabled(false); }},
      {"hidden from readers", [](View& view) { view.setAccessibilityElementsHidden(true); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    // A new scene for each change keeps an earlier one from hiding the effect of the next.
    WindowScene scene;
    change(*scene.screen->view());
    EXPECT_EQ(seen(windowElements(*scene.window)),
              (std::vector<Seen>{{"Back", "", button, true}, {"Close", "close", button, true}}));
  }
}

}  // namespace
}  // namespace platform::ui::controllers::testing
