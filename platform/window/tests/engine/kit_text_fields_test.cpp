// The kit's screens with a text field, typed into through the X server's
// keyboard a key at a time: the field keeps its identity, focus and caret
// while what lies around it comes and goes (a placeholder, a subtitle), and
// a text longer than the field scrolls to keep the caret inside it. An empty
// field reached with Tab shows its caret.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Core/ui/components/search_bar.h"
#include "Core/ui/screens/input.h"
#include "Core/ui/screens/selection.h"
#include "platform/ui/controllers/hosting_controller.h"
#include "platform/ui/controls.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/input/keyboard_focus.h"
#include "platform/ui/input/window_elements.h"
#include "platform/ui/state.h"
#include "platform/window/tests/x_window_fixture.h"
#include "tests/support/row_name.h"
#include "tests/support/snapshot.h"

namespace platform::window::testing {
namespace {

// A searchable list as the kit's flows build one: the search bar pinned
// over the rows, a subtitle only while something is typed.
struct CountrySearch {
  std::string* mirror;
  ui::View body() const {
    auto query = ui::useState(std::string());
    *mirror = query.get();
    std::vector<core::SelectionOption::ViewState> rows;
    for (const char* name : {"austria", "belgium", "germany"}) {
      if (std::string(name).find(query.get()) != std::string::npos) {
        rows.emplace_back(std::nullopt, name, std::nullopt, std::nullopt, false, false,
                          std::nullopt, std::nullopt);
      }
    }
    std::vector<core::SelectionListState> sections;
    if (!rows.empty()) sections.emplace_back("Countries", std::move(rows));
    core::SelectionViewState state(
        "Where was your document issued?",
        query.get().empty() ? std::nullopt : std::optional<std::string>("Matching your search"),
        std::move(sections), std::nullopt, std::nullopt, std::nullopt);
    return core::Selection(
        std::move(state), std::nullopt, false, false,
        [&] {
          return ui::View(core::SearchBar("Search countries", query.binding(), "Clear search"))
              .accessibilityIdentifier("search");
        },
        [](int, int) {});
  }
};

// The input screen with a name field; a greeting shows under the title
// once a name is typed.
struct NameInput {
  std::string* mirror;
  ui::View body() const {
    auto name = ui::useState(std::string());
    *mirror = name.get();
    const bool named = !name.get().empty();
    return core::Input(
        core::Input::ViewState(
            "Your name", named ? std::optional<std::string>("Nice to meet you") : std::nullopt,
            core::PralixButtonState(true, "Continue", false, std::nullopt, named, [] {}),
            std::nullopt),
        [&] { return ui::TextField("Name", name.binding()).accessibilityIdentifier("name"); });
  }
};

class KitTextFieldsThroughX : public XWindowFixture {
 protected:
  // Opens the screen and clicks its field (marked `identifier`).
  void openAndFocus(ui::View screen, const std::string& title, const std::string& identifier) {
    hosted = std::make_shared<ui::controllers::HostingController>(std::move(screen));
    marked = identifier;
    ASSERT_NO_FATAL_FAILURE(openAndClickField(hosted, title, identifier, 390, 700));
    link = field()->link();
  }

  ui::Node* field() { return textField(*hosted, marked); }

  // The node clicked at first is still the field, and still focused.
  void expectTheSameFocusedField() {
    EXPECT_NE(link->node, nullptr) << "the field was made anew";
    EXPECT_EQ(link->node, field());
    EXPECT_EQ(hosted->tree()->keyboardFocus(), field());
  }

  std::string text;
  std::string marked;
  std::shared_ptr<ui::NodeLink> link;
  std::shared_ptr<ui::controllers::HostingController> hosted;
};

TEST_F(KitTextFieldsThroughX, TheSearchFieldKeepsEveryTypedCharacterAndItsFocus) {
  ASSERT_NO_FATAL_FAILURE(openAndFocus(CountrySearch{&text}, "kit-search", "search"));
  ASSERT_TRUE(typeThroughX("ger"));
  EXPECT_EQ(text, "ger");
  expectTheSameFocusedField();

  // Back to empty (the placeholder and the icon return), and typing again.
  keysThroughX({"BackSpace", "BackSpace", "BackSpace"});
  ASSERT_TRUE(waitFor([&] { return text.empty(); }));
  expectTheSameFocusedField();
  ASSERT_TRUE(typeThroughX("au"));
  EXPECT_EQ(text, "au");
  expectTheSameFocusedField();
}

TEST_F(KitTextFieldsThroughX, TheInputScreensFieldKeepsItsFocusAsTheSubtitleAppears) {
  ASSERT_NO_FATAL_FAILURE(openAndFocus(NameInput{&text}, "kit-input", "name"));
  ASSERT_TRUE(typeThroughX("Ada"));
  EXPECT_EQ(text, "Ada");
  expectTheSameFocusedField();
  keysThroughX({"ctrl+a", "BackSpace"});
  ASSERT_TRUE(waitFor([&] { return text.empty(); }));
  expectTheSameFocusedField();
}

// The accent colour as a pixel: the caret's.
ui::Pixel accentPixel(const ui::Node& field) {
  return kit::testing::opaquePixel(ui::accentColor(field.environment().get<ui::ColorSchemeKey>()));
}

// The columns of the row, within the frame, that show the colour.
std::vector<int> columnsShowing(const ui::Bitmap& shot, const ui::Rect& frame,
                                const ui::Pixel& colour) {
  std::vector<int> columns;
  const int row = static_cast<int>(frame.midY());
  for (int x = static_cast<int>(frame.x); x < static_cast<int>(std::ceil(frame.maxX())); ++x) {
    if (x >= 0 && x < shot.pixelWidth() && kit::testing::pixelNear(shot.pixel(x, row), colour, 24))
      columns.push_back(x);
  }
  return columns;
}

// The kit's search field (its placeholder drawn beside a field without one)
// and a field with a placeholder of its own, empty, reached with Tab alone:
// the caret shows at the field's leading edge.
struct EmptyFieldRow {
  std::string name;
  bool search;
};

void PrintTo(const EmptyFieldRow& row, std::ostream* os) {
  *os << row.name;
}

class EmptyKitTextField : public KitTextFieldsThroughX,
                          public ::testing::WithParamInterface<EmptyFieldRow> {};

TEST_P(EmptyKitTextField, ReachedWithTabShowsItsCaret) {
  const bool search = GetParam().search;
  hosted = std::make_shared<ui::controllers::HostingController>(
      search ? ui::View(CountrySearch{&text}) : ui::View(NameInput{&text}));
  marked = search ? "search" : "name";
  ASSERT_NO_FATAL_FAILURE(open(hosted, "kit-empty-" + GetParam().name, 390, 700));
  ASSERT_TRUE(focusThroughX());
  ui::Node* node = field();
  ASSERT_NE(node, nullptr);
  // The window gives its first control the focus as it shows, whatever
  // that control is: Tab from there to the field, the long way round when
  // the field has it already.
  std::vector<ui::WindowElement> focusable;
  for (auto& element : ui::windowElements(*window))
    if (element.takesFocus()) focusable.push_back(std::move(element));
  const auto count = static_cast<std::ptrdiff_t>(focusable.size());
  ui::settleKeyboardFocus(*window);
  const auto focused = ui::keyboardFocusIndex(*window, focusable);
  const auto from = focused ? static_cast<std::ptrdiff_t>(*focused) : count;
  const auto to = std::find_if(focusable.begin(), focusable.end(),
                               [&](const auto& element) {
                                 return element.node && element.node->node == node;
                               }) -
                  focusable.begin();
  ASSERT_LT(to, count);
  const auto steps = from == count ? to + 1 : ((to - from - 1 + count) % count) + 1;
  keysThroughX(std::vector<std::string>(static_cast<std::size_t>(steps), "Tab"));
  ASSERT_TRUE(
      waitFor([&] { return hosted->tree()->keyboardFocus() == field() && desktop->isIdle(); }));
  EXPECT_TRUE(text.empty());
  const ui::Rect frame = frameInWindow(*hosted, *field());
  const auto columns = columnsShowing(screenshot(), frame, accentPixel(*field()));
  ASSERT_FALSE(columns.empty()) << "no caret on screen";
  EXPECT_LE(columns.back() - columns.front(), 2) << "more than the caret";
  EXPECT_LE(columns.front(), static_cast<int>(frame.x) + 1);
}

INSTANTIATE_TEST_SUITE_P(Fields, EmptyKitTextField,
                         ::testing::Values(EmptyFieldRow{"KitSearch", true},
                                           EmptyFieldRow{"WithAPlaceholder", false}),
                         kit::testing::RowName());

// Where the caret stands in the window, in points (its position; the bar
// is 2 points wide around it, kept inside the field at its leading edge).
double caretInWindow(ui::controllers::HostingController& hosted, ui::Node& field) {
  const ui::Node* line = ui::TextFieldImpl::line(field);
  if (!line) return -1;
  return hosted.view()->convert(line->frame(), nullptr).x +
         ui::TextFieldImpl::advanceTo(field, ui::TextFieldImpl::caret(field));
}

// Eighty characters in the search field, then Home, End and the arrows: each
// time the caret shows inside the field, and the text never shows under the
// clear button.
TEST_F(KitTextFieldsThroughX, ALongSearchScrollsToKeepTheCaretInsideTheField) {
  ASSERT_NO_FATAL_FAILURE(openAndFocus(CountrySearch{&text}, "kit-search-long", "search"));
  const auto clearButton = [&] {
    const ui::Node* button = ui::Inspector(hosted->tree()).findFirst("Button");
    EXPECT_NE(button, nullptr);
    return button ? frameInWindow(*hosted, *button) : ui::Rect{};
  };
  // The clear button as it shows beside a short text.
  ASSERT_TRUE(typeThroughX("abc"));
  ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
  const auto shortShot = screenshot();
  const ui::Rect button = clearButton();
  ASSERT_GT(button.width, 0);

  std::string typed = "abc";
  while (typed.size() < 80) typed += static_cast<char>('a' + typed.size() % 26);
  ASSERT_TRUE(typeThroughX(typed.substr(3), 30));
  ASSERT_EQ(text, typed);

  const ui::Pixel accent = accentPixel(*field());
  const auto expectTheCaretInside = [&](const std::string& after) {
    SCOPED_TRACE(after);
    ASSERT_TRUE(waitFor([&] { return desktop->isIdle(); }));
    ui::Node* node = field();
    ASSERT_NE(node, nullptr);
    const ui::Rect frame = frameInWindow(*hosted, *node);
    const double caret = caretInWindow(*hosted, *node);
    // At the leading edge the bar is kept inside the field.
    EXPECT_GE(caret, frame.x);
    EXPECT_LE(caret + 1, frame.maxX());
    EXPECT_LE(frame.maxX(), button.x) << "the field reaches under the clear button";
    // On screen: the caret's columns in the accent colour, in the field.
    const auto shot = screenshot();
    std::vector<int> columns;
    const int row = static_cast<int>(frame.midY());
    for (int x = 0; x < shot.pixelWidth(); ++x) {
      if (kit::testing::pixelNear(shot.pixel(x, row), accent, 24)) columns.push_back(x);
    }
    ASSERT_FALSE(columns.empty()) << "no caret on screen";
    EXPECT_GE(columns.front(), static_cast<int>(frame.x));
    EXPECT_LT(columns.back(), static_cast<int>(std::ceil(frame.maxX())));
    // Under and around the clear button, only the button, as beside "abc".
    int differing = 0;
    for (int y = static_cast<int>(button.y); y < static_cast<int>(button.maxY()); ++y) {
      for (int x = static_cast<int>(frame.maxX()) + 1; x < static_cast<int>(button.maxX()); ++x) {
        differing += !kit::testing::pixelNear(shot.pixel(x, y), shortShot.pixel(x, y), 2);
      }
    }
    EXPECT_EQ(differing, 0) << "the text shows beside the field";
  };
  expectTheCaretInside("typing");

  const auto edit = [&](const std::vector<std::string>& keys) {
    const std::size_t before = textEvents().size();
    keysThroughX(keys, 30);
    return waitFor([&] { return textEvents().size() >= before + keys.size(); });
  };
  const std::vector<std::string> left(40, "Left");
  const std::vector<std::string> right(30, "Right");
  for (const auto& [name, keys] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"Home", {"Home"}},
           {"Right", right},
           {"End", {"End"}},
           {"Left", left},
           {"Right again", right},
       }) {
    ASSERT_TRUE(edit(keys)) << name;
    ASSERT_NO_FATAL_FAILURE(expectTheCaretInside(name));
  }
  EXPECT_EQ(text, typed);
  expectTheSameFocusedField();
}

}  // namespace
}  // namespace platform::window::testing
