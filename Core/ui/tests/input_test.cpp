// The input screen: its one or two docked buttons and no footer, the column
// under the title with and without a subtitle, the control centred between
// the margins, and the title taking the screen reader's focus.

#include "Core/ui/screens/input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Core/ui/tests/screen_test_support.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/inspector.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

// Mounts the Input screen in a test tree and reads the result back through an inspector: button
// titles, frames and the reader's focus. The helpers supply buttons that do nothing when pressed
// and a small fixed control, so the rows and loops vary just the secondary button, the subtitle
// and the screen reader setting.
PralixButtonState inputScreenButton(bool isPrimary, std::string title) {
  return PralixButtonState(isPrimary, std::move(title), false, std::nullopt, true, [] {});
}

// A narrow control the tests find by its identifier.
ui::View narrowInputControl() {
  // The width matters: a control filling the column would have the same middle whether it was
  // centred or set against the leading margin.
  return ui::Text("you@example.com").frame(100, 40).accessibilityIdentifier("control");
}

struct InputButtonsRow {
  std::string name;
  std::optional<PralixButtonState> secondary;
  // Expected titles in docking order, so the secondary's title comes first when there is one.
  std::vector<std::string> titles;
};

class InputButtons : public ::testing::TestWithParam<InputButtonsRow> {};

TEST_P(InputButtons, DocksThePrimaryAfterAnySecondaryAndNoFooter) {
  const auto& row = GetParam();
  TestTree tree(Input(Input::ViewState("Your email", std::nullopt,
                                       inputScreenButton(true, "Continue"), row.secondary),
                      narrowInputControl));
  ui::Inspector inspector(tree.tree);
  EXPECT_EQ(screen_testing::dockedButtonTitles(inspector), row.titles);
  EXPECT_EQ(inspector.findFirst("Footer"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Input, InputButtons,
    ::testing::Values(
        InputButtonsRow{"PrimaryOnly", std::nullopt, {"Continue"}},
        InputButtonsRow{"SecondaryFirst", inputScreenButton(false, "Back"), {"Back", "Continue"}}),
    kit::testing::RowName());

TEST(InputColumn, TheControlFollowsTheTitleOrSubtitleCentredBetweenTheMargins) {
  for (const bool withSubtitle : {false, true}) {
    SCOPED_TRACE(withSubtitle);
    const std::optional<std::string> subtitle =
        withSubtitle ? std::optional<std::string>("We send you a code.") : std::nullopt;
    TestTree tree(Input(
        Input::ViewState("Your email", subtitle, inputScreenButton(true, "Continue"), std::nullopt),
        narrowInputControl));
    ui::Inspector inspector(tree.tree);
    // These stop the test before the lookups below are dereferenced.
    ASSERT_NE(inspector.find("title"), nullptr);
    ASSERT_NE(inspector.find("control"), nullptr);
    const auto title = inspector.find("title")->frame();
    const auto control = inspector.find("control")->frame();
    EXPECT_EQ(title.x, 24);
    auto* body = inspector.findFirst("PralixBody");
    EXPECT_EQ(body != nullptr, withSubtitle);
    // The control hangs from the lowest text above it. If that text ends at 100, the control must
    // start at 124, give or take half a point.
    const double above = withSubtitle ? body->frame().maxY() : title.maxY();
    // 8 points of spacing, then the control's own 16 above it.
    EXPECT_NEAR(control.y, above + 8 + 16, 0.5);
    // With its width of 100 the control has to start at 145 for its middle to fall on 195.
    EXPECT_EQ(control.x + control.width / 2, 195);
  }
}

TEST(InputColumn, TheTitleTakesTheReadersFocusOnlyWhileItRuns) {
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running);
    // The setting is shared by the whole process and has to be in place before the screen is
    // built, as the screen may act on it when it appears.
    ui::AccessibilitySettings::shared().setScreenReaderRunning(running);
    TestTree tree(Input(Input::ViewState("Your email", std::nullopt,
                                         inputScreenButton(true, "Continue"), std::nullopt),
                        narrowInputControl));
    // Focus moves still waiting in the queue are carried out first, so that both rounds read a
    // settled state.
    screen_testing::settleQueuedFocus(*tree.tree);
    EXPECT_EQ(screen_testing::readerFocusIsOn(*tree.tree, ui::Inspector(tree.tree), "title"),
              running);
    // Puts the shared setting back for later tests. The check above is an EXPECT, which doesn't
    // return on failure, so this line is still reached.
    ui::AccessibilitySettings::shared().reset();
  }
}

}  // namespace
}  // namespace core
