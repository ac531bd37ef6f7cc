// Selection rows and lists: their looks (selected, pressed, borderless),
// pictures as templates or in their own colours, what a screen reader reads,
// and which position a tap reports.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/selection_list.h"
#include "Core/ui/components/selection_option.h"
#include "Core/ui/theme/corvane_sdk_bundle.h"
#include "Core/ui/theme/theme_environment.h"
#include "design-tokens/selection_list_tokens.h"
#include "platform/ui/inspector.h"
#include "platform/ui/render/painter.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "platform/ui/tree_painter.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using portica::ThemeMode;
using ui::testing::TestTree;
using SelectionOptionImage = SelectionOption::ViewState::SelectionOptionImage;

// Makes a row's state from its texts and two flags, leaving out both pictures, the spoken label
// and the identifier. The values go in by position, and the two flags are neighbours of the same
// type, so swapping them would still compile. Tests that need a picture set it on the result.
SelectionOption::ViewState selectionRow(std::string title, std::optional<std::string> subtitle = {},
                                        bool isSelected = false, bool isBorderless = false) {
  return {std::nullopt, std::move(title), std::move(subtitle), std::nullopt,
          isSelected,   isBorderless,     std::nullopt,        std::nullopt};
}

// Puts the theme into the environment of the view, where the row finds its tokens. Expected
// colours must come from a theme of the same mode, or light would be compared with dark.
ui::View inThemeMode(ui::View view, ThemeMode mode) {
  return view.environment<TokensThemeKey>(tokenry::TokensTheme().withMode(mode));
}

// Turns a colour with channels from 0 to 1 into bytes by rounding, not cutting off: an alpha of
// 0.1 is 25.5 and becomes 26. Channels outside that range would wrap in the cast.
ui::Pixel tokenPixel(const platform::Color& color) {
  auto channel = [](double value) { return static_cast<int>(std::lround(value * 255)); };
  return {static_cast<std::uint8_t>(channel(color.red)),
          static_cast<std::uint8_t>(channel(color.green)),
          static_cast<std::uint8_t>(channel(color.blue)),
          static_cast<std::uint8_t>(channel(color.alpha))};
}

// The wider tolerance follows from the rounding. At alpha 26 one premultiplied step is worth 255 /
// 26, about 10, so half a step is about 5 and fits within 6. At alpha 77 half a step is under 2,
// so the narrow tolerance is enough.
void expectPixelNear(const ui::Pixel& painted, const ui::Pixel& expected,
                     const std::string& where) {
  // Colours read back from faint pixels lose precision to premultiplication.
  const int tolerance = expected.alpha < 64 ? 6 : 2;
  EXPECT_NEAR(painted.red, expected.red, tolerance) << where;
  EXPECT_NEAR(painted.green, expected.green, tolerance) << where;
  EXPECT_NEAR(painted.blue, expected.blue, tolerance) << where;
  // Alpha itself is not divided back, so it keeps the narrow tolerance for faint colours too.
  EXPECT_NEAR(painted.alpha, expected.alpha, 2) << where;
}

// The expected fill is a function of the tokens because the rows are listed before the test has
// made its theme: one lambda gives the light or the dark value, depending on the row's mode.
struct LookRow {
  std::string name;
  ThemeMode mode;
  bool isSelected;
  bool isBorderless;
  bool pressed;
  // The colour inside the row, away from its text.
  std::function<platform::Color(const tokenry::SelectionListTokens&)> fill;
};

class SelectionOptionLookTest : public ::testing::TestWithParam<LookRow> {};

// Painted at two pixels a point, so that the outline's inner half fills the
// row's first pixel column.
TEST_P(SelectionOptionLookTest, PaintsItsBackgroundOutlineAndPressedFill) {
  const auto& row = GetParam();
  const auto theme = tokenry::TokensTheme().withMode(row.mode);
  const auto tokens = theme.selectionList();
  // An empty title leaves just the padding, 24 points high, so the row fills the tree exactly and
  // no text lies under the sampled pixels.
  TestTree tree(
      inThemeMode(
          SelectionOption(selectionRow("", std::nullopt, row.isSelected, row.isBorderless), [] {}),
          row.mode),
      {200, 24});
  ui::Inspector inspector(tree.tree);
  auto* button = inspector.findFirst("Button");
  ASSERT_NE(button, nullptr);
  // The pixel positions below are worked out from this frame, so it is checked first.
  EXPECT_EQ(button->frame(), (ui::Rect{0, 0, 200, 24}));
  // The press is held while the tree is painted and let go only after the pixels are read;
  // releasing earlier would paint the row at rest.
  if (row.pressed) inspector.press(*button);
  ui::Painter painter(200, 24, 2);
  ui::paintTree(inspector.root(), painter);
  // At two pixels a point, pixel (200, 24) is point (100, 12), the middle of the row.
  const ui::Pixel inside = painter.pixel(200, 24);
  expectPixelNear(inside, tokenPixel(row.fill(tokens)), "inside");
  // The outline's inner half at the middle of the leading edge; the pressed
  // fill lies over it.
  const ui::Pixel edge = painter.pixel(0, 24);
  // Without an outline, or with the pressed fill over it, the first pixel column must look like
  // the middle.
  if (row.isBorderless || row.pressed) {
    expectPixelNear(edge, inside, "edge");
  } else {
    // This branch covers selected rows too: selection changes the fill, while the outline keeps
    // its default colour.
    expectPixelNear(edge, tokenPixel(tokens.selectionListItemBorderColorDefault()), "edge");
  }
  if (row.pressed) {
    EXPECT_TRUE(inspector.release(*button));
  }
}

// Reads red from the top byte, then green, then blue: 0x3640F5 gives 54, 64 and 245, each over
// 255. tokenPixel multiplies by 255 again and gets the same bytes back.
platform::Color hexWithAlpha(unsigned hex, double alpha) {
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, alpha};
}

// The selected rows spell out their colours instead of asking the tokens, so a changed selected
// colour shows up here. The first pressed row is also selected, which checks that the active fill
// wins over the selected one.
INSTANTIATE_TEST_SUITE_P(
    Looks, SelectionOptionLookTest,
    ::testing::Values(
        LookRow{"light_default", ThemeMode::light, false, false, false,
                [](const auto& t) { return t.selectionListItemBackgroundColorDefault(); }},
        LookRow{"dark_default", ThemeMode::dark, false, false, false,
                [](const auto& t) { return t.selectionListItemBackgroundColorDefault(); }},
        LookRow{"light_selected_deep_blue_at_a_tenth", ThemeMode::light, true, false, false,
                [](const auto&) { return hexWithAlpha(0x3640F5, 0.1); }},
        LookRow{"dark_selected_light_blue_at_three_tenths", ThemeMode::dark, true, false, false,
                [](const auto&) { return hexWithAlpha(0x828FFF, 0.3); }},
        LookRow{"borderless_has_no_outline", ThemeMode::light, false, true, false,
                [](const auto& t) { return t.selectionListItemBackgroundColorDefault(); }},
        LookRow{"pressed_lays_the_active_fill_over_all", ThemeMode::light, true, false, true,
                [](const auto& t) { return t.selectionListItemBackgroundColorActive(); }},
        LookRow{"pressed_borderless_still_fills", ThemeMode::dark, false, true, true,
                [](const auto& t) { return t.selectionListItemBackgroundColorActive(); }}),
    kit::testing::RowName());

TEST(SelectionOptionLayout, PadsItsContentAndLeavesNoGapForAnEmptySubtitle) {
  int taps = 0;
  // Neither picture nor texts: 24 points of padding, still a button.
  TestTree empty(SelectionOption(selectionRow(""), [&] { ++taps; }), {300, 200});
  ui::Inspector emptyInspector(empty.tree);
  auto* button = emptyInspector.findFirst("Button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->frame().height, 24);
  EXPECT_EQ(button->frame().width, 300);
  // With nothing drawn inside, the tap still has to land, so the padding must belong to the
  // button's area.
  EXPECT_TRUE(emptyInspector.tap(*button));
  EXPECT_EQ(taps, 1);

  // A present but empty subtitle is as no subtitle; a shown one sits 4
  // points under the title.
  const auto heightWith = [](std::optional<std::string> subtitle) {
    TestTree tree(SelectionOption(selectionRow("Passport", std::move(subtitle)), [] {}),
                  {300, 200});
    // The height is returned as a number because the tree, and the button with it, is gone when
    // the lambda ends.
    return ui::Inspector(tree.tree).findFirst("Button")->frame().height;
  };
  // An empty subtitle laid out as a line would make the row 4 + 16.8 = 20.8 points taller, which
  // is the difference the next check expects for a real one.
  EXPECT_EQ(heightWith(""), heightWith(std::nullopt));
  // pralixBannerBody is 14 points: a line of 1.2 x 14 with the fixed measurer.
  EXPECT_NEAR(heightWith("Photo page"), heightWith(std::nullopt) + 4 + 1.2 * 14, 1e-9);
}

TEST(SelectionOptionLayout, PicturesSitIn24PointFramesWithTheTrailingInset) {
  auto state = selectionRow("Passport");
  state.leadingImage = SelectionOptionImage::checkmark();
  state.trailingImage = SelectionOptionImage::chevron(SelectionOptionImage::Direction::right);
  TestTree tree(SelectionOption(state, [] {}), {300, 200});
  ui::Inspector inspector(tree.tree);
  const auto images = inspector.findAll("Image");
  // Stops here unless both pictures are found, since they are indexed below: the leading one
  // first, then the trailing one.
  ASSERT_EQ(images.size(), 2u);
  const ui::Rect row = inspector.findFirst("Button")->frame();
  // A 24 point picture with 12 points of padding above and below: 24 + 12 + 12 = 48.
  EXPECT_EQ(row.height, 48);
  EXPECT_EQ(images[0]->frame(), (ui::Rect{row.x + 12, row.y + 12, 24, 24}));
  // In a row from 0 to 300 the trailing picture starts at 300 - 12 - 24 = 264.
  EXPECT_EQ(images[1]->frame(), (ui::Rect{row.maxX() - 12 - 24, row.y + 12, 24, 24}));
}

TEST(SelectionOptionImage, TheReadyMadePicturesAreTheKitsTemplates) {
  const auto bundle = corvaneSDK();
  const auto checkmark = SelectionOptionImage::checkmark();
  EXPECT_EQ(checkmark.image, ui::Image::named("icon_checkmark", bundle));
  EXPECT_TRUE(checkmark.templated);
  const auto down = SelectionOptionImage::chevron(SelectionOptionImage::Direction::down);
  EXPECT_EQ(down.image, ui::Image::named("icon_chevron_down", bundle));
  EXPECT_TRUE(down.templated);
  const auto right = SelectionOptionImage::chevron(SelectionOptionImage::Direction::right);
  EXPECT_EQ(right.image, ui::Image::named("icon_chevron_right", bundle));
  // Being equal to an image of the same name does not show that a picture was found; having pixels
  // does.
  for (const auto* image : {&checkmark, &down, &right}) EXPECT_NE(image->image.pixels(), nullptr);
}

TEST(SelectionOptionImage, OnlyATemplateTakesTheIconColour) {
  // The help mark is a green disc with a white sign, drawn in its own colours.
  const auto mark = *kitImage("ulmora-help-check");
  const auto theme = tokenry::TokensTheme().withMode(ThemeMode::light);
  const ui::Pixel green{0x05, 0x7D, 0x27, 255};
  // The same picture is painted twice with only the flag changed, so a difference in colour can
  // come from nothing else.
  for (bool templated : {false, true}) {
    // A title that fills the row keeps the picture at the leading edge.
    auto state = selectionRow("Passport");
    state.isBorderless = true;
    state.leadingImage = SelectionOptionImage(mark, templated);
    TestTree tree(inThemeMode(SelectionOption(state, [] {}), ThemeMode::light), {100, 48});
    ui::Painter painter(100, 48, 1);
    ui::paintTree(tree.root(), painter);
    // Inside the disc, clear of the sign.
    const ui::Pixel painted = painter.pixel(12 + 3, 12 + 12);
    const auto expected =
        templated ? tokenPixel(theme.selectionList().selectionListItemLeadingIconContentColor())
                  : green;
    expectPixelNear(painted, expected, templated ? "template" : "own colours");
  }
}

// An absent accessibilityLabel means that the label is put together from the title and subtitle;
// `label` is the result the reader should get.
struct SpokenRow {
  std::string name;
  std::optional<std::string> accessibilityLabel;
  std::optional<std::string> subtitle;
  bool isSelected;
  std::optional<std::string> identifier;
  std::string label;
};

class SelectionOptionAccessibilityTest : public ::testing::TestWithParam<SpokenRow> {};

TEST_P(SelectionOptionAccessibilityTest, IsOneButtonWithItsLabelTraitsAndIdentifier) {
  const auto& row = GetParam();
  // Both pictures are set in all the rows, so the single element expected below also shows that
  // neither picture is read on its own.
  SelectionOption::ViewState state(SelectionOptionImage::checkmark(), "Passport", row.subtitle,
                                   SelectionOptionImage::checkmark(), row.isSelected, false,
                                   row.accessibilityLabel, row.identifier);
  TestTree tree(SelectionOption(state, [] {}), {300, 200});
  ui::Inspector inspector(tree.tree);
  const auto read = inspector.readingOrder();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].label, row.label);
  EXPECT_TRUE(read[0].traits.contains(ui::AccessibilityTraits::isButton()));
  // Compared in both directions: a row that is not selected must lack the trait, not merely go
  // unchecked.
  EXPECT_EQ(read[0].traits.contains(ui::AccessibilityTraits::isSelected()), row.isSelected);
  // A row without an identifier is expected to report an empty string.
  EXPECT_EQ(read[0].identifier, row.identifier.value_or(""));
}

// The texts are joined with a comma, and an empty subtitle must leave none behind: "Passport", not
// "Passport, ". A given label replaces both texts but leaves the selected trait and the identifier
// as they are.
INSTANTIATE_TEST_SUITE_P(
    Spoken, SelectionOptionAccessibilityTest,
    ::testing::Values(SpokenRow{"its_texts", std::nullopt, "Photo page", false, std::nullopt,
                                "Passport, Photo page"},
                      SpokenRow{"its_title_when_the_subtitle_is_empty", std::nullopt, "", false,
                                std::nullopt, "Passport"},
                      SpokenRow{"a_label_replaces_the_texts", "Choose passport", "Photo page",
                                false, std::nullopt, "Choose passport"},
                      SpokenRow{"selected_with_an_identifier", std::nullopt, std::nullopt, true,
                                "option-1", "Passport"},
                      SpokenRow{"selected_and_identified_with_a_label", "Passport, chosen",
                                std::nullopt, true, "option-2", "Passport, chosen"}),
    kit::testing::RowName());

TEST(SelectionList, ReportsTheTappedPositionAndShowsItsHeading) {
  // A list rather than the last index, so that a tap reported twice would fail as well.
  std::vector<int> selected;
  SelectionListState state("Documents", {selectionRow("Passport"), selectionRow("ID card"),
                                         selectionRow("Driving licence")});
  TestTree tree(SelectionList(state, [&](int index) { selected.push_back(index); }), {300, 400});
  ui::Inspector inspector(tree.tree);
  const auto read = inspector.readingOrder();
  // One heading and three rows. The size is asserted because the first element is read next.
  ASSERT_EQ(read.size(), 4u);
  EXPECT_EQ(read[0].label, "Documents");
  EXPECT_TRUE(read[0].traits.contains(ui::AccessibilityTraits::isHeader()));
  const auto rows = inspector.findAll("SelectionOption");
  ASSERT_EQ(rows.size(), 3u);
  // 8 points between the heading and the rows, and between rows.
  EXPECT_DOUBLE_EQ(rows[0]->frame().y, inspector.findFirst("Text")->frame().maxY() + 8);
  EXPECT_DOUBLE_EQ(rows[1]->frame().y, rows[0]->frame().maxY() + 8);
  // Positions count from zero and leave out the heading, so the third row reports 2.
  EXPECT_TRUE(inspector.tap(*rows[2]));
  EXPECT_EQ(selected, std::vector<int>{2});
}

TEST(SelectionList, WithoutATitleTheRowsStartAtTheTopAndWithoutOptionsOnlyTheHeadingShows) {
  {
    TestTree tree(SelectionList(SelectionListState("", {selectionRow("Passport")}), [](int) {}),
                  {300, 400});
    ui::Inspector inspector(tree.tree);
    EXPECT_TRUE(inspector.elementsWithTraits(ui::AccessibilityTraits::isHeader()).empty());
    // Equal tops show that a missing title leaves neither an empty heading line nor the 8 points
    // that would follow it.
    EXPECT_EQ(inspector.findFirst("SelectionOption")->frame().y,
              inspector.findFirst("SelectionList")->frame().y);
  }
  {
    TestTree tree(SelectionList(SelectionListState("Documents", {}), [](int) {}), {300, 400});
    ui::Inspector inspector(tree.tree);
    ASSERT_EQ(inspector.readingOrder().size(), 1u);
    EXPECT_EQ(inspector.readingOrder()[0].label, "Documents");
    EXPECT_TRUE(inspector.findAll("SelectionOption").empty());
  }
}

// The caller rebuilds the state; rows keep their views by position.
struct ChoiceHost {
  // Lets the test reach the state: the body stores its handle here whenever it runs, and the test
  // reads the chosen position through it.
  std::shared_ptr<ui::State<int>> shared;

  ui::View body() const {
    // -1 matches none of the positions 0 to 2, so no row starts out selected.
    auto chosen = ui::useState(-1);
    *shared = chosen;
    std::vector<SelectionOption::ViewState> options;
    for (int i = 0; i < 3; ++i) {
      auto state = selectionRow("Option " + std::to_string(i), std::nullopt, i == chosen.get());
      // Only the chosen row gets a picture, so the number of images in the tree is the number of
      // chosen rows.
      if (i == chosen.get()) state.trailingImage = SelectionOptionImage::checkmark();
      options.push_back(std::move(state));
    }
    return SelectionList(SelectionListState("", options),
                         [chosen](int index) { chosen.set(index); });
  }
};

TEST(SelectionList, ARebuiltStateOfTheSameLengthReusesTheRows) {
  // This state is only a place to write to. Building the tree runs the body, which puts its own
  // handle here before the test reads it.
  auto chosen = std::make_shared<ui::State<int>>(-1);
  TestTree tree(ChoiceHost{chosen}, {300, 400});
  ui::Inspector inspector(tree.tree);
  const auto before = inspector.findAll("SelectionOption");
  ASSERT_EQ(before.size(), 3u);
  EXPECT_TRUE(inspector.tap(*before[1]));
  EXPECT_EQ(chosen->get(), 1);
  // Compares node pointers: the body has built three new row states, yet the same three nodes must
  // still be there in the same order.
  EXPECT_EQ(inspector.findAll("SelectionOption"), before);
  const auto selected = inspector.elementsWithTraits(ui::AccessibilityTraits::isSelected());
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(selected[0].label, "Option 1");
  EXPECT_EQ(inspector.findAll("Image").size(), 1u);
}

// Choosing a row adds its check mark: no row may change size or move.
TEST(SelectionList, ChoosingARowMovesNoRow) {
  // A first row that grew would push down the two below it, and a middle row the last one. Each
  // choice gets a fresh tree, so the second does not start with a row already chosen.
  for (const int choice : {0, 1}) {
    auto chosen = std::make_shared<ui::State<int>>(-1);
    TestTree tree(ChoiceHost{chosen}, {300, 400});
    ui::Inspector inspector(tree.tree);
    const auto rows = inspector.findAll("SelectionOption");
    ASSERT_EQ(rows.size(), 3u);
    // The frames are copied before the tap because the nodes are reused: reading them only
    // afterwards would compare the new layout with itself.
    std::vector<ui::Rect> before;
    for (const auto* row : rows) before.push_back(row->frame());
    EXPECT_TRUE(inspector.tap(*rows[static_cast<std::size_t>(choice)]));
    // Without this, a tap that chose nothing would also leave the rows unmoved and the check below
    // would pass for the wrong reason.
    ASSERT_EQ(chosen->get(), choice);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i]->frame(), before[i]) << "row " << i << " after choosing " << choice;
    }
  }
}

}  // namespace
}  // namespace core
