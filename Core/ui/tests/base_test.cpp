// The screen scaffold: where the content, the dock and the footer go at a
// phone's and a tablet's width, the background, and the reset on a change of
// the text size.

#include "Core/ui/screens/base.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/tokens_theme.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/paint_views.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "public-api/theme.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using platform::Color;
using ui::testing::TestTree;

// Lays out the scaffold at given sizes and reads back the frames of its dock, footer, buttons and
// content, its background colour, and whether the state of its content survives a change. The
// tests draw on two enabled buttons and a short text, which leaves free space above the dock. The
// scaffold takes its content as a function that it calls itself, so shortContent is passed by name
// and not called. The state test changes the tree's size and then its environment, and has to call
// update() after each before it reads anything.
std::vector<PralixButtonState> twoButtons() {
  return {PralixButtonState(false, "Back", false, std::nullopt, true, [] {}),
          PralixButtonState(true, "Continue", false, std::nullopt, true, [] {})};
}

ui::View shortContent() {
  return ui::Text("Have your document ready.").accessibilityIdentifier("content");
}

struct WidthCase {
  std::string name;
  double screenWidth;
  double stackWidth;
  bool expectRow;
};

class BaseWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(BaseWidth, CentresAStackOfAtMost520PointsWithTheButtonsAtTheFoot) {
  const auto& c = GetParam();
  TestTree tree(Base(twoButtons(), true, std::nullopt, shortContent), {c.screenWidth, 844});
  ui::Inspector inspector(tree.tree);
  // The free space is split evenly: (1024 - 520) / 2 = 252 on the tablet and 0 on the phone, so
  // the dock starts at 276 or at 24.
  const double left = (c.screenWidth - c.stackWidth) / 2;

  auto* dock = inspector.findFirst("PralixButtonDock");
  ASSERT_TRUE(dock);
  EXPECT_DOUBLE_EQ(dock->frame().x, left + 24) << "24 points inside the stack";
  // 24 points are lost on each side: a stack of 390 leaves 342 for the dock and one of 520 leaves
  // 472.
  EXPECT_DOUBLE_EQ(dock->frame().width, c.stackWidth - 48);
  EXPECT_DOUBLE_EQ(dock->frame().y + dock->frame().height, 844) << "short content: at the foot";

  const auto back = inspector.find("secondary-button")->frame();
  const auto go = inspector.find("primary-button")->frame();
  // Equal tops mean that the buttons stand side by side; different tops mean that they are
  // stacked.
  EXPECT_EQ(back.y == go.y, c.expectRow);

  const auto content = inspector.find("content")->frame();
  EXPECT_EQ(content.y, 0) << "the content on top";
  // The middle is computed from a measured text width, so it is compared with a small tolerance
  // and not exactly.
  EXPECT_NEAR(content.x + content.width / 2, c.screenWidth / 2, 1e-9) << "centred";
}

INSTANTIATE_TEST_SUITE_P(Base, BaseWidth,
                         ::testing::Values(WidthCase{"Phone", 390, 390, false},
                                           // 520 - 2 x 24 = 472: the dock's breakpoint.
                                           WidthCase{"Tablet", 1024, 520, true}),
                         kit::testing::RowName());

TEST(Base, PlacesTheFooterUnderTheDockUnlessHidden) {
  // A hidden footer must be absent from the tree, not merely invisible; a shown one must start at
  // or below the dock's lower edge.
  for (const bool hidden : {false, true}) {
    TestTree tree(Base(twoButtons(), hidden, std::nullopt, shortContent));
    ui::Inspector inspector(tree.tree);
    auto* footer = inspector.findFirst("Footer");
    EXPECT_EQ(footer != nullptr, !hidden);
    if (footer) {
      const auto dock = inspector.findFirst("PralixButtonDock")->frame();
      EXPECT_GE(footer->frame().y, dock.y + dock.height);
    }
  }
}

TEST(Base, KeepsTheDockWithoutButtons) {
  TestTree tree(Base({}, true, std::nullopt, shortContent));
  ui::Inspector inspector(tree.tree);
  auto* dock = inspector.findFirst("PralixButtonDock");
  ASSERT_TRUE(dock);
  // An empty list of buttons leaves a dock of 16 points, so the room at the foot does not collapse
  // to nothing.
  EXPECT_EQ(dock->frame().height, 16);
}

// Treats a colour as covering the screen from 390 points of width on, and lets a later match
// replace an earlier one. Without a match the result is Color::clear.
Color backgroundOf(ui::Node& root) {
  // The background is the last colour laid under the whole screen.
  Color found = Color::clear;
  for (auto* node : ui::testing::findAll(root, "Color")) {
    if (node->frame().width >= 390)
      found = dynamic_cast<const ui::ColorViewImpl&>(node->impl()).color();
  }
  return found;
}

TEST(Base, PaintsTheThemesBackgroundOrTheOverride) {
  // Tried under both modes below, because the override has to win over the theme in each.
  const Color override{0.5, 0.25, 0.75, 1};
  for (const auto mode : {portica::ThemeMode::light, portica::ThemeMode::dark}) {
    const auto theme = tokenry::TokensTheme().withMode(mode);
    const auto expected = theme.color(portica::ColorTokens::backgroundColorSurfacePrimaryDefault);
    // The theme reaches the scaffold through the environment and is no argument of Base, so it has
    // to be set on the view around it.
    TestTree themed(ui::View(Base(twoButtons(), true, std::nullopt, shortContent))
                        .environment<TokensThemeKey>(theme));
    EXPECT_EQ(backgroundOf(themed.root()), expected);
    TestTree overridden(ui::View(Base(twoButtons(), true, override, shortContent))
                            .environment<TokensThemeKey>(theme));
    EXPECT_EQ(backgroundOf(overridden.root()), override);
  }
  const auto light = tokenry::TokensTheme().withMode(portica::ThemeMode::light);
  const auto dark = tokenry::TokensTheme().withMode(portica::ThemeMode::dark);
  // If both modes had the same background, the loop above could not tell whether the mode is
  // followed, so the two are checked to differ.
  EXPECT_NE(light.color(portica::ColorTokens::backgroundColorSurfacePrimaryDefault),
            dark.color(portica::ColorTokens::backgroundColorSurfacePrimaryDefault));
}

// Content that holds state of its own: a count of taps.
struct Counter {
  ui::View body() const {
    auto count = ui::useState(0);
    // The action holds a copy of count, which still refers to the stored state: a value set
    // through it is what the next body shows.
    return ui::Button([count] { count.set(count.get() + 1); },
                      ui::Text(std::to_string(count.get())))
        .accessibilityIdentifier("counter");
  }
};

TEST(Base, StartsOverWhenTheTextSizeChanges) {
  TestTree tree(Base(twoButtons(), true, std::nullopt, [] { return ui::View(Counter{}); }));
  ui::Inspector inspector(tree.tree);
  const auto shown = [&] {
    // Looks the button up afresh on each call, because an update may have replaced the nodes.
    return ui::textContent(*ui::testing::findFirst(*inspector.find("counter"), "Text"));
  };
  inspector.tap(*inspector.find("counter"));
  inspector.tap(*inspector.find("counter"));
  ASSERT_EQ(shown(), "2");

  // A new size makes the scaffold lay out again, but it must not rebuild the content, so the two
  // taps stay counted.
  tree.tree->setSize({400, 844});
  tree.tree->update();
  EXPECT_EQ(shown(), "2") << "other changes keep the state";

  // Starts from the tree's present environment, so the text size is the one value that differs
  // afterwards.
  ui::EnvironmentValues environment = tree.tree->environment();
  environment.set<ui::DynamicTypeSizeKey>(ui::DynamicTypeSize::accessibility1);
  tree.tree->setEnvironment(environment);
  tree.tree->update();
  // The content was built anew, so the count is back at the initial 0 given to useState.
  EXPECT_EQ(shown(), "0");
}

}  // namespace
}  // namespace core
