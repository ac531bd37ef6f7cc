// The selection screen: its docked buttons, sections and titles, the message
// for an empty result, when it builds its rows lazily, what a tap reports,
// the focus binding both ways and what a screen reader reaches.

#include "Core/ui/screens/selection.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "Core/ui/components/search_bar.h"
#include "Core/ui/tests/screen_test_support.h"
#include "platform/device/screen.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/accessibility_settings.h"
#include "platform/ui/basic_views.h"
#include "platform/ui/containers.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/inspector.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

// Builds selection screens from plain titles and row counts, then checks the nodes, frames, taps
// and reading order they produce. The builders below feed a SelectionViewState into one of two
// arrangements, with a pinned search bar or without pinned content, and a TestTree lays it out.
// The identifier made here ties builders and tests together: rows are given it when built and are
// looked up by it later, so item 2 of section 1 is "row-1-2" in both places. Tests that change the
// shared screen or accessibility settings put them back, since later tests read the same objects.
std::string selectionRowId(std::size_t section, std::size_t item) {
  return "row-" + std::to_string(section) + "-" + std::to_string(item);
}

// The state is filled by position, with the title second and the identifier last; a field added or
// moved in ViewState has to be matched here.
SelectionOption::ViewState selectionTestRow(std::string title, std::string identifier) {
  return {std::nullopt, std::move(title), std::nullopt,         std::nullopt, false,
          false,        std::nullopt,     std::move(identifier)};
}

// Sections of `rows[s]` rows each, titled `titles[s]`.
std::vector<SelectionListState> selectionSections(const std::vector<std::string>& titles,
                                                  const std::vector<int>& rows) {
  std::vector<SelectionListState> lists;
  for (std::size_t s = 0; s < titles.size(); ++s) {
    std::vector<SelectionOption::ViewState> options;
    for (int i = 0; i < rows[s]; ++i) {
      const auto item = static_cast<std::size_t>(i);
      options.push_back(selectionTestRow("Option " + std::to_string(s) + "." + std::to_string(i),
                                         selectionRowId(s, item)));
    }
    lists.emplace_back(titles[s], std::move(options));
  }
  return lists;
}

// The action does nothing, because these tests look at where buttons sit and what they are called,
// not at what pressing them does.
PralixButtonState selectionButton(bool isPrimary, std::string title) {
  return PralixButtonState(isPrimary, std::move(title), false, std::nullopt, true, [] {});
}

// The defaults describe the usual screen: a subtitle, no message for an empty result, and a
// primary button without a secondary one. Tests override just the part they are about.
SelectionViewState selectionScreenState(std::vector<SelectionListState> lists,
                                        std::optional<std::string> noResultsText = std::nullopt,
                                        std::optional<std::string> subtitle = "Pick one") {
  return {"Choose a country",
          std::move(subtitle),
          std::move(lists),
          std::move(noResultsText),
          selectionButton(true, "Continue"),
          std::nullopt};
}

// The binding is constant, so the search text cannot change during a test. The "search" identifier
// lets a test measure what lies below the bar.
ui::View pinnedSearchBar() {
  return ui::View(SearchBar("Search", ui::Binding<std::string>::constant(""), "Clear"))
      .accessibilityIdentifier("search");
}

// Passes pinnedSearchBar itself, not its result, so the screen calls it to build the pinned
// content. The nullopt means no focus binding, and the two flags leave the header unfocused on
// appearing and not suppressed.
ui::View pinnedSelection(SelectionViewState state, Selection::OnSelection onSelection = {}) {
  return Selection(std::move(state), std::nullopt, false, false, pinnedSearchBar,
                   std::move(onSelection));
}

// Uses the constructor without a pinned-content argument, which selects the other arrangement; the
// remaining arguments match pinnedSelection, so a difference between the two comes from the
// arrangement.
ui::View scrollingSelection(SelectionViewState state, Selection::OnSelection onSelection = {}) {
  return Selection(std::move(state), std::nullopt, false, false, std::move(onSelection));
}

// Counts the row nodes present in the tree. A lazy stack that has not built a row yet contributes
// nothing for it, which is how the tests tell lazy from eager.
std::size_t madeSelectionRows(ui::Node& root) {
  return ui::testing::findAll(root, "SelectionOption").size();
}

// The titles are the expected docked buttons in order; an empty optional means the state has no
// such button.
struct SelectionButtonsRow {
  std::string name;
  std::optional<PralixButtonState> primary;
  std::optional<PralixButtonState> secondary;
  std::vector<std::string> titles;
};

class SelectionButtons : public ::testing::TestWithParam<SelectionButtonsRow> {};

TEST_P(SelectionButtons, DocksTheSecondaryFirstAndNeverAFooter) {
  const auto& row = GetParam();
  SelectionViewState state("Title", std::nullopt, selectionSections({""}, {2}), std::nullopt,
                           row.primary, row.secondary);
  TestTree tree(pinnedSelection(state));
  ui::Inspector inspector(tree.tree);
  // Compares the whole vector, so order counts as well as presence: with both buttons the result
  // must be "Skip" and then "Go".
  EXPECT_EQ(screen_testing::dockedButtonTitles(inspector), row.titles);
  EXPECT_EQ(inspector.findFirst("Footer"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Selection, SelectionButtons,
    ::testing::Values(
        SelectionButtonsRow{"None", std::nullopt, std::nullopt, {}},
        SelectionButtonsRow{
            "SecondaryOnly", std::nullopt, selectionButton(false, "Skip"), {"Skip"}},
        SelectionButtonsRow{"PrimaryOnly", selectionButton(true, "Go"), std::nullopt, {"Go"}},
        SelectionButtonsRow{
            "Both", selectionButton(true, "Go"), selectionButton(false, "Skip"), {"Skip", "Go"}}),
    kit::testing::RowName());

// Works from the frames of three one-row sections. Neighbours in the stack are 8 points apart, and
// a title that is not the first adds an inset of 24 above itself, so "Asia" starts 8 + 24 = 32
// points below the untitled row.
TEST(SelectionSections, TitlesAndRowsAreSiblingsWithTheGapsOfTheStack) {
  // A titled section, an untitled one, a titled one.
  TestTree tree(
      pinnedSelection(selectionScreenState(selectionSections({"Europe", "", "Asia"}, {1, 1, 1}))));
  ui::Inspector inspector(tree.tree);
  const auto europe = inspector.find(selectionRowId(0, 0))->frame();
  const auto untitled = inspector.find(selectionRowId(1, 0))->frame();
  const auto asia = inspector.find(selectionRowId(2, 0))->frame();
  EXPECT_DOUBLE_EQ(untitled.y, europe.maxY() + 8) << "no title, no inset";
  std::vector<const ui::Node*> titles;
  // The header and the options may hold texts of their own, so the section titles are picked by
  // content. They are collected in tree order, which makes index 0 "Europe" and index 1 "Asia".
  for (auto* node : inspector.findAll("PralixText")) {
    const auto* text = ui::testing::findFirst(*node, "Text");
    const std::string content = text ? ui::textContent(*text) : "";
    if (content == "Europe" || content == "Asia") titles.push_back(node);
  }
  ASSERT_EQ(titles.size(), 2u);
  auto* scroll = inspector.findFirst("ScrollView");
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(titles[0]->frame().y, scroll->frame().y + 24) << "the first title: no inset";
  EXPECT_EQ(europe.y, titles[0]->frame().maxY() + 8);
  EXPECT_DOUBLE_EQ(titles[1]->frame().y, untitled.maxY() + 8 + 24) << "later titles: 24 above";
  EXPECT_DOUBLE_EQ(asia.y, titles[1]->frame().maxY() + 8);
}

TEST(SelectionNoResults, PinnedShowsOnlyTheMessageCentredBelowThePinnedContent) {
  // The state has three rows and a message at once, so the test shows that the message wins over
  // sections that are present, not merely that it fills an empty list.
  TestTree tree(pinnedSelection(
      selectionScreenState(selectionSections({"Europe"}, {3}), "No country matches")));
  ui::Inspector inspector(tree.tree);
  EXPECT_EQ(madeSelectionRows(tree.root()), 0u);
  EXPECT_EQ(inspector.findFirst("ScrollView"), nullptr);
  const ui::Node* message = nullptr;
  for (auto* node : inspector.findAll("Text")) {
    if (ui::textContent(*node) == "No country matches") message = node;
  }
  ASSERT_NE(message, nullptr);
  EXPECT_GT(message->frame().y, inspector.find("search")->frame().maxY());
  // 195 is the middle of a width of 390 points; half a point of tolerance allows for rounding of
  // the text's frame.
  EXPECT_NEAR(message->frame().x + message->frame().width / 2, 195, 0.5) << "centred across";
  // Centred down the rest of the column: a spacer of one height on each side.
  const ui::Node* column = message;
  while (column != nullptr && column->typeName() != "VStack") column = column->parent();
  ASSERT_NE(column, nullptr);
  std::vector<const ui::Node*> spacers;
  for (const auto& child : column->children()) {
    if (child->typeName() == "Spacer") spacers.push_back(child.get());
  }
  ASSERT_EQ(spacers.size(), 2u);
  EXPECT_GT(spacers[0]->frame().height, 0);
  EXPECT_DOUBLE_EQ(spacers[0]->frame().height, spacers[1]->frame().height);
}

TEST(SelectionNoResults, ScrollingArrangementNeverShowsTheMessage) {
  // Runs with no rows and with two, so the message stays away even when the section is empty, and
  // the row count shows that the sections are still built.
  for (const int rows : {0, 2}) {
    SCOPED_TRACE(rows);
    TestTree tree(scrollingSelection(
        selectionScreenState(selectionSections({"Europe"}, {rows}), "No country matches")));
    for (auto* node : ui::testing::findAll(tree.root(), "Text")) {
      EXPECT_NE(ui::textContent(*node), "No country matches");
    }
    EXPECT_EQ(madeSelectionRows(tree.root()), static_cast<std::size_t>(rows));
  }
}

TEST(SelectionNoResults, PinnedWithNeitherSectionsNorMessageLeavesAnEmptyScrollArea) {
  // Without a message to show, the scroll view must remain and keep a height even with nothing in
  // it.
  TestTree tree(pinnedSelection(selectionScreenState({})));
  ui::Inspector inspector(tree.tree);
  auto* scroll = inspector.findFirst("ScrollView");
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->frame().height, 0);
  EXPECT_EQ(madeSelectionRows(tree.root()), 0u);
}

// The estimate is 48 for a row plus 8 for a gap between rows, so n rows have n - 1 gaps: 15 * 48 +
// 14 * 8 = 832 and 16 * 48 + 15 * 8 = 888. Zero rows must give 0, not -8. The last two values lie
// on either side of the 844-point screen used below.
TEST(SelectionLaziness, EstimatesFortyEightPointsARowAndEightBetween) {
  EXPECT_EQ(Selection::estimatedRowsHeight(0), 0);
  EXPECT_EQ(Selection::estimatedRowsHeight(1), 48);
  EXPECT_EQ(Selection::estimatedRowsHeight(15), 832);
  EXPECT_EQ(Selection::estimatedRowsHeight(16), 888);
}

struct SelectionLazinessRow {
  std::string name;
  std::vector<int> rows;  // per section; titles do not count
  bool hasPinnedContent;
  bool inSelfSizingContainer;
  bool lazy;
};

class SelectionLazinessAt844 : public ::testing::TestWithParam<SelectionLazinessRow> {
 protected:
  // Remembers the shared screen's size and scale before fixing them, because the choice between
  // lazy and eager depends on the height and later tests use the same screen.
  void SetUp() override {
    before_ = platform::Screen::main()->bounds();
    scale_ = platform::Screen::main()->scale();
    platform::Screen::main()->setBounds({390, 844}, 3);
  }
  void TearDown() override { platform::Screen::main()->setBounds(before_, scale_); }

 private:
  platform::Screen::Size before_;
  double scale_ = 1;
};

TEST_P(SelectionLazinessAt844, BuildsLongPinnedListsLazilyOutsideSelfSizingContainers) {
  const auto& row = GetParam();
  // Gives every section a title, so the expected results also show that titles do not tip a list
  // over: fifteen rows under a title stay eager.
  std::vector<std::string> titles(row.rows.size(), "Section");
  auto state = selectionScreenState(selectionSections(titles, row.rows));
  ui::View screen = row.hasPinnedContent ? pinnedSelection(state) : scrollingSelection(state);
  // The environment value is set from outside, standing in for a container such as a sheet that
  // sizes itself to its content.
  TestTree tree(screen.environment<ui::IsSelfSizingContainerKey>(row.inSelfSizingContainer));
  const bool lazy = ui::testing::findFirst(tree.root(), "LazyVStack") != nullptr;
  EXPECT_EQ(lazy, row.lazy);
  int total = 0;
  for (int rows : row.rows) total += rows;
  if (row.lazy) {
    // A LazyVStack in the tree does not prove that rows were left out, so the number built is
    // compared with the total too. The eager case must have built every row.
    EXPECT_LT(madeSelectionRows(tree.root()), static_cast<std::size_t>(total)) << "only what shows";
  } else {
    EXPECT_EQ(madeSelectionRows(tree.root()), static_cast<std::size_t>(total));
  }
}

// Fifteen rows are estimated at 832 points and fit in 844, while sixteen need 888 and do not. Two
// sections of eight show that rows are added up across sections: eight alone come to 8 * 48 + 7 *
// 8 = 440. The sheet and scrolling cases keep sixteen rows and change one condition each.
INSTANTIATE_TEST_SUITE_P(
    Selection, SelectionLazinessAt844,
    ::testing::Values(SelectionLazinessRow{"FifteenRowsEager", {15}, true, false, false},
                      SelectionLazinessRow{"SixteenRowsLazy", {16}, true, false, true},
                      SelectionLazinessRow{
                          "SixteenRowsInTwoSectionsLazy", {8, 8}, true, false, true},
                      SelectionLazinessRow{"SixteenInASheetEager", {16}, true, true, false},
                      SelectionLazinessRow{"SixteenScrollingEager", {16}, false, false, false},
                      SelectionLazinessRow{"ThousandsLazy", {3000, 2000}, true, false, true}),
    kit::testing::RowName());

struct SelectionTapRow {
  std::string name;
  std::vector<std::string> titles;
  std::vector<int> rows;
  std::pair<int, int> tapped;
};

class SelectionTaps : public ::testing::TestWithParam<SelectionTapRow> {};

TEST_P(SelectionTaps, ReportSectionAndItemOnceAndChangeNothing) {
  const auto& row = GetParam();
  std::vector<std::pair<int, int>> taps;
  TestTree tree(pinnedSelection(selectionScreenState(selectionSections(row.titles, row.rows)),
                                [&](int section, int item) { taps.emplace_back(section, item); }));
  ui::Inspector inspector(tree.tree);
  // The pinned arrangement scrolls only the sections: bring the row in.
  auto* scroll = inspector.findFirst("ScrollView");
  ASSERT_NE(scroll, nullptr);
  // Jumps to the end, and the update after it lets a lazy stack build the rows now in view.
  // Without both steps the last of 5000 rows would have no node to find.
  inspector.scroll(*scroll, ui::ScrollViewImpl::maximumOffset(*scroll));
  tree.tree->update();
  auto* tapped = inspector.find(selectionRowId(static_cast<std::size_t>(row.tapped.first),
                                               static_cast<std::size_t>(row.tapped.second)));
  ASSERT_NE(tapped, nullptr);
  EXPECT_TRUE(inspector.tap(*tapped));
  tree.tree->update();
  // Comparing the whole list catches a second report as well as a wrong index. The pair is section
  // first, then item, both counted from zero.
  EXPECT_EQ(taps, (std::vector<std::pair<int, int>>{row.tapped}));
  EXPECT_TRUE(inspector.elementsWithTraits(ui::AccessibilityTraits::isSelected()).empty());
  EXPECT_LT(madeSelectionRows(tree.root()), 100u) << "of thousands, only rows shown are made";
}

INSTANTIATE_TEST_SUITE_P(
    Selection, SelectionTaps,
    ::testing::Values(SelectionTapRow{"ThirdRowOfTheSecondSection", {"A", "B"}, {1, 3}, {1, 2}},
                      SelectionTapRow{"LastOfThousandsScrolledTo", {""}, {5000}, {0, 4999}}),
    kit::testing::RowName());

// Swapping section and item must give a different target, and the repeated {0, 1} must collapse in
// the set, leaving two entries from three.
TEST(SelectionFocusTarget, EqualsAndHashesBySectionThenItem) {
  EXPECT_EQ((SelectionFocusTarget{1, 2}), (SelectionFocusTarget{1, 2}));
  EXPECT_NE((SelectionFocusTarget{1, 2}), (SelectionFocusTarget{2, 1}));
  std::unordered_set<SelectionFocusTarget> targets{{0, 1}, {1, 0}, {0, 1}};
  EXPECT_EQ(targets.size(), 2u);
}

// Owns the focus state as a screen would and hands it to the test.
struct FocusedSelectionOwner {
  SelectionViewState state;
  std::optional<ui::State<std::optional<SelectionFocusTarget>>>* focus;

  ui::View body() const {
    auto target = ui::useFocusState<std::optional<SelectionFocusTarget>>();
    *focus = target;
    return Selection(state, target.binding(), false, false, pinnedSearchBar, [](int, int) {});
  }
};

// The row element that holds the screen reader's focus, if any.
std::string focusedSelectionRow(ui::ViewTree& tree) {
  // The focused node may lie inside a row's element, so the search widens from it to its ancestors
  // and takes the first element whose identifier begins with "row-". With no focus the loop does
  // not run and the result is empty.
  for (const ui::Node* node = tree.accessibilityFocus(); node != nullptr; node = node->parent()) {
    for (const auto& element : ui::readingOrder(*node)) {
      if (element.identifier.rfind("row-", 0) == 0) return element.identifier;
    }
  }
  return "";
}

TEST(SelectionFocus, TheBindingMovesTheReaderAndTheReaderWritesTheBinding) {
  std::optional<ui::State<std::optional<SelectionFocusTarget>>> focus;
  TestTree tree(
      FocusedSelectionOwner{selectionScreenState(selectionSections({"A", "B"}, {6, 3})), &focus});
  ui::Inspector inspector(tree.tree);
  ASSERT_TRUE(focus);

  // Goes from the binding to the reader first: the new target takes effect when the tree updates.
  // The second half goes the other way, where focusing the last row of section 1 writes {1, 2} and
  // clearing the focus writes nullopt.
  focus->set(SelectionFocusTarget{0, 4});
  tree.tree->update();
  EXPECT_EQ(focusedSelectionRow(*tree.tree), selectionRowId(0, 4))
      << "the fifth row of the first section";

  inspector.focus(inspector.find(selectionRowId(1, 2)));
  EXPECT_EQ(focus->get(), (SelectionFocusTarget{1, 2}));

  inspector.focus(nullptr);
  EXPECT_EQ(focus->get(), std::nullopt);
}

TEST(SelectionFocus, ATargetOutsideTheRowsMovesNothing) {
  std::optional<ui::State<std::optional<SelectionFocusTarget>>> focus;
  TestTree tree(FocusedSelectionOwner{selectionScreenState(selectionSections({"A"}, {3})), &focus});
  ui::Inspector inspector(tree.tree);
  // Puts the reader on a real row first, so that "moves nothing" can be told from having no focus
  // at all.
  focus->set(SelectionFocusTarget{0, 1});
  tree.tree->update();
  // Covers an item just past the end, a section just past the end, and a negative value for each.
  // The reader stays on row 1, while the binding keeps the value it was given and is not reset.
  for (const auto& outside : std::vector<SelectionFocusTarget>{{0, 3}, {1, 0}, {-1, 0}, {0, -1}}) {
    focus->set(outside);
    tree.tree->update();
    EXPECT_EQ(focusedSelectionRow(*tree.tree), selectionRowId(0, 1));
    EXPECT_EQ(focus->get(), outside);
  }
}

TEST(SelectionFocus, RowsCarryNoFocusBindingWithoutOne) {
  TestTree tree(pinnedSelection(selectionScreenState(selectionSections({"A"}, {3}))));
  ASSERT_EQ(madeSelectionRows(tree.root()), 3u);
  // Looks inside each focus-bound node for rows, since the header may be bound without breaking
  // the rule. The row count asserted before it keeps the check from passing on a screen with no
  // rows.
  for (auto* bound : ui::testing::findAll(tree.root(), "AccessibilityFocused")) {
    EXPECT_EQ(madeSelectionRows(*bound), 0u) << "only the header's focus-on-appear binds";
  }
}

TEST(SelectionAccessibility, TheHeaderTakesTheFocusOnlyWhenAskedAndTheReaderRuns) {
  struct Case {
    bool focusesHeaderOnAppear;
    bool readerRunning;
    bool focused;
  };
  for (const auto& c :
       {Case{true, false, false}, Case{true, true, true}, Case{false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.focusesHeaderOnAppear) + std::to_string(c.readerRunning));
    // The setting is shared by the process and must be in place before the tree is built; the
    // reset at the end of each round keeps it from reaching the next case.
    ui::AccessibilitySettings::shared().setScreenReaderRunning(c.readerRunning);
    TestTree tree(Selection(selectionScreenState(selectionSections({"A"}, {2})), std::nullopt,
                            c.focusesHeaderOnAppear, false, pinnedSearchBar, [](int, int) {}));
    // The header's focus is queued rather than set at once, so the queue has to settle before the
    // reader's position means anything.
    screen_testing::settleQueuedFocus(*tree.tree);
    EXPECT_EQ(screen_testing::readerFocusIsOn(*tree.tree, ui::Inspector(tree.tree), "title"),
              c.focused);
    ui::AccessibilitySettings::shared().reset();
  }
}

TEST(SelectionAccessibility, SuppressedHeadersLeaveRowsPinnedContentAndButtons) {
  for (const bool suppress : {false, true}) {
    SCOPED_TRACE(suppress);
    TestTree tree(Selection(selectionScreenState(selectionSections({"Europe"}, {2})), std::nullopt,
                            false, suppress, pinnedSearchBar, [](int, int) {}));
    std::vector<std::string> labels;
    for (const auto& element : ui::readingOrder(tree.root())) labels.push_back(element.label);
    // Suppressing drops the screen's title and subtitle and also the section title "Europe", so
    // seven labels become four. The order is checked too: the pinned search comes before the rows
    // and the docked button last.
    const std::vector<std::string> expected =
        suppress ? std::vector<std::string>{"Search", "Option 0.0", "Option 0.1", "Continue"}
                 : std::vector<std::string>{"Choose a country", "Pick one",   "Search",  "Europe",
                                            "Option 0.0",       "Option 0.1", "Continue"};
    EXPECT_EQ(labels, expected);
  }
}

}  // namespace
}  // namespace core
