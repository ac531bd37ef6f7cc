// The search bar: what shows while the text is empty and once something is
// typed, what the clear button does to the owner's string, what a screen
// reader reads, and the bar's height.

#include "Core/ui/components/search_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/accessibility.h"
#include "platform/ui/controls.h"
#include "platform/ui/inspector.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using ui::testing::TestTree;

// Owns the string as a screen would and counts the writes that reach it.
struct SearchTextOwner {
  // Only seeds the state; afterwards the string lives in the state and changes through the
  // binding.
  std::string initial;
  std::string placeholder;
  // Belongs to the test and must outlive the tree, so the tests declare it before their TestTree.
  std::vector<std::string>* writes;

  ui::View body() const {
    auto text = ui::useState(initial);
    // The binding stands between the bar and the state, so a write is recorded even if it leaves
    // the string as it was.
    ui::Binding<std::string> counted([text] { return text.get(); },
                                     [text, writes = writes](std::string value) {
                                       // Recorded first, because the next line moves the value
                                       // away.
                                       writes->push_back(value);
                                       text.set(std::move(value));
                                     });
    return SearchBar(placeholder, counted, "Clear search");
  }
};

// Collects the texts in the order the search finds them. The tests compare the first with the
// placeholder, so a text drawn before the placeholder would break them.
std::vector<std::string> searchBarTexts(ui::Node& root) {
  std::vector<std::string> found;
  for (auto* node : ui::testing::findAll(root, "Text")) found.push_back(ui::textContent(*node));
  return found;
}

struct SearchBarContentRow {
  std::string name;
  std::string text;
  bool showsHint;  // the placeholder and the search icon
};

class SearchBarContent : public ::testing::TestWithParam<SearchBarContentRow> {};

TEST_P(SearchBarContent, ShowsTheHintExactlyWhileTheTextIsEmpty) {
  const auto& row = GetParam();
  std::vector<std::string> writes;
  TestTree tree(SearchTextOwner{row.text, "Search countries", &writes});
  ui::Inspector inspector(tree.tree);
  // Emptiness is checked first because front() may not be called on an empty vector.
  const bool placeholderShown = !searchBarTexts(tree.root()).empty() &&
                                searchBarTexts(tree.root()).front() == "Search countries";
  EXPECT_EQ(placeholderShown, row.showsHint);
  EXPECT_EQ(ui::testing::findAll(tree.root(), "Image").size(), 1u) << "an icon or the glyph";
  EXPECT_EQ(inspector.findFirst("Button") == nullptr, row.showsHint);
  // Building the bar must not write to the owner's string, not even the same value.
  EXPECT_TRUE(writes.empty());
}

// The row of spaces pins down the rule: the bar asks whether the text is empty, not whether it is
// blank, so three spaces hide the hint and bring the clear button.
INSTANTIATE_TEST_SUITE_P(SearchBar, SearchBarContent,
                         ::testing::Values(SearchBarContentRow{"Empty", "", true},
                                           SearchBarContentRow{"SpacesOnlyAreText", "   ", false},
                                           SearchBarContentRow{"Typed", "Fra", false}),
                         kit::testing::RowName());

TEST(SearchBar, ClearingWritesTheEmptyStringOnceAndBringsTheHintBack) {
  std::vector<std::string> writes;
  TestTree tree(SearchTextOwner{"Ger", "Search countries", &writes});
  ui::Inspector inspector(tree.tree);
  auto* clear = inspector.findFirst("Button");
  ASSERT_NE(clear, nullptr);
  EXPECT_TRUE(inspector.tap(*clear));
  // The tap changes the state, and the button is expected to leave the tree, so `clear` is not
  // used after this and the nodes are looked up again.
  tree.tree->update();
  // A list of one empty string, not an empty list: starting from "Ger", the tap must write once.
  EXPECT_EQ(writes, std::vector<std::string>{""});
  EXPECT_EQ(inspector.findFirst("Button"), nullptr);
  ASSERT_FALSE(searchBarTexts(tree.root()).empty());
  EXPECT_EQ(searchBarTexts(tree.root()).front(), "Search countries");
  auto* field = inspector.findFirst("TextField");
  ASSERT_NE(field, nullptr);
  // Read through the field's own binding, so the field must have the cleared string too, not just
  // the placeholder back on show.
  EXPECT_TRUE(static_cast<const ui::TextFieldImpl&>(field->impl()).text().get().empty());
}

// A key at a time: the placeholder going with the first one leaves the
// field, its focus and its caret as they were.
TEST(SearchBar, TypingReachesTheOwnersString) {
  std::vector<std::string> writes;
  TestTree tree(SearchTextOwner{"", "Search", &writes});
  ui::Inspector inspector(tree.tree);
  auto* field = inspector.findFirst("TextField");
  ASSERT_NE(field, nullptr);
  // Taken before typing, so that the checks after the update can tell whether the same field is
  // still in place.
  const auto link = field->link();
  ASSERT_TRUE(inspector.typeText(*field, "  "));
  tree.tree->update();
  // Two keys make two writes, each with the whole text so far: one space, then two. A single write
  // of both would fail.
  EXPECT_EQ(writes, (std::vector<std::string>{" ", "  "}));
  ASSERT_NE(link->node, nullptr) << "the field was made anew";
  EXPECT_EQ(tree.tree->keyboardFocus(), link->node);
  EXPECT_NE(inspector.findFirst("Button"), nullptr) << "spaces show the clear button";
}

struct SearchBarSpokenRow {
  std::string name;
  std::string text;
  std::string placeholder;
  std::vector<std::string> labels;
};

class SearchBarSpoken : public ::testing::TestWithParam<SearchBarSpokenRow> {};

TEST_P(SearchBarSpoken, ReadsTheFieldByItsPlaceholderAndSkipsHintAndIcon) {
  const auto& row = GetParam();
  std::vector<std::string> writes;
  TestTree tree(SearchTextOwner{row.text, row.placeholder, &writes});
  std::vector<std::string> labels;
  // Typed text is not part of these labels: with "Ita" the field still reads as its placeholder,
  // followed by the clear button.
  for (const auto& element : ui::readingOrder(tree.root())) labels.push_back(element.label);
  EXPECT_EQ(labels, row.labels);
}

// With an empty placeholder the field is still one element with an empty label, so the expected
// list is one empty string and not an empty list.
INSTANTIATE_TEST_SUITE_P(
    SearchBar, SearchBarSpoken,
    ::testing::Values(SearchBarSpokenRow{"Empty", "", "Search countries", {"Search countries"}},
                      SearchBarSpokenRow{
                          "Typed", "Ita", "Search countries", {"Search countries", "Clear search"}},
                      SearchBarSpokenRow{"EmptyPlaceholderEmptyLabel", "", "", {""}}),
    kit::testing::RowName());

TEST(SearchBar, IsAtLeastFortyEightPointsTallInsideFourPointsAboveAndBelow) {
  std::vector<std::string> writes;
  TestTree tree(SearchTextOwner{"", "Search", &writes}, {390, 844});
  auto* bar = ui::testing::findFirst(tree.root(), "SearchBar");
  ASSERT_NE(bar, nullptr);
  // 48 points of bar with 4 above and 4 below: 48 + 4 + 4 = 56.
  EXPECT_EQ(bar->frame().height, 56);
  EXPECT_EQ(bar->frame().width, 390);
  ui::Inspector inspector(tree.tree);
  auto* icon = inspector.findFirst("Image");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->frame().width, 24);
  // For a bar from 0 to 390 the icon starts at 354: 354 + 24 + 12 = 390.
  EXPECT_EQ(icon->frame().x + 24 + 12, bar->frame().maxX()) << "12 points from the trailing edge";
  auto* field = inspector.findFirst("TextField");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->frame().x - bar->frame().x, 16);
}

}  // namespace
}  // namespace core
