// The loading screen: the spinner alone in the middle, the texts under it
// spoken as one element whose frame reaches 22 points beyond them, the
// spoken label's rules, the first state kept, the screen reader's focus, and
// the painted screen in light and dark.

#include "Core/ui/screens/loading.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/screen.h"
#include "platform/dispatch/main_queue.h"
#include "platform/graphics/user_interface_style.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controllers/tests/controller_test_support.h"
#include "platform/ui/screen/window_painter.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "platform/ui/text/pango_text_measurer.h"
#include "tests/support/row_name.h"
#include "tests/support/snapshot.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::findAll;
using ui::testing::TestTree;

// The origin moves out by the length and the size grows by twice that, once for each side. A frame
// of 100 x 40 at (30, 30) grown by 22 becomes 144 x 84 at (8, 8).
ui::Rect grownBy(const ui::Rect& frame, double length) {
  return {frame.x - length, frame.y - length, frame.width + 2 * length, frame.height + 2 * length};
}

TEST(LoadingScreen, ThePlainStateShowsOnlyTheLabelledSpinnerInTheMiddle) {
  TestTree tree(Loading("Loading", Loading::Plain{}));
  const auto elements = ui::readingOrder(tree.root());
  // ASSERT, since the lines below take the first element and follow its node.
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].label, "Loading");
  // "Loading" is spoken but not drawn.
  EXPECT_TRUE(findAll(tree.root(), "Text").empty());

  // The spinner's element stands for the spinner.
  const auto* spinner = elements[0].node;
  ASSERT_NE(spinner, nullptr);
  EXPECT_EQ(spinner->frame().size(), (ui::Size{48, 48}));
  // The two spacers share the content's free height.
  const auto* content = spinner->parent();
  while (content != nullptr && content->typeName() != "VStack") content = content->parent();
  // The walk starts at the spinner's parent and ends at the nearest stack above it; null means
  // that no ancestor is one.
  ASSERT_NE(content, nullptr);
  // The height is measured against the stack, because its spacers do the centring, and the width
  // against the whole root.
  EXPECT_DOUBLE_EQ(spinner->frame().midY(), content->frame().midY());
  EXPECT_DOUBLE_EQ(spinner->frame().midX(), tree.root().frame().midX());
}

// A title and body with the one label they should make. A missing body and an empty one are
// separate cases: an empty body is still shown as a text but adds nothing to the label.
struct SpokenRow {
  std::string name;
  std::string title;
  std::optional<std::string> body;
  std::string spoken;
};

class LoadingSpokenLabel : public ::testing::TestWithParam<SpokenRow> {};

// Checks three things that must not be mixed up: the label, which is cleaned up for speech; the
// element's frame, which is enlarged; and the texts drawn, which stay as given.
TEST_P(LoadingSpokenLabel, IsOneElementGrownBy22PointsOnEverySide) {
  const auto& row = GetParam();
  TestTree tree(Loading("Loading", Loading::Labeled{row.title, row.body}));
  const auto elements = ui::readingOrder(tree.root());
  // The spinner is one element and the title and body together are the other.
  ASSERT_EQ(elements.size(), 2u) << "the texts are not reachable one by one";
  EXPECT_EQ(elements[0].label, "Loading");
  const auto& block = elements[1];
  EXPECT_EQ(block.label, row.spoken);
  ASSERT_NE(block.node, nullptr);
  // The node's own frame is the layout's; the element's frame is that one enlarged, so the growth
  // does not move anything on screen.
  EXPECT_EQ(block.frame, grownBy(block.node->frame(), 22));

  // Shown verbatim: the title, and the body when present (also empty).
  const auto texts = findAll(tree.root(), "Text");
  // Counts nodes by whether a body was given, not by whether it has characters: a body of "" still
  // makes a second text.
  ASSERT_EQ(texts.size(), row.body ? 2u : 1u);
  EXPECT_EQ(ui::textContent(*texts[0]), row.title);
  if (row.body) {
    EXPECT_EQ(ui::textContent(*texts[1]), *row.body);
  }
}

// Blanks at the ends go first, then one closing ellipsis with the space before it. If the body is
// not empty, the title then gets a full stop unless it already ends in a mark. "Wait......" loses
// three dots and keeps three, so none is added. A body of blanks counts as present but is trimmed
// to nothing, which leaves "Wait. " with its space.
INSTANTIATE_TEST_SUITE_P(
    Labels, LoadingSpokenLabel,
    ::testing::Values(
        SpokenRow{"TitleAloneGetsNoFullStop", "Please wait", std::nullopt, "Please wait"},
        SpokenRow{"ThreeFullStopsGiveWayToOne", "Checking...", "This takes a moment.",
                  "Checking. This takes a moment."},
        SpokenRow{"ASpaceAndEllipsisGoTogether", "Checking \u2026", "Almost there",
                  "Checking. Almost there"},
        SpokenRow{"TheEllipsisCharacterAlone", "V\u00e9rification\u2026", "Un instant",
                  "V\u00e9rification. Un instant"},
        SpokenRow{"OnlyOneEllipsisGoes", "Wait......", "Body", "Wait... Body"},
        SpokenRow{"AnExclamationMarkStays", "Done!", "Next step", "Done! Next step"},
        SpokenRow{"AQuestionMarkStays", "Ready?", "Hold still", "Ready? Hold still"},
        SpokenRow{"BlanksAndLineBreaksAtTheEndsGo", " \n Uploading...\n ", "\tKeep the app open \n",
                  "Uploading. Keep the app open"},
        SpokenRow{"AnEllipsisWithoutABodyGoesToo", "Loading...", std::nullopt, "Loading"},
        SpokenRow{"AnEmptyBodyLeavesTheTitleAlone", "Wait...", "", "Wait"},
        SpokenRow{"ABodyOfBlanksIsNotEmpty", "Wait", "   ", "Wait. "},
        SpokenRow{"AnEmptyTitleStillGetsItsFullStop", "", "Body", ". Body"},
        SpokenRow{"NothingIsLookedUp", "common.generic.exit", "%@ <b>",
                  "common.generic.exit. %@ <b>"}),
    kit::testing::RowName());

TEST(LoadingScreen, TheTextsLieUnderTheSpinnerAfterThe24PointPadding) {
  TestTree tree(Loading("Loading", Loading::Labeled{"Please wait", "A moment"}));
  const auto elements = ui::readingOrder(tree.root());
  ASSERT_EQ(elements.size(), 2u);
  // Elements come in reading order, the spinner first and the block of texts second.
  const auto* spinner = elements[0].node;
  const auto texts = findAll(tree.root(), "Text");
  ASSERT_EQ(texts.size(), 2u);
  // This is the node's frame and not the element's, which reaches 22 points further on each side
  // and would turn the gap of 8 below into an overlap of 14.
  const auto block = elements[1].node->frame();
  // The stack's spacing, then the block's padding; 12 points between texts.
  EXPECT_DOUBLE_EQ(block.minY() - spinner->frame().maxY(), 8);
  EXPECT_DOUBLE_EQ(texts[0]->frame().minY() - block.minY(), 24);
  EXPECT_DOUBLE_EQ(texts[1]->frame().minY() - texts[0]->frame().maxY(), 12);
  // Both texts are centred under the spinner, whatever their widths.
  EXPECT_DOUBLE_EQ(texts[0]->frame().midX(), spinner->frame().midX());
  EXPECT_DOUBLE_EQ(texts[1]->frame().midX(), spinner->frame().midX());
}

// Hands its parent's state to the loading screen on every evaluation.
struct LoadingHost {
  // Both pointers lead to variables of the test. They are optional because there is no state to
  // hold until the body has run once.
  std::optional<ui::State<Loading::ViewState>>* state;
  std::optional<ui::State<int>>* identity;
  ui::View body() const {
    auto current = ui::useState<Loading::ViewState>(Loading::Labeled{"First", std::nullopt});
    auto id = ui::useState(0);
    *state = current;
    *identity = id;
    // The number is the screen's identity. It stays 0 while the view state changes, so a new state
    // alone does not make a new screen.
    return ui::View(Loading("Loading", current.get())).id(id.get());
  }
};

// Changes the state twice under one identity, then the identity, and reads the screen after each
// update.
TEST(LoadingScreen, KeepsItsFirstStateUntilItsIdentityChanges) {
  std::optional<ui::State<Loading::ViewState>> state;
  std::optional<ui::State<int>> identity;
  // The tree is declared after the two variables it points to, so it is destroyed before them.
  TestTree tree(LoadingHost{&state, &identity});
  // Reads the tree afresh at each call. Two elements mean that the texts are there; any other
  // count is reported as "(plain)".
  auto spoken = [&] {
    const auto elements = ui::readingOrder(tree.root());
    return elements.size() == 2 ? elements[1].label : std::string("(plain)");
  };
  EXPECT_EQ(spoken(), "First");
  state->set(Loading::Labeled{"Second", std::nullopt});
  tree.tree->update();
  EXPECT_EQ(spoken(), "First");
  // Even a change of kind, from texts to none, does not reach a screen that has already started.
  state->set(Loading::Plain{});
  tree.tree->update();
  EXPECT_EQ(spoken(), "First");
  // The new screen starts from the state its host holds at that moment, which is the plain one;
  // "Second" is never shown.
  identity->set(1);
  tree.tree->update();
  EXPECT_EQ(spoken(), "(plain)");
}

TEST(LoadingScreen, TheTextsTakeTheScreenReadersFocusOnlyWhileItRuns) {
  for (const bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "not running");
    // The setting is shared by the whole process and is put in place before the screen is built,
    // so that the screen finds it when it appears.
    ui::AccessibilitySettings::shared().setScreenReaderRunning(running);
    TestTree tree(Loading("Loading", Loading::Labeled{"Please wait", "A moment"}));
    // The focus moves on the main queue's next turn.
    bool turned = false;
    // Queued after the tree is built, so work that the screen put on the main queue earlier has
    // its turn before the flag is set.
    platform::mainQueue()->async([&turned] { turned = true; });
    ASSERT_TRUE(
        platform::MainQueue::runUntil([&turned] { return turned; }, std::chrono::seconds(5)));
    // Brings the tree up to date with what that turn changed, before the focus is read.
    tree.tree->update();
    const auto elements = ui::readingOrder(tree.root());
    ASSERT_EQ(elements.size(), 2u);
    const ui::Node* focus = tree.tree->accessibilityFocus();
    bool onTheTexts = false;
    // The focus may lie on the element's node or on a view around it, so the walk goes from the
    // node up to the root.
    for (const ui::Node* node = elements[1].node; node != nullptr; node = node->parent())
      onTheTexts = onTheTexts || (focus != nullptr && node == focus);
    EXPECT_EQ(onTheTexts, running);
    if (!running) {
      // Stricter than the check above: without a screen reader nothing at all has the focus, not
      // just something other than the texts.
      EXPECT_EQ(focus, nullptr);
    }
    // Puts the shared setting back, so that neither the next pass nor a later test inherits it.
    ui::AccessibilitySettings::shared().reset();
  }
}

// One painted case: the style to paint in and the name of the image to compare with.
struct LoadingSnapshotRow {
  std::string name;
  platform::UserInterfaceStyle style;
  std::string snapshot;
};

// ControllerTest already brings the fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second ::testing::Test base.
class LoadingSnapshot : public ui::controllers::testing::ControllerTest,
                        public ::testing::WithParamInterface<LoadingSnapshotRow> {
 protected:
  // The base is set up first, so the text measurer set here is the one in place when the test body
  // runs.
  void SetUp() override {
    ControllerTest::SetUp();
    ui::controllers::Application::shared().setTextMeasurer(
        std::make_shared<ui::PangoTextMeasurer>());
  }
};

TEST_P(LoadingSnapshot, MatchesTheCommittedImage) {
  const auto& row = GetParam();
  // Holds the style until the end of the test, so both the building and the painting of the screen
  // fall under it.
  platform::ScopedUserInterfaceStyle style{row.style};
  // The screen's scale is 1 and the window is painted at 1 below, so one point is one pixel and
  // the image measures 320 x 480.
  auto window = std::make_shared<ui::controllers::Window>(
      std::make_shared<platform::Screen>(platform::Screen::Size{320, 480}, 1));
  // What the kit shows between modules: no text, so no font decides.
  auto screen =
      std::make_shared<ui::controllers::HostingController>(Loading("Loading", Loading::Plain{}));
  // The controller gets the same style as the scope above, so the two cannot disagree.
  screen->setOverrideUserInterfaceStyle(row.style);
  window->setRootViewController(screen);
  // Gives work that the window queued a turn on the main queue before the picture is taken.
  runMainQueueTurn();
  const ui::Painter painter = ui::paintWindow(*window, 1);
  EXPECT_TRUE(kit::testing::matchesSnapshot(painter, row.snapshot));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, LoadingSnapshot,
    ::testing::ValuesIn(kit::testing::inLightAndDark<LoadingSnapshotRow>({{"", {}, "loading"}})),
    kit::testing::RowName());

}  // namespace
}  // namespace core
