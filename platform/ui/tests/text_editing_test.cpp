// Editing one line of text by text events: the text, caret and selection
// each event leaves, by user-perceived character where a person sees one.

#include "platform/ui/text/text_editing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

// States are written as text, caret, anchor, with both offsets in bytes. The caret may lie before
// the anchor: {"abcd", 1, 3} and {"abcd", 3, 1} select the same "bc" but move differently under
// shift.
struct EditCase {
  std::string name;
  TextEditingState before;
  std::vector<TextInputEvent> events;
  TextEditingState after;
};

void PrintTo(const EditCase& row, std::ostream* os) {
  *os << row.name;
}

// An event that carries no text; extends stands for a held shift, which moves the caret and leaves
// the anchor.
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
  // Each event works on the state the one before it left, so a row can check a whole sequence by
  // its final state alone.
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

// Expected offsets count bytes. In the row that steps over whole characters, the family takes 25
// bytes and the accented e 3, so the caret starts at 29. Two steps left bring it to 26 and 1, the
// first bar moves it to 2, one step right to 27 and the second bar to 28, which is 3 + 25. In the
// broken byte row each replacement character takes 3 bytes: 1 + 3 + 1 + 3 + 3 = 11, as the cut-off
// sequence at the end becomes two of them.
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
                 {"x\xC3\xA9", 1, 1}},
        EditCase{"ABrokenByteGoesInAsAReplacementCharacter",
                 {"", 0, 0},
                 {typed("a\xFF"
                        "b\xE2\x82")},
                 {"a\uFFFD"
                  "b\uFFFD\uFFFD",
                  11, 11}},
        EditCase{"ControlCharactersDoNotGoIn",
                 {"", 0, 0},
                 {typed(std::string("a\0b\tc\x1B\x7F"
                                    "d\r\n",
                                    10))},
                 {"abcd", 4, 4}},
        EditCase{"TypingOnlyAControlCharacterLeavesTheSelection",
                 {"abcd", 1, 3},
                 {typed(std::string(1, '\0')), typed("\x08")},
                 {"abcd", 1, 3}}),
    kit::testing::RowName());

// The length cap, in characters (code points): a paste inserts what fits.
struct CapCase {
  // The paste is typed as a single event into before; text is the whole content expected
  // afterwards.
  std::string name;
  TextEditingState before;
  std::string pasted;
  std::string text;
};

void PrintTo(const CapCase& row, std::ostream* os) {
  *os << row.name;
}

// Apart from the editing cases because its texts are too long to print when a comparison fails.
class TextLengthCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(TextLengthCap, InsertsWhatFits) {
  const auto& row = GetParam();
  // A single event, so the cap has to cut inside one insertion rather than refuse it whole.
  const TextEditingState state = applyTextInput(row.before, typed(row.pasted));
  // Compared whole but not printed: the texts run to thousands of characters.
  EXPECT_EQ(state.text.size(), row.text.size());
  // EXPECT_TRUE keeps both strings out of the failure message, which EXPECT_EQ would print in
  // full.
  EXPECT_TRUE(state.text == row.text);
  // The caret follows what went in.
  EXPECT_EQ(state.caret, row.text.size() - (row.before.text.size() - row.before.selectionEnd()));
  EXPECT_FALSE(state.hasSelection());
}

const std::size_t kCap = kMaximumTextLength;
// The count is of characters, not bytes: with a two-byte character the result is twice as many
// bytes long.
std::string repeated(std::size_t count, const std::string& character) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += character;
  return text;
}

// Room is the cap less what remains once the selection is gone. With "ab" in place, kCap - 2
// characters fit; with the whole text selected, all kCap do. Control characters are dropped before
// counting, so three zero bytes and "abc" pasted into room for two insert "ab". A text already
// over the cap is not cut down: it keeps its kCap + 3 characters and takes nothing more.
INSTANTIATE_TEST_SUITE_P(Cases, TextLengthCap,
                         ::testing::Values(CapCase{"AHugePasteFillsUpToTheCapAtTheCaret",
                                                   {"ab", 1, 1},
                                                   repeated(2 * kCap, "x"),
                                                   "a" + repeated(kCap - 2, "x") + "b"},
                                           CapCase{"CharactersCountNotBytes",
                                                   {"", 0, 0},
                                                   repeated(kCap + 1, "\xC3\xA9"),
                                                   repeated(kCap, "\xC3\xA9")},
                                           CapCase{"AFullTextTakesNoMore",
                                                   {repeated(kCap, "x"), kCap, kCap},
                                                   "y",
                                                   repeated(kCap, "x")},
                                           CapCase{"TheSelectionMakesRoom",
                                                   {repeated(kCap, "x"), 0, kCap},
                                                   repeated(kCap + 5, "y"),
                                                   repeated(kCap, "y")},
                                           CapCase{"DroppedControlsTakeNoRoom",
                                                   {repeated(kCap - 2, "x"), kCap - 2, kCap - 2},
                                                   std::string(3, '\0') + "abc",
                                                   repeated(kCap - 2, "x") + "ab"},
                                           CapCase{"ALongerTextFromTheOwnerTakesNoMore",
                                                   {repeated(kCap + 3, "x"), 0, 0},
                                                   "y",
                                                   repeated(kCap + 3, "x")}),
                         kit::testing::RowName());

// The first paste stops at kCap characters. Deleting one leaves room for exactly one, so of "yz"
// only the y goes in.
TEST(TextLengthCap, AFullTextTakesTypingAgainOnceShortened) {
  TextEditingState state = applyTextInput({}, typed(repeated(2 * kCap, "x")));
  state = applyTextInput(state, key(deleteBackward));
  state = applyTextInput(state, typed("yz"));
  EXPECT_TRUE(state.text == repeated(kCap - 1, "x") + "y");
}

TEST(InsertableText, CutsAfterWholeCharacters) {
  // The limit counts code points: a, the accented e and the emoji make three characters in seven
  // bytes, and the b is left out.
  EXPECT_EQ(insertableText("a\xC3\xA9\U0001F600b", 3), "a\xC3\xA9\U0001F600");
  // The control characters use up none of the limit of 1. The literal is split so that the a and b
  // are not read as further digits of the hex escape.
  EXPECT_EQ(insertableText("\x01\x02"
                           "ab",
                           1),
            "a");
  // With no room the result is empty, not an error.
  EXPECT_EQ(insertableText("ab", 0), "");
}

TEST(TextEditingState, TheSelectedTextLiesBetweenAnchorAndCaretEitherWay) {
  // Caret 1 with anchor 3 and caret 3 with anchor 1 both span bytes 1 up to 3, the end not
  // included, while equal offsets select nothing.
  EXPECT_EQ((TextEditingState{"abcd", 1, 3}.selectedText()), "bc");
  EXPECT_EQ((TextEditingState{"abcd", 3, 1}.selectedText()), "bc");
  EXPECT_EQ((TextEditingState{"abcd", 2, 2}.selectedText()), "");
}

}  // namespace
}  // namespace platform::ui
