// The PIN display: cells, masking, the cursor cell and the border by the code
// entered; lengths below one; a code longer than its length; the reveal
// button; the accessibility element; and the cursor's blink on the tree's
// clock.

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Core/ui/components/pin_input.h"
#include "Core/ui/theme/theme_environment.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/image.h"
#include "platform/ui/inspector.h"
#include "platform/ui/shape.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using namespace std::chrono_literals;
using portica::ColorTokens;
using ui::testing::TestTree;

// What a cell shows in place of an entered character until the code is revealed.
const std::string kPinBullet = "\u2022";

// Hosts the PIN display in a test tree and reads it back from the nodes: cells from the Text
// nodes, the border from the rounded rectangle, the accessibility element through the inspector.
// Tests change it through show() and reveal() and move time with the tree's clock.
struct PinTree {
  TestTree tree;
  // Built from the tree above, so it has to be declared after it.
  ui::Inspector inspector{tree.tree};

  explicit PinTree(PINInput::ViewState state) : tree(PINInput(std::move(state))) {}

  // Takes every Text node for a cell, in tree order. Any other Text added to the display would be
  // counted as a cell too.
  std::vector<ui::Node*> cells() const { return ui::testing::findAll(tree.root(), "Text"); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const ui::Node* cell : cells()) out.push_back(ui::textContent(*cell));
    return out;
  }
  // Reads the foreground colour each cell finds in its environment, so every cell must have one
  // set.
  std::vector<platform::Color> colors() const {
    std::vector<platform::Color> out;
    for (const ui::Node* cell : cells())
      out.push_back(*cell->environment().get<ui::ForegroundColorKey>());
    return out;
  }
  platform::Color border() const {
    const auto* shape = dynamic_cast<const ui::ShapeViewImpl*>(
        &ui::testing::findFirst(tree.root(), "RoundedRectangle")->impl());
    return *shape->color();
  }
  // Puts new input into the same tree instead of building another one. The display's own state,
  // such as being revealed, lives on in the tree, and a new PinTree would start it afresh.
  void show(PINInput::ViewState state) {
    tree.tree->setRoot(PINInput(std::move(state)));
    tree.tree->update();
  }
  // A tap toggles, so a second call hides the code again.
  void reveal() { ASSERT_TRUE(inspector.tap(*ui::testing::findFirst(tree.root(), "Button"))); }
};

// Looks the colour up in the default theme, which is what a tree without a theme of its own shows.
platform::Color pinTokenColor(ColorTokens token) {
  return TokensThemeKey::defaultValue().color(token);
}

struct PinCellRow {
  std::string name;
  std::string pin;
  long long length;
  bool revealed;
  std::vector<std::string> texts;
  // 'b' base, 's' subtle, 'c' clear (the cursor in its hidden phase is not
  // shown here: every row starts visible).
  std::string colors;
  // Depends on whether anything was entered, not on the cells: the row with length -1 has a code
  // and no cells, and its border is active.
  bool activeBorder;
};

class PinCellTest : public ::testing::TestWithParam<PinCellRow> {};

// The display always starts masked, so rows that want the characters tap the button first. The
// expected accessibility value is built from the same texts as the cells.
TEST_P(PinCellTest, ShowsOneCellPerExpectedCharacter) {
  const PinCellRow& row = GetParam();
  PinTree pin({row.pin, row.length});
  if (row.revealed) pin.reveal();
  EXPECT_EQ(pin.texts(), row.texts);
  std::vector<platform::Color> expected;
  // Any letter but 'b' stands for the subtle colour. A visible cursor has that colour as well, so
  // in "bbss" the third cell is the cursor and the fourth a plain placeholder.
  for (char c : row.colors)
    expected.push_back(
        pinTokenColor(c == 'b' ? ColorTokens::contentColorBase : ColorTokens::contentColorSubtle));
  EXPECT_EQ(pin.colors(), expected);
  EXPECT_EQ(pin.border(), pinTokenColor(row.activeBorder ? ColorTokens::borderColorInputActive
                                                         : ColorTokens::contentColorSubtle));
  // Box of 64 points across the offered width; the reveal button stays.
  const ui::Node* box = ui::testing::findFirst(pin.tree.root(), "RoundedRectangle");
  EXPECT_EQ(box->frame().height, 64);
  EXPECT_EQ(box->frame().width, 390);
  EXPECT_NE(ui::testing::findFirst(pin.tree.root(), "Button"), nullptr);

  const auto element = pin.inspector.element("pin-input");
  ASSERT_TRUE(element);
  std::string value;
  // Joins the cells with single spaces. For "12" masked in four cells the value is two bullets and
  // two dashes, so the digits are not read out until they are revealed.
  for (const std::string& text : row.texts) value += (value.empty() ? "" : " ") + text;
  EXPECT_EQ(element->value, value);
  EXPECT_EQ(element->label, "PIN");
  // The cells, the box and the button together make one stop for a screen reader.
  EXPECT_EQ(pin.inspector.readingOrder().size(), 1u);
}

// Codes longer than the display lose their end: "123456" in four cells shows 1 to 4. The row of
// user-perceived characters holds seven code points, two for the accented letter and five for the
// family, yet fills two cells and leaves the third as a placeholder.
INSTANTIATE_TEST_SUITE_P(
    Codes, PinCellTest,
    ::testing::Values(
        PinCellRow{"empty of six", "", 6, false, {"-", "-", "-", "-", "-", "-"}, "ssssss", false},
        PinCellRow{
            "two of four masked", "12", 4, false, {kPinBullet, kPinBullet, "-", "-"}, "bbss", true},
        PinCellRow{"two of four revealed", "12", 4, true, {"1", "2", "-", "-"}, "bbss", true},
        PinCellRow{"complete",
                   "1234",
                   4,
                   false,
                   {kPinBullet, kPinBullet, kPinBullet, kPinBullet},
                   "bbbb",
                   true},
        PinCellRow{"longer than its length", "123456", 4, true, {"1", "2", "3", "4"}, "bbbb", true},
        PinCellRow{"not digits, as given", "a b", 4, true, {"a", " ", "b", "-"}, "bbbs", true},
        // An accented letter and a family emoji are one character each.
        PinCellRow{"user-perceived characters",
                   "e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467",
                   3,
                   true,
                   {"e\u0301", "\U0001F468\u200D\U0001F469\u200D\U0001F467", "-"},
                   "bbs",
                   true},
        PinCellRow{"length zero", "", 0, false, {}, "", false},
        PinCellRow{"negative length is zero", "12", -1, false, {}, "", true}),
    kit::testing::RowName());

// The state clamps the length when it is made, while the code is kept as given.
TEST(PINInput, ANegativeLengthIsTakenAsZero) {
  EXPECT_EQ(PINInput::ViewState("1", -1).pinLength(), 0);
  EXPECT_EQ(PINInput::ViewState("1", 0).pinLength(), 0);
  EXPECT_EQ(PINInput::ViewState("1", 4).pinLength(), 4);
  EXPECT_EQ(PINInput::ViewState("1", 4).pin(), "1");
}

struct PinLengthRow {
  std::string name;
  long long asked;
  long long cells;
  // What the log says of it; empty: nothing.
  std::string warning;
};

// gtest calls this to print a row in its messages; without it the struct would come out as raw
// bytes.
void PrintTo(const PinLengthRow& row, std::ostream* os) {
  *os << row.name;
}

class PinLengthTest : public ::testing::TestWithParam<PinLengthRow> {};

// A length past what a PIN can be, or below zero, is clamped with a warning,
// and the display is built without failing.
TEST_P(PinLengthTest, IsClampedIntoWhatAPINCanBe) {
  const PinLengthRow& row = GetParam();
  ::testing::internal::CaptureStderr();
  // The warning is logged while the state is being made, so only this line stands between the
  // start and the end of the capture.
  PINInput::ViewState state("12", row.asked);
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(state.pinLength(), row.cells);
  if (row.warning.empty()) {
    EXPECT_EQ(logged, "");
  } else {
    EXPECT_NE(logged.find(row.warning), std::string::npos) << logged;
  }
  // An optional lets the tree be built inside the assertion and still be there for the checks
  // after it.
  std::optional<PinTree> pin;
  ASSERT_NO_THROW(pin.emplace(state));
  EXPECT_EQ(pin->cells().size(), static_cast<std::size_t>(row.cells));
  std::string value;
  // The code is "12", so the first two cells are bullets and the rest dashes. Six cells give two
  // bullets and four dashes; zero cells give an empty value.
  for (long long i = 0; i < row.cells; ++i) value += (i ? " " : "") + (i < 2 ? kPinBullet : "-");
  EXPECT_EQ(pin->inspector.element("pin-input")->value, value);
}

// The largest length is 12, and both sides of that limit are tried. The huge values also catch a
// length cut to 32 bits before it is clamped: two to the fortieth would then become 0 instead of
// 12.
INSTANTIATE_TEST_SUITE_P(
    Lengths, PinLengthTest,
    ::testing::Values(
        PinLengthRow{"six", 6, 6, ""},
        PinLengthRow{"the most", PINInput::kMaximumPINLength, PINInput::kMaximumPINLength, ""},
        PinLengthRow{"one past the most", PINInput::kMaximumPINLength + 1,
                     PINInput::kMaximumPINLength, "A PIN input of 13 cells shows 12."},
        PinLengthRow{"two to the fortieth", 1LL << 40, PINInput::kMaximumPINLength,
                     "A PIN input of 1099511627776 cells shows 12."},
        PinLengthRow{"the largest integer", std::numeric_limits<long long>::max(),
                     PINInput::kMaximumPINLength, "cells shows 12."},
        PinLengthRow{"minus one", -1, 0, "A PIN input of -1 cells shows 0."},
        PinLengthRow{"the smallest integer", std::numeric_limits<long long>::min(), 0,
                     "cells shows 0."}),
    kit::testing::RowName());

// With one character of three entered, the cursor is the cell at index 1.
TEST(PINInput, TheCursorBlinksEverySixTenthsWhileTheCodeIsIncomplete) {
  PinTree pin({"1", 3});
  const platform::Color subtle = pinTokenColor(ColorTokens::contentColorSubtle);
  // Reads the colours again at each call, so it follows the clock.
  auto cursor = [&] { return pin.colors()[1]; };
  EXPECT_EQ(cursor(), subtle);
  // 599 ms and then one more pin the change to exactly 600 ms. The clock only moves when told to,
  // so nothing waits in real time.
  pin.tree.advance(599ms);
  EXPECT_EQ(cursor(), subtle);
  pin.tree.advance(1ms);
  EXPECT_EQ(cursor(), platform::Color::clear);
  // The steady placeholder after the cursor never blinks.
  EXPECT_EQ(pin.colors()[2], subtle);
  pin.tree.advance(600ms);
  EXPECT_EQ(cursor(), subtle);
  // Leaves the cursor hidden on purpose; otherwise the entry below could not be seen to bring it
  // back.
  pin.tree.advance(600ms);
  EXPECT_EQ(cursor(), platform::Color::clear);

  // An entry shows the cursor at once, whatever its phase, on the next cell.
  pin.show({"12", 3});
  EXPECT_EQ(pin.colors()[2], subtle);
  // An entry also starts the blink over. The cursor was hidden before it, so a phase that simply
  // ran on would show it at this tick instead of hiding it.
  pin.tree.advance(600ms);
  EXPECT_EQ(pin.colors()[2], platform::Color::clear);
  // A deletion too.
  pin.show({"1", 3});
  EXPECT_EQ(pin.colors()[1], subtle);
}

TEST(PINInput, ACompleteOrLongerCodeHasNoCursorAndTicksChangeNothing) {
  for (const std::string code : {"1234", "123456"}) {
    PinTree pin({code, 4});
    const auto before = pin.colors();
    // Five ticks pass through both phases of a blink more than once, so a cursor hidden in either
    // would change the colours.
    for (int tick = 0; tick < 5; ++tick) {
      pin.tree.advance(600ms);
      EXPECT_EQ(pin.colors(), before) << code;
    }
  }
}

// The name of the first image in the tree, the reveal button's icon, or an empty string if there
// is none.
std::string pinRevealImage(const PinTree& pin) {
  const ui::Node* image = ui::testing::findFirst(pin.tree.root(), "Image");
  return image ? dynamic_cast<const ui::ImageViewImpl&>(image->impl()).image().name() : "";
}

// The icon names what a tap will do: "show" while the code is masked, "hide" once it is revealed.
// A character entered while revealed appears in the clear, and the next tap masks all of them.
TEST(PINInput, RevealingSurvivesNewStatesAndTogglesBack) {
  PinTree pin({"12", 4});
  EXPECT_EQ(pinRevealImage(pin), "show");
  pin.reveal();
  EXPECT_EQ(pinRevealImage(pin), "hide");
  EXPECT_EQ(pin.texts(), (std::vector<std::string>{"1", "2", "-", "-"}));
  pin.show({"123", 4});
  EXPECT_EQ(pin.texts(), (std::vector<std::string>{"1", "2", "3", "-"}));
  pin.reveal();
  EXPECT_EQ(pin.texts(), (std::vector<std::string>{kPinBullet, kPinBullet, kPinBullet, "-"}));
  EXPECT_EQ(pinRevealImage(pin), "show");
  // The button itself is not announced: the one element reads the cells.
  EXPECT_EQ(pin.inspector.readingOrder().size(), 1u);
}

TEST(PINInput, TheLabelIsLookedUpInTheHostsStrings) {
  ui::ViewTree::Options options;
  options.measurer = ui::testing::stepMeasurer();
  options.clock = std::make_shared<ui::VirtualClock>();
  // Returns both the table and the key, so the label below proves which string was asked for and
  // where.
  options.environment.set<ui::LocalizerKey>(
      [](const std::string& key, const std::string& table) { return "[" + table + "] " + key; });
  auto tree = ui::ViewTree::make(PINInput({"", 4}), std::move(options));
  ui::Inspector inspector(tree);
  EXPECT_EQ(inspector.element("pin-input")->label, "[Localizable] PIN");
}

}  // namespace
}  // namespace core
