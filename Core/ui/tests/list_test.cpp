// Content lists: rows with their markers and spoken labels, the filtering of
// empty texts, and the list's first state kept per identity.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/list.h"
#include "Core/ui/components/list_item.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/controls.h"
#include "platform/ui/inspector.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

// A white picture of `width` x `height` pixels.
ui::Image plainPicture(int width, int height) {
  // Each pixel takes four bytes, all 255, so the channel order makes no difference here and the
  // alpha is full.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(width * height * 4), 255);
  // Rows are packed without padding: a 40 x 40 picture has a stride of 160 bytes and 6400 bytes in
  // all.
  return *ui::Image::bgra(width, height, static_cast<std::size_t>(width * 4), bytes);
}

// Keeps the order of the nodes, so a marker's text and its row's text can be compared by position.
std::vector<std::string> shownTexts(const std::vector<ui::Node*>& nodes) {
  std::vector<std::string> out;
  for (const auto* node : nodes) out.push_back(ui::textContent(*node));
  return out;
}

// One kind of marker, with what the row should speak and what it should show. The two differ for a
// numbered row, where one spoken label covers two shown texts.
struct ListItemRow {
  std::string name;
  // The alternative held here picks the marker: a number, a bullet or a picture.
  ListItem::IconType icon;
  // What a screen reader reads for the row.
  std::string label;
  // The marker's text, for numbered rows.
  std::optional<std::string> markerText;
};

class ListItemTest : public ::testing::TestWithParam<ListItemRow> {};

// Checks the row twice: once through the reading order, which is what a screen reader meets, and
// once through the text nodes, which is what is drawn.
TEST_P(ListItemTest, IsOneStaticTextWithItsMarkerHidden) {
  const auto& row = GetParam();
  TestTree tree(ListItem("Hold the card still", row.icon), {300, 200});
  ui::Inspector inspector(tree.tree);
  const auto read = inspector.readingOrder();
  // A single element means that the marker is not spoken separately. It is an ASSERT because the
  // checks below index the first element.
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].label, row.label);
  EXPECT_TRUE(read[0].traits.contains(ui::AccessibilityTraits::isStaticText()));
  // This search goes over nodes and not spoken elements, so it still finds the marker "3." that
  // the reading order does not list by itself.
  const auto shown = shownTexts(inspector.findAll("Text"));
  if (row.markerText) {
    // The marker and the text are two nodes here, while the label joins them with a space: "3."
    // and the text become "3. Hold the card still".
    EXPECT_EQ(shown, (std::vector<std::string>{*row.markerText, "Hold the card still"}));
  } else {
    EXPECT_EQ(shown, (std::vector<std::string>{"Hold the card still"}));
  }
}

// A bullet and a picture add nothing to the spoken label, so both rows read as the bare text and
// expect no marker text.
INSTANTIATE_TEST_SUITE_P(Markers, ListItemTest,
                         ::testing::Values(ListItemRow{"numbered", ListItem::Numbered{3},
                                                       "3. Hold the card still", "3."},
                                           ListItemRow{"bulleted", ListItem::BulletPoint{},
                                                       "Hold the card still", std::nullopt},
                                           ListItemRow{"pictured",
                                                       ListItem::Icon{plainPicture(40, 40)},
                                                       "Hold the card still", std::nullopt}),
                         kit::testing::RowName());

// The body text style's first baseline and line height with the tests'
// fixed-advance measurer (16 points: 0.95 and 1.2 times that).
constexpr double kBodyBaseline = 0.95 * 16;
// This comes to 19.2 points and the baseline above to 15.2, so a marker centred 5 points above the
// baseline has its middle 10.2 points below the top of the text.
constexpr double kBodyLineHeight = 1.2 * 16;

// The row's text: the last text of the row.
const ui::Node& rowText(ui::Inspector& inspector) {
  // A number marker is a text too and comes before the row's own, hence the last one. The row must
  // hold at least one text, since back() needs a vector that is not empty.
  return *inspector.findAll("Text").back();
}

TEST(ListItemLayout, MarkersAlignToTheTextsFirstLine) {
  // Two hundred characters cannot fit on one line of a 300-point row. A marker centred on the
  // whole block would then sit far below one that is aligned to the first line.
  const std::string longText(200, 'w');
  {
    // A picture of any proportions fits 20 x 20 and centres 5 points above
    // the first baseline of a wrapping text.
    TestTree tree(ListItem(longText, ListItem::Icon{plainPicture(80, 20)}), {300, 400});
    ui::Inspector inspector(tree.tree);
    const ui::Node& text = rowText(inspector);
    const auto* image = inspector.findFirst("Image");
    ASSERT_NE(image, nullptr);
    // The longer side decides the scale: 80 x 20 shrinks by a quarter to 20 x 5, and the picture
    // is not stretched to a square.
    EXPECT_EQ(image->frame().size(), (ui::Size{20, 5}));
    EXPECT_NEAR(image->frame().midY(), text.frame().y + kBodyBaseline - 5, 1e-9);
    // Guards the premise of the check above: the text must be more than two lines high, over 38.4
    // points, for the first line to differ from the middle.
    EXPECT_GT(text.frame().height, 2 * kBodyLineHeight);
  }
  {
    // A bullet: 10 wide, centred 5 points above the baseline.
    TestTree tree(ListItem(longText, ListItem::BulletPoint{}), {300, 400});
    ui::Inspector inspector(tree.tree);
    const ui::Node& text = rowText(inspector);
    // The bullet is drawn as an image as well, so it is found by the same node name as a picture
    // marker.
    const auto* bullet = inspector.findFirst("Image");
    ASSERT_NE(bullet, nullptr);
    // The dot itself measures 6 x 6, less than the 10-point column it stands in.
    EXPECT_EQ(bullet->frame().size(), (ui::Size{6, 6}));
    EXPECT_NEAR(bullet->frame().midY(), text.frame().y + kBodyBaseline - 5, 1e-9);
    // The column's 10 points and the gap of 8 put the text at 18, whatever the size of the dot.
    EXPECT_EQ(text.frame().x, 10 + 8);
  }
}

// Puts a one-digit and a two-digit number under each other to show that rows do not share a column
// width.
TEST(ListItemLayout, TheMarkerColumnIsAsWideAsItsNumber) {
  TestTree tree(ui::VStack({.alignment = ui::HorizontalAlignment::leading},
                           {ListItem("nine", ListItem::Numbered{9}),
                            ListItem("ten", ListItem::Numbered{10})}),
                {300, 200});
  ui::Inspector inspector(tree.tree);
  const auto shown = inspector.findAll("Text");
  // The positions used below rest on this order: marker before text, first row before second. A
  // mismatch ends the test before shown[3] is read.
  ASSERT_EQ(shownTexts(shown), (std::vector<std::string>{"9.", "nine", "10.", "ten"}));
  // Numbers and texts share a baseline: same font, same top.
  EXPECT_EQ(shown[0]->frame().y, shown[1]->frame().y);
  // "10." is wider than "9.", so the second row's text starts further to the right.
  EXPECT_GT(shown[3]->frame().x, shown[1]->frame().x);
  // The gap of 8 points is counted from the end of the number, not from a fixed column.
  EXPECT_EQ(shown[1]->frame().x, shown[0]->frame().maxX() + 8);
}

// One list state with the labels it should speak. The number of rows expected in the tree is
// worked out from these labels and the heading flag.
struct ListRow {
  std::string name;
  ListState state;
  // Spoken in order; headings first.
  std::vector<std::string> read;
  // Kept apart from the title because a title can be set and still give no heading, as the case
  // with an empty title shows.
  bool hasHeading;
};

class ListTest : public ::testing::TestWithParam<ListRow> {};

// Compares the spoken labels first, then derives the row count from them, then checks the spacing
// of the rows that are there.
TEST_P(ListTest, ShowsTheHeadingAndTheRowsThatHaveText) {
  const auto& row = GetParam();
  TestTree tree(List(row.state), {300, 400});
  ui::Inspector inspector(tree.tree);
  std::vector<std::string> read;
  for (const auto& element : inspector.readingOrder()) read.push_back(element.label);
  EXPECT_EQ(read, row.read);
  const auto headers = inspector.elementsWithTraits(ui::AccessibilityTraits::isHeader());
  EXPECT_EQ(headers.size(), row.hasHeading ? 1u : 0u);
  const auto items = inspector.findAll("ListItem");
  // Each spoken element is either the heading or a row. "Tips" with two texts reads as three
  // elements, which leaves two rows.
  EXPECT_EQ(items.size(), read.size() - (row.hasHeading ? 1 : 0));
  // The rows start at the top unless a heading stands above them (16 apart).
  if (!items.empty()) {
    const double top = inspector.findFirst("List")->frame().y;
    if (row.hasHeading) {
      // The heading stands above the rows, so it is the first text found.
      const auto* heading = inspector.findFirst("Text");
      EXPECT_EQ(items[0]->frame().y, heading->frame().maxY() + 16);
    } else {
      EXPECT_EQ(items[0]->frame().y, top);
    }
    // Rows are 8 points in from the list's leading edge, 12 apart.
    EXPECT_EQ(items[0]->frame().x, inspector.findFirst("List")->frame().x + 8);
    // Starts at the second row and compares it with the one before, so a list with a single row
    // has no gap to check.
    for (std::size_t i = 1; i < items.size(); ++i) {
      EXPECT_EQ(items[i]->frame().y, items[i - 1]->frame().maxY() + 12);
    }
  }
}

// Numbers are given after the empty texts are dropped: "first", "", "third" reads as 1 and 2, not
// 1 and 3. Equal texts must stay two rows, so a row cannot be told apart by its text alone.
INSTANTIATE_TEST_SUITE_P(
    States, ListTest,
    ::testing::Values(
        ListRow{"ordered_numbers_only_what_remains",
                ListState(std::nullopt, ListState::Ordered{{"first", "", "third"}}),
                {"1. first", "2. third"},
                false},
        ListRow{"unordered_with_a_heading",
                ListState("Tips", ListState::Unordered{{"good light", "", "no glare"}}),
                {"Tips", "good light", "no glare"},
                true},
        ListRow{"custom_drops_items_without_text",
                ListState(std::nullopt, ListState::Custom{{{plainPicture(4, 4), "lit"},
                                                           {plainPicture(4, 4), ""},
                                                           {plainPicture(4, 4), "flat"}}}),
                {"lit", "flat"},
                false},
        ListRow{"an_empty_title_is_no_heading",
                ListState("", ListState::Unordered{{"one"}}),
                {"one"},
                false},
        ListRow{"same_texts_are_two_rows",
                ListState(std::nullopt, ListState::Ordered{{"again", "again"}}),
                {"1. again", "2. again"},
                false},
        ListRow{"only_empty_texts_shows_the_heading",
                ListState("Tips", ListState::Ordered{{"", ""}}),
                {"Tips"},
                true},
        ListRow{"only_empty_texts_and_no_title_shows_nothing",
                ListState(std::nullopt, ListState::Custom{{{plainPicture(4, 4), ""}}}),
                {},
                false}),
    kit::testing::RowName());

TEST(ListState, DropsEmptyTextsAndKeepsTheOrder) {
  // Empty texts stand at the start, in the middle and at the end, so a filter that trims just the
  // ends would not pass.
  const ListState state("Title", ListState::Ordered{{"", "b", "", "a", ""}});
  // Checked before std::get, which throws when the variant holds another alternative.
  ASSERT_TRUE(std::holds_alternative<ListState::Ordered>(state.items()));
  EXPECT_EQ(std::get<ListState::Ordered>(state.items()).items,
            (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(state.title, "Title");
  // Counts what is left after the filtering: two of the five texts given.
  EXPECT_EQ(state.count(), 2u);
}

// A screen that shows a list of the current texts, with or without a new
// identity for each.
struct ListHost {
  // Carries the state's handle out of the tree. The host fills it while its body runs, and the
  // test then sets new texts through it.
  std::shared_ptr<ui::State<std::vector<std::string>>> shared;
  bool newIdentity;

  ui::View body() const {
    auto texts = ui::useState(std::vector<std::string>{"old"});
    *shared = texts;
    ui::View list = List(ListState(std::nullopt, ListState::Unordered{texts.get()}));
    // With the first text as the identity, going from "old" to "new" makes this a different list.
    // Without it the list keeps its place and so its identity. front() needs at least one text.
    return newIdentity ? list.id(texts.get().front()) : list;
  }
};

TEST(ListIdentity, KeepsItsFirstStateUntilItsIdentityChanges) {
  for (bool newIdentity : {false, true}) {
    // The empty state is a placeholder. Building the tree runs the body, which puts the tree's own
    // state in its place, so the set() below reaches the host.
    auto texts = std::make_shared<ui::State<std::vector<std::string>>>(std::vector<std::string>{});
    TestTree tree(ListHost{texts, newIdentity}, {300, 300});
    ui::Inspector inspector(tree.tree);
    texts->set({"new"});
    tree.tree->update();
    ASSERT_EQ(inspector.readingOrder().size(), 1u);
    // Both runs hand the list the same new texts; what differs is whether the list keeps the state
    // it started with.
    EXPECT_EQ(inspector.readingOrder()[0].label, newIdentity ? "new" : "old") << newIdentity;
  }
}

}  // namespace
}  // namespace core
