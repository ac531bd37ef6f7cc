// Editing one line of text by text events: the text, caret and selection
// each event leaves, by user-perceived character where a person sees one.

#include "platform/ui/input/text_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

// Runs short sequences of text events through applyTextInput and compares the text, caret and
// anchor they leave. A row gives the state before, the events in order and the state expected
// after; the parameterized test feeds each event the state the previous one returned. State
// literals list text, caret, anchor in that order, and the offsets count bytes of UTF-8, not
// characters. A last test checks selectedText on hand-made states.
struct EditCase {
  std::string name;
  TextEditingState before;
  std::vector<TextInputEvent> events;
  TextEditingState after;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is shown by its name and
// not by a dump of its fields.
void PrintTo(const EditCase& row, std::ostream* os) {
  *os << row.name;
}

// With `extends` true the caret moves while the anchor stays, which is how a selection grows or
// shrinks; otherwise both end at the same offset.
TextInputEvent key(TextInputKind kind, bool extends = false) {
  return {kind, {}, extends};
}

TextInputEvent typed(std::string text) {
  return {TextInputKind::insert, std::move(text)};
}

class TextEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(TextEditing, LeavesTheTextCaretAndSelection) {
  const auto& row = GetParam();
  TextEditingState state = row.before;
  // The result replaces the state, so the order of events matters, and only the state after the
  // last one is compared.
  for (const auto& event : row.events) state = applyTextInput(state, event);
  EXPECT_EQ(state.text, row.after.text);
  EXPECT_EQ(state.caret, row.after.caret);
  EXPECT_EQ(state.anchor, row.after.anchor);
}

using enum TextInputKind;

// "e" and a combining acute: one character of three bytes.
const std::string eAcute = "e\xCC\x81";
// A family: four people joined by zero-width joiners, one character.
const std::string family =
    "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7\xE2\x80\x8D\xF0\x9F"
    "\x91\xA6";

// In the stepping row, `family` is 25 bytes and `eAcute` 3, so the caret starts at 29. Two steps
// back take it to 26 and then 1; the first bar leaves it at 2, one step forward at 27, the second
// bar at 28, which is 3 + 25. In the last row offset 1 falls between the two bytes of one
// character, so the insertion goes to offset 0 and the caret ends at 1, after the "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, TextEditing,
    ::testing::Values(
        EditCase{"TypingGoesAtTheCaret", {"abd", 2, 2}, {typed("c")}, {"abcd", 3, 3}},
        EditCase{"TypingReplacesTheSelection", {"abcd", 1, 3}, {typed("X")}, {"aXd", 2, 2}},
        EditCase{
            "BackSpaceRemovesTheSelection", {"abcd", 3, 1}, {key(deleteBackward)}, {"ad", 1, 1}},
        EditCase{
            "BackSpaceAtTheStartDoesNothing", {"ab", 0, 0}, {key(deleteBackward)}, {"ab", 0, 0}},
        EditCase{
            "DeleteRemovesTheCharacterAfter", {"abc", 1, 1}, {key(deleteForward)}, {"ac", 1, 1}},
        EditCase{"DeleteAtTheEndDoesNothing", {"ab", 2, 2}, {key(deleteForward)}, {"ab", 2, 2}},
        EditCase{"DeleteRemovesAWholeCharacter",
                 {"a" + eAcute + "b", 1, 1},
                 {key(deleteForward)},
                 {"ab", 1, 1}},
        EditCase{"LeftAndRightStepOverWholeCharacters",
                 {"a" + family + eAcute, 1 + family.size() + eAcute.size(),
                  1 + family.size() + eAcute.size()},
                 {key(moveBackward), key(moveBackward), typed("|"), key(moveForward), typed("|")},
                 {"a|" + family + "|" + eAcute, 3 + family.size(), 3 + family.size()}},
        EditCase{"LeftStopsAtTheStartAndRightAtTheEnd",
                 {"ab", 0, 0},
                 {key(moveBackward), key(moveForward), key(moveForward), key(moveForward)},
                 {"ab", 2, 2}},
        EditCase{"HomeAndEnd",
                 {"bcd", 1, 1},
                 {key(moveToStart), typed("a"), key(moveToEnd), typed("e")},
                 {"abcde", 5, 5}},
        EditCase{"ShiftSelectsFromWhereTheCaretWas",
                 {"abcd", 2, 2},
                 {key(moveBackward, true), key(moveBackward, true)},
                 {"abcd", 0, 2}},
        EditCase{"ShiftTheOtherWayShrinksTheSelection",
                 {"abcd", 2, 2},
                 {key(moveToEnd, true), key(moveBackward, true)},
                 {"abcd", 3, 2}},
        EditCase{"LeftCollapsesASelectionToItsStart",
                 {"abcd", 3, 1},
                 {key(moveBackward)},
                 {"abcd", 1, 1}},
        EditCase{
            "RightCollapsesASelectionToItsEnd", {"abcd", 1, 3}, {key(moveForward)}, {"abcd", 3, 3}},
        EditCase{"SelectAllSelectsTheWholeText", {"abc", 1, 1}, {key(selectAll)}, {"abc", 3, 0}},
        EditCase{"AnOffsetInsideACharacterCountsFromItsStart",
                 {"\xC3\xA9", 1, 1},
                 {typed("x")},
                 {"x\xC3\xA9", 1, 1}}),
    kit::testing::RowName());

TEST(TextEditingState, TheSelectedTextLiesBetweenAnchorAndCaretEitherWay) {
  // The extra parentheses are needed: without them the macro would split its arguments at the
  // commas inside the braces. Caret 1 with anchor 3 and caret 3 with anchor 1 both cover bytes 1
  // up to but not including 3.
  EXPECT_EQ((TextEditingState{"abcd", 1, 3}.selectedText()), "bc");
  EXPECT_EQ((TextEditingState{"abcd", 3, 1}.selectedText()), "bc");
  EXPECT_EQ((TextEditingState{"abcd", 2, 2}.selectedText()), "");
}

}  // namespace
}  // namespace platform::ui
