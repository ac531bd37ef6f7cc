// The primary and secondary buttons and the dock that makes them from
// states: colours by kind and enabled state, what a disabled button runs,
// how a long title grows the bar, what a screen reader gets, and the dock's
// row or column by its measured width.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/pralix_button_dock.h"
#include "Core/ui/components/pralix_button_state.h"
#include "Core/ui/components/pralix_primary_button.h"
#include "Core/ui/components/pralix_secondary_button.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/tokens_theme.h"
#include "platform/graphics/color.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/shape.h"
#include "platform/ui/stacks.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "public-api/theme.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using platform::Color;
using portica::ColorTokens;
using ui::testing::TestTree;

// Every semantic colour the buttons fall back to gets a colour of its own,
// so a swapped cell of the colour table shows.
const std::map<ColorTokens, std::string> kDistinctColours{
    {ColorTokens::backgroundColorBrandDefault, "#110000"},
    {ColorTokens::backgroundColorNegativeBaseDefault, "#220000"},
    {ColorTokens::backgroundColorDisabledDefault, "#330000"},
    {ColorTokens::contentColorBrandOnBrand, "#000011"},
    {ColorTokens::contentColorDisabledDefault, "#000022"},
    {ColorTokens::contentColorNegativeOnNegative, "#000033"},
    {ColorTokens::contentColorBase, "#000044"},
    {ColorTokens::borderColorInputDefault, "#001100"},
    {ColorTokens::borderColorDisabledDefault, "#002200"},
};

// The mode is fixed to light because only the light palette is filled in.
tokenry::TokensTheme distinctTheme() {
  portica::Theme theme;
  theme.mode = portica::ThemeMode::light;
  theme.lightColors = kDistinctColours;
  return tokenry::TokensTheme(theme);
}

// Splits a 0xRRGGBB number into channels from 0 to 1 and makes it opaque. 0x110000 gives a red of
// 17 / 255, about 0.067, with green and blue at 0, which is what the theme's "#110000" has to
// match.
Color hex(unsigned rgb) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1};
}
// The colour channels matter even at zero alpha, because the comparison below looks at all four: a
// transparent black would differ from this by 1 in red and fail.
const Color kTransparentWhite{1, 1, 1, 0};

::testing::AssertionResult sameColour(const Color& actual, const Color& expected) {
  // The channel that is furthest off decides, so one wrong channel cannot be hidden by three right
  // ones.
  const double most =
      std::max({std::abs(actual.red - expected.red), std::abs(actual.green - expected.green),
                std::abs(actual.blue - expected.blue), std::abs(actual.alpha - expected.alpha)});
  // The tolerance absorbs floating-point rounding only. One step of an 8-bit channel is about
  // 0.0039, so even neighbouring colours are told apart.
  if (most < 1e-6) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "colour (" << actual.red << ", " << actual.green << ", " << actual.blue << ", "
         << actual.alpha << "), expected (" << expected.red << ", " << expected.green << ", "
         << expected.blue << ", " << expected.alpha << ")";
}

// Puts the theme into the environment, where the buttons look up their colours and dimensions.
// Every tree in these button and dock tests is built through it; a test that needs its own palette
// or dimensions passes a theme as the second argument.
ui::View themed(ui::View view, tokenry::TokensTheme theme = distinctTheme()) {
  return view.environment<TokensThemeKey>(std::move(theme));
}

// Makes a state without an icon. The flags are primary, destructive and enabled in that order with
// the title after the first, so two swapped flags would still compile.
PralixButtonState state(
    bool isPrimary, std::string title, bool isDestructive, bool isEnabled,
    std::function<void()> action = [] {}) {
  return PralixButtonState(isPrimary, std::move(title), isDestructive, std::nullopt, isEnabled,
                           std::move(action));
}

// The three colours that tell the button kinds apart. An empty outline means that no outline is
// drawn at all, which differs from a transparent one.
struct Look {
  Color content;
  Color background;
  std::optional<Color> outline;
};

// What the button node below the identifier paints.
Look lookOf(ui::Node& button) {
  Look look;
  auto* text = ui::testing::findFirst(button, "Text");
  // A title without a foreground colour counts as clear, so a lost colour fails against the opaque
  // ones in the table instead of ending the test early.
  look.content = text->environment().get<ui::ForegroundColorKey>().value_or(Color::clear);
  auto* background = ui::testing::findFirst(button, "Color");
  // The cast is to a reference, so a node of another kind throws here and cannot be read as a
  // colour.
  look.background = dynamic_cast<const ui::ColorViewImpl&>(background->impl()).color();
  // A missing rounded rectangle is a valid result and leaves the outline empty, as the primary
  // cases expect.
  if (auto* outline = ui::testing::findFirst(button, "RoundedRectangle")) {
    look.outline = dynamic_cast<const ui::ShapeViewImpl&>(outline->impl()).color();
  }
  return look;
}

struct ColourCase {
  std::string name;
  PralixButtonState button;
  Look expected;
};

class ButtonColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ButtonColours, FollowTheKindAndTheEnabledState) {
  // The button is made through the dock, so the dock's choice of button from the state is tested
  // along with the colours.
  TestTree tree(themed(PralixButtonDock({GetParam().button})));
  ui::Inspector inspector(tree.tree);
  // The two kinds carry different identifiers, so finding the node already shows that the dock
  // made the right one.
  const char* identifier = GetParam().button.isPrimary ? "primary-button" : "secondary-button";
  auto* button = inspector.find(identifier);
  ASSERT_TRUE(button);
  const Look look = lookOf(*button);
  const Look& expected = GetParam().expected;
  EXPECT_TRUE(sameColour(look.content, expected.content)) << "content";
  EXPECT_TRUE(sameColour(look.background, expected.background)) << "background";
  // This stops the test when only one side has an outline, so the dereference below happens only
  // when both do.
  ASSERT_EQ(look.outline.has_value(), expected.outline.has_value());
  if (expected.outline) {
    EXPECT_TRUE(sameColour(*look.outline, *expected.outline)) << "outline";
  }
}

// The numbers repeat the distinct palette, so a failure names the token that was used. A disabled
// primary button, for example, expects 0x330000 behind 0x000022, the two disabled entries. Both
// secondary backgrounds are transparent and are told apart by content and outline.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonColours,
    ::testing::Values(ColourCase{"PrimaryEnabled",
                                 state(true, "Go", false, true),
                                 {hex(0x000011), hex(0x110000), std::nullopt}},
                      ColourCase{"PrimaryDisabled",
                                 state(true, "Go", false, false),
                                 {hex(0x000022), hex(0x330000), std::nullopt}},
                      ColourCase{"DestructiveEnabled",
                                 state(true, "Delete", true, true),
                                 {hex(0x000033), hex(0x220000), std::nullopt}},
                      // The ordinary disabled background, the destructive disabled content.
                      ColourCase{"DestructiveDisabled",
                                 state(true, "Delete", true, false),
                                 {hex(0x000022), hex(0x330000), std::nullopt}},
                      ColourCase{"SecondaryEnabled",
                                 state(false, "Back", false, true),
                                 {hex(0x000044), kTransparentWhite, hex(0x001100)}},
                      ColourCase{"SecondaryDisabled",
                                 state(false, "Back", false, false),
                                 {hex(0x000022), kTransparentWhite, hex(0x002200)}},
                      // A secondary button has no destructive colours.
                      ColourCase{"SecondaryIgnoresDestructive",
                                 state(false, "Back", true, true),
                                 {hex(0x000044), kTransparentWhite, hex(0x001100)}}),
    kit::testing::RowName());

TEST(ButtonColoursByMode, FollowTheThemesModeOnTheNextRendering) {
  portica::Theme theme;
  // One token gets a different colour in each mode, so the background alone shows which palette
  // was read.
  theme.lightColors = {{ColorTokens::backgroundColorBrandDefault, "#110000"}};
  theme.darkColors = {{ColorTokens::backgroundColorBrandDefault, "#440000"}};
  const tokenry::TokensTheme base(theme);
  // The same dock value is used for both renderings. Only the theme around it changes, so a colour
  // fixed when the dock is made would fail the second check.
  const PralixButtonDock dock({state(true, "Go", false, true)});
  TestTree tree(themed(dock, base.withMode(portica::ThemeMode::light)));
  ui::Inspector inspector(tree.tree);
  EXPECT_TRUE(sameColour(lookOf(*inspector.find("primary-button")).background, hex(0x110000)));

  // The new root is set first and then rendered by the update, so the second check has to come
  // after both.
  tree.tree->setRoot(themed(dock, base.withMode(portica::ThemeMode::dark)));
  tree.tree->update();
  // The button is looked up again, so the check does not depend on the earlier node surviving the
  // new root.
  EXPECT_TRUE(sameColour(lookOf(*inspector.find("primary-button")).background, hex(0x440000)));
}

// The expected runs are 0 or 1 for each button, and the same number also says whether the tap
// should report success.
struct TapCase {
  std::string name;
  bool stateEnabled;
  bool ancestorDisabled;
  int expectedRuns;
};

class ButtonTaps : public ::testing::TestWithParam<TapCase> {};

TEST_P(ButtonTaps, RunTheActionOnlyWhenEnabled) {
  // The actions hold references to these counters, so they are declared before the tree and
  // outlive it.
  int primaryRuns = 0;
  int secondaryRuns = 0;
  const auto& c = GetParam();
  // The second way to disable is applied from outside the dock and has to reach both buttons
  // through the environment, whatever their own states say.
  const ui::View dock =
      ui::View(
          PralixButtonDock({state(true, "Go", false, c.stateEnabled, [&] { ++primaryRuns; }),
                            state(false, "Back", false, c.stateEnabled, [&] { ++secondaryRuns; })}))
          .disabled(c.ancestorDisabled);
  TestTree tree(themed(dock));
  ui::Inspector inspector(tree.tree);
  EXPECT_EQ(inspector.tap(*inspector.find("primary-button")), c.expectedRuns == 1);
  EXPECT_EQ(inspector.tap(*inspector.find("secondary-button")), c.expectedRuns == 1);
  // The counters are read after both taps. If both buttons ran one action, they would stand at 2
  // and 0 and not at 1 each.
  EXPECT_EQ(primaryRuns, c.expectedRuns);
  EXPECT_EQ(secondaryRuns, c.expectedRuns);
}

// All four combinations of the two switches. The action runs only when the state is enabled and no
// ancestor disables it.
INSTANTIATE_TEST_SUITE_P(Buttons, ButtonTaps,
                         ::testing::Values(TapCase{"Enabled", true, false, 1},
                                           TapCase{"DisabledByItsState", false, false, 0},
                                           TapCase{"DisabledByAnAncestor", true, true, 0},
                                           TapCase{"DisabledByBoth", false, true, 0}),
                         kit::testing::RowName());

TEST(PralixButtons, AreAtLeast56PointsHighAndGrowWithAWrappingTitle) {
  // 16-point text measures 8 points a character: this title wraps at 390.
  const std::string longTitle(120, 'W');
  // The buttons are made directly here, without the dock, and stacked without spacing, so each
  // frame shows the button's own size.
  TestTree tree(
      themed(ui::VStack({.spacing = 0}, {
                                            PralixPrimaryButton("Go", false, std::nullopt, [] {}),
                                            PralixSecondaryButton(longTitle, std::nullopt, [] {}),
                                        })));
  ui::Inspector inspector(tree.tree);
  const auto shortBar = inspector.find("primary-button")->frame();
  const auto tallBar = inspector.find("secondary-button")->frame();
  EXPECT_EQ(shortBar.size(), (ui::Size{390, 56})) << "full width, 48 + 2 x 4 high";
  EXPECT_EQ(tallBar.width, 390);
  // The title needs 120 x 8 = 960 points, more than two full lines of the screen. Only a lower
  // bound is checked, so the test does not depend on the font's line height.
  EXPECT_GT(tallBar.height, 56);
}

TEST(PralixButtons, AScreenReaderReadsTheTitleAloneWhateverTheIcon) {
  const auto icon = ui::Image::system("chevron.right");
  TestTree tree(themed(ui::VStack({
      PralixPrimaryButton("Continue", false, icon, [] {}),
      PralixSecondaryButton("Retake", std::nullopt, [] {}),
  })));
  ui::Inspector inspector(tree.tree);
  const auto order = inspector.readingOrder();
  // Two elements for two buttons: an icon read out on its own would be a third.
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].label, "Continue");
  EXPECT_EQ(order[0].identifier, "primary-button");
  EXPECT_EQ(order[1].label, "Retake");
  EXPECT_EQ(order[1].identifier, "secondary-button");
  // The icon follows the title at 8 points.
  auto* button = inspector.find("primary-button");
  // The frames come from inside the button, so the gap is measured from the right edge of the
  // title to the left edge of the icon.
  const auto title = ui::testing::findFirst(*button, "Text")->frame();
  const auto image = ui::testing::findFirst(*button, "Image")->frame();
  EXPECT_DOUBLE_EQ(image.x, title.x + title.width + 8);
}

TEST(PralixButtons, TakeTheirCornerRadiusFromTheThemesDimensions) {
  portica::Theme theme;
  // Zero is a value the theme really sets, so this also shows that it is not mistaken for a
  // missing dimension and replaced by the default.
  theme.dimensions = {{portica::DimensionTokens::buttonBorderRadius, 0}};
  TestTree tree(
      themed(PralixSecondaryButton("Back", std::nullopt, [] {}), tokenry::TokensTheme(theme)));
  ui::Inspector inspector(tree.tree);
  // The secondary button is used because its outline is a rounded rectangle whose shape can be
  // examined.
  auto* outline = ui::testing::findFirst(*inspector.find("secondary-button"), "RoundedRectangle");
  ASSERT_TRUE(outline);
  const auto& shape = dynamic_cast<const ui::ShapeViewImpl&>(outline->impl());
  const auto frame = outline->frame();
  // The radius is compared through the path it produces in the button's own frame.
  EXPECT_EQ(shape.path(frame), ui::RoundedRectangle(0).path(frame));
  // This keeps the check above meaningful: in this frame the two radii must give different paths.
  EXPECT_NE(shape.path(frame), ui::RoundedRectangle(8).path(frame)) << "not the default radius";
}

TEST(PralixButtonState, ComparesEverythingButTheAction) {
  const auto icon = ui::Image::system("chevron.right");
  const PralixButtonState base(true, "Go", false, icon, true, [] {});
  // A std::function cannot be compared with another one, so the action is left out of equality.
  // The one here would abort the test if the comparison ran it.
  EXPECT_EQ(base, PralixButtonState(true, "Go", false, icon, true, [] { std::abort(); }));
  // From here each state differs from the base in a single field, so a field forgotten in the
  // comparison fails on a line of its own. The icon takes two lines, one for a missing icon and
  // one for another symbol.
  EXPECT_NE(base, PralixButtonState(false, "Go", false, icon, true, [] {}));
  EXPECT_NE(base, PralixButtonState(true, "Stop", false, icon, true, [] {}));
  EXPECT_NE(base, PralixButtonState(true, "Go", true, icon, true, [] {}));
  EXPECT_NE(base, PralixButtonState(true, "Go", false, std::nullopt, true, [] {}));
  EXPECT_NE(base, PralixButtonState(true, "Go", false, ui::Image::system("xmark"), true, [] {}));
  EXPECT_NE(base, PralixButtonState(true, "Go", false, icon, false, [] {}));
  // Two states without an icon are equal too, so a missing icon counts as a value that matches
  // itself.
  EXPECT_EQ(PralixButtonState(true, "Go", false, std::nullopt, true, [] {}),
            PralixButtonState(true, "Go", false, std::nullopt, true, [] {}));
}

// The dock laid out at a width, after its appear and preference pass.
struct DockCase {
  std::string name;
  double width;
  bool expectRow;
};

class DockAxis : public ::testing::TestWithParam<DockCase> {};

TEST_P(DockAxis, IsARowFrom472Points) {
  // The primary button in the middle shows that the layout follows the order of the states and
  // does not move primary buttons to one end.
  TestTree tree(
      themed(PralixButtonDock({state(false, "Back", false, true), state(true, "Go", false, true),
                               state(true, "Skip", false, true)})),
      {GetParam().width, 600});
  ui::Inspector inspector(tree.tree);
  // Go and Skip are both primary and share an identifier, so the buttons are collected by type and
  // told apart by position.
  auto buttons = inspector.findAll("Button");
  ASSERT_EQ(buttons.size(), 3u);
  const auto back = buttons[0]->frame();
  const auto go = buttons[1]->frame();
  const auto skip = buttons[2]->frame();
  EXPECT_EQ(ui::textContent(*ui::testing::findFirst(*buttons[0], "Text")), "Back")
      << "in the order of the states";
  // In a row the buttons share one y and the gaps run across; in a column they share one x and the
  // gaps run down. The total below follows from that: with bars 56 high, a row gives 56 + 16 = 72
  // and a column 3 x 56 + 32 + 16 = 216.
  if (GetParam().expectRow) {
    EXPECT_EQ(back.y, go.y);
    EXPECT_EQ(go.y, skip.y);
    EXPECT_DOUBLE_EQ(go.x, back.x + back.width + 16);
    EXPECT_DOUBLE_EQ(skip.x, go.x + go.width + 16);
  } else {
    EXPECT_EQ(back.x, go.x);
    EXPECT_DOUBLE_EQ(go.y, back.y + back.height + 16);
    EXPECT_DOUBLE_EQ(skip.y, go.y + go.height + 16);
    // In a column each button may use the whole width, and the first stands for the others.
    EXPECT_EQ(back.width, GetParam().width);
  }
  // The bottom padding does not count towards the width.
  EXPECT_DOUBLE_EQ(tree.root().frame().height,
                   (GetParam().expectRow ? back.height : 3 * back.height + 32) + 16);
}

// 471.9 and 472 stand on either side of the switch, which fixes the breakpoint itself as part of
// the row.
INSTANTIATE_TEST_SUITE_P(Dock, DockAxis,
                         ::testing::Values(DockCase{"Narrow", 320, false},
                                           DockCase{"JustBelow", 471.9, false},
                                           DockCase{"AtTheBreakpoint", 472, true},
                                           DockCase{"Wide", 1024, true}),
                         kit::testing::RowName());

TEST(Dock, FollowsAChangeOfItsWidth) {
  TestTree tree(
      themed(PralixButtonDock({state(false, "Back", false, true), state(true, "Go", false, true)})),
      {320, 600});
  ui::Inspector inspector(tree.tree);
  // Buttons are collected anew on every call, because a change of axis may replace the nodes.
  const auto sameRow = [&] {
    auto buttons = inspector.findAll("Button");
    return buttons[0]->frame().y == buttons[1]->frame().y;
  };
  EXPECT_FALSE(sameRow());
  // A size change shows only after the update. The widths go up past the breakpoint and back below
  // it, so a dock that measured itself once, or only ever changed to a row, would fail.
  tree.tree->setSize({800, 600});
  tree.tree->update();
  EXPECT_TRUE(sameRow());
  tree.tree->setSize({471.9, 600});
  tree.tree->update();
  EXPECT_FALSE(sameRow());
}

TEST(Dock, ReadsThePrimaryButtonFirstWhereverItStands) {
  // At 800 points the dock is a row with Back on the left, so the reading order expected below
  // differs from the order on screen.
  TestTree tree(
      themed(PralixButtonDock({state(false, "Back", false, true), state(true, "Go", false, true)})),
      {800, 600});
  ui::Inspector inspector(tree.tree);
  const auto order = inspector.readingOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].label, "Go");
  EXPECT_EQ(order[1].label, "Back");
}

TEST(Dock, WithoutButtonsIsItsBottomPaddingAlone) {
  // The spacer takes the rest of the height, so the dock's frame is what it asks for itself and
  // not the height of the screen.
  TestTree tree(themed(ui::VStack({.spacing = 0}, {PralixButtonDock({}), ui::Spacer()})));
  ui::Inspector inspector(tree.tree);
  EXPECT_TRUE(inspector.findAll("Button").empty());
  auto* dock = inspector.findFirst("PralixButtonDock");
  ASSERT_TRUE(dock);
  // Even without buttons the dock keeps its 16 points, so it does not collapse to nothing.
  EXPECT_EQ(dock->frame().height, 16);
}

}  // namespace
}  // namespace core
