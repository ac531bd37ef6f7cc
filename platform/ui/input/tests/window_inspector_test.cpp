// The window inspector: it finds what a person reaches by identifier or
// label (the topmost, only within a view when asked, never what an alert
// covers) and taps and types through the window's own input, so a bar, an
// alert and a running transition treat its taps as a person's.

#include "platform/ui/input/window_inspector.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controllers/alert_controller.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/input/event_dispatch.h"
#include "platform/ui/input/tests/window_scene.h"
#include "tests/support/row_name.h"

namespace platform::ui::controllers::testing {
namespace {

using ui::testing::SceneOutcome;
using ui::testing::WindowScene;

// What a scene did when only the counter was counted once.
SceneOutcome only(int SceneOutcome::*counter) {
  // Starts from zero counts and empty strings, so comparing a scene with the result also demands
  // that no other control acted and that no name was typed or link opened.
  SceneOutcome outcome;
  outcome.*counter = 1;
  return outcome;
}

using WindowInspectorTest = ui::testing::WindowSceneTest;

// Found by identifier or label, tapped through the window.
struct TapCase {
  std::string name;
  // When empty, the element is looked up by `label` instead.
  std::string identifier;
  // Needed in rows with an identifier too, since the label of the element found is compared with
  // it.
  std::string label;
  std::function<bool(const WindowScene&)> done;
};

void PrintTo(const TapCase& row, std::ostream* os) {
  *os << row.name;
}

class WindowInspectorTaps : public WindowInspectorTest,
                            public ::testing::WithParamInterface<TapCase> {};

TEST_P(WindowInspectorTaps, FindsTheElementAndTapsItThroughTheWindow) {
  const auto& row = GetParam();
  WindowScene scene;
  WindowInspector inspector(*scene.window);
  const auto element =
      row.identifier.empty() ? inspector.findLabel(row.label) : inspector.find(row.identifier);
  // Stops before the empty optional would be dereferenced below.
  ASSERT_TRUE(element.has_value());
  EXPECT_EQ(element->label, row.label);
  // True tells that the touch was taken, not that a control acted: the row for the disabled button
  // also expects true here and then an untouched outcome.
  EXPECT_TRUE(inspector.tap(*element));
  settle(scene);
  EXPECT_TRUE(row.done(scene));
}

// The close row expects a depth of 2 because the scene's close action only counts and pops
// nothing. The rows for "Go" and "Row" compare the whole outcome, so a tap that also hit a
// neighbour would fail them.
INSTANTIATE_TEST_SUITE_P(
    Elements, WindowInspectorTaps,
    ::testing::Values(TapCase{"TheBarsBackButtonByLabel", "", "Back",
                              [](const auto& s) { return s.depth() == 1; }},
                      TapCase{"TheBarsCloseItemByIdentifier", "close", "Close",
                              [](const auto& s) { return s.seen->closes == 1 && s.depth() == 2; }},
                      TapCase{"AButtonOfTheTree", "go", "Go",
                              [](const auto& s) { return *s.seen == only(&SceneOutcome::go); }},
                      TapCase{"ATappableRow", "row", "Row",
                              [](const auto& s) { return *s.seen == only(&SceneOutcome::rows); }},
                      TapCase{"ADisabledButtonDoesNothing", "off", "Off",
                              [](const auto& s) {
                                return *s.seen == SceneOutcome{} && s.depth() == 2;
                              }}),
    kit::testing::RowName());

TEST_F(WindowInspectorTest, FindsNothingThatIsNotThere) {
  WindowScene scene;
  WindowInspector inspector(*scene.window);
  EXPECT_FALSE(inspector.find("missing").has_value());
  EXPECT_FALSE(inspector.findLabel("Missing").has_value());
  // Tapping by identifier looks the element up first and gives false when there is none.
  EXPECT_FALSE(inspector.tap("missing"));
}

TEST_F(WindowInspectorTest, AnAlertTakesTheTapsMeantForWhatItCovers) {
  WindowScene scene;
  WindowInspector inspector(*scene.window);
  // Fetched before the alert is shown, so that the test still holds an element to tap once a new
  // lookup can no longer find it.
  const auto go = inspector.find("go");
  ASSERT_TRUE(go.has_value());
  std::vector<std::string> handled;
  auto alert = std::make_shared<AlertController>("Leave?", std::nullopt);
  alert->addAction(std::make_shared<AlertAction>("Stay", AlertAction::Style::cancel,
                                                 [&handled] { handled.emplace_back("Stay"); }));
  scene.navigation->present(alert, false);
  runMainQueueTurn();

  EXPECT_FALSE(inspector.find("go").has_value()) << "the alert puts it out of reach";
  EXPECT_TRUE(inspector.tap(*go)) << "the alert's dimming takes the touch";
  // The touch was taken, yet the count for "Go" is still 0.
  EXPECT_EQ(settle(scene), SceneOutcome{});
  // A tap on the dimming does not dismiss the alert; that takes its action, tapped below.
  EXPECT_EQ(scene.navigation->presentedViewController(), alert);

  ASSERT_TRUE(inspector.findLabel("Stay").has_value());
  EXPECT_TRUE(inspector.tap(*inspector.findLabel("Stay")));
  settle(scene);
  EXPECT_EQ(handled, std::vector<std::string>{"Stay"});
  EXPECT_EQ(scene.navigation->presentedViewController(), nullptr);
}

TEST_F(WindowInspectorTest, TapsWaitForATransitionLikeAPersonsTouches) {
  WindowScene scene;
  WindowInspector inspector(*scene.window);
  scene.navigation->popViewController(true);
  // Without a transition under way the refused tap below would prove nothing, so the test stops
  // here if none is running.
  ASSERT_TRUE(transitionRunning(*scene.window));
  EXPECT_FALSE(inspector.tap("go")) << "what moves takes no touch";
  advance(1);
  runMainQueueTurn();
  // Read after the pop has had time to finish, so a touch held back and delivered late would show
  // up as a count as well.
  EXPECT_EQ(*scene.seen, SceneOutcome{});
}

TEST_F(WindowInspectorTest, FindsWithinAViewWhatItShowsAndOnTopWhatCoversIt) {
  WindowScene scene;
  WindowInspector inspector(*scene.window);
  const auto* screen = scene.screen->view().get();
  // The second argument limits the search to one view. The scene owns the screen, so the raw
  // pointer stays valid for the whole test.
  ASSERT_TRUE(inspector.find("go", screen).has_value());
  // The cover below has a button with the same identifier, so the tree is what tells the two
  // apart.
  EXPECT_EQ(inspector.find("go", screen)->tree, scene.screen->tree());
  EXPECT_TRUE(inspector.find("close", scene.navigation->view().get()).has_value())
      << "the bar is shown by its navigation controller's view";
  EXPECT_FALSE(inspector.find("close", screen).has_value());

  auto cover =
      std::make_shared<HostingController>(Button("Go", [] {}).accessibilityIdentifier("go"));
  cover->setModalPresentationStyle(ModalPresentationStyle::fullScreen);
  scene.navigation->present(cover, false);
  runMainQueueTurn();
  const auto top = inspector.find("go");
  ASSERT_TRUE(top.has_value());
  // Two elements now answer to "go", and the search without a view must give the cover's. The
  // search within the screen gives nothing rather than falling back to the cover's button.
  EXPECT_EQ(top->tree, cover->tree());
  EXPECT_FALSE(inspector.find("go", screen).has_value()) << "out of reach under the cover";
}

TEST_F(WindowInspectorTest, TypesAKeyAtATimeIntoTheFieldItTapped) {
  WindowScene scene;
  WindowInspector inspector(*scene.window);
  const auto field = inspector.find("name");
  ASSERT_TRUE(field.has_value());
  // The text mixes a two-byte letter with a flag made of two code points, so a key that carried
  // only part of a character would show in the name. The field is tapped first, which gives it the
  // focus the keys need.
  EXPECT_TRUE(inspector.typeText(*field, "Zoë 🇩🇪"));
  // The field's binding writes to this name, so the comparison sees what reached the model and not
  // just what the field displays.
  EXPECT_EQ(scene.seen->name, "Zoë 🇩🇪");
  EXPECT_TRUE(hasKeyboardFocus(*scene.window));

  // With the focus gone, keys reach no field.
  endEditing(*scene.window);
  // Given no element, the text goes to whatever has the focus; with none, the call reports false
  // and the name keeps its value.
  EXPECT_FALSE(inspector.typeText("!"));
  EXPECT_EQ(scene.seen->name, "Zoë 🇩🇪");
}

}  // namespace
}  // namespace platform::ui::controllers::testing
