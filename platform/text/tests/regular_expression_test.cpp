/*
 * Drives the expression class through three tables, for the first match, all matches and
 * replacement, plus single tests for refused patterns, group counts and very long text. A table
 * row compiles its pattern, runs one operation and compares the whole result. An absent group and
 * an empty one are kept apart throughout, and positions are counted in UTF-8 bytes. Rows with
 * invalid UTF-8 expect no match, or the input back when replacing.
 */
#include "platform/text/regular_expression.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/row_name.h"

namespace platform {
namespace {

using namespace std::string_literals;
using Groups = std::vector<std::optional<std::string>>;

struct FirstMatchCase {
  std::string name;
  std::string pattern;
  std::string text;
  // None means that nothing matched; inside the groups, none marks a group that took no part,
  // while "" marks one that matched nothing.
  std::optional<Groups> expected;
};

class RegularExpressionFirstMatchTest : public ::testing::TestWithParam<FirstMatchCase> {};

TEST_P(RegularExpressionFirstMatchTest, GivesTheGroupsOfTheLeftmostMatch) {
  const auto expression = RegularExpression::make(GetParam().pattern);
  // Stops the test here when the pattern fails to compile, since reading through an empty optional
  // is undefined.
  ASSERT_TRUE(expression.has_value());
  EXPECT_EQ(expression->firstMatch(GetParam().text), GetParam().expected);
}

// In "emptyGroupTookPart" the group (a*) matches zero characters before "b" and gives "", whereas
// (a)? in the row above is skipped and gives none. The NUL row needs the `s` suffix: without it
// the string would end at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegularExpressionFirstMatchTest,
    ::testing::Values(
        FirstMatchCase{"leftmostOfSeveral", "([a-z])([0-9])", "A b1 c2", Groups{"b1", "b", "1"}},
        FirstMatchCase{"groupThatTookNoPart", "(a)?b", "b", Groups{"b", std::nullopt}},
        FirstMatchCase{"emptyGroupTookPart", "(a*)b", "b", Groups{"b", ""}},
        FirstMatchCase{"noMatch", "x", "abc", std::nullopt},
        FirstMatchCase{"dotStopsAtLineBreak", "a(.*)", "abc\ndef", Groups{"abc", "bc"}},
        FirstMatchCase{"greedyToTheLastQuote", R"re("(.*)")re", R"(say "a" and "b")",
                       Groups{R"("a" and "b")", R"(a" and "b)"}},
        FirstMatchCase{"nonAsciiCharacters", "(é+)", "caféé!", Groups{"éé", "éé"}},
        FirstMatchCase{"nulInsideText", "b(.)", "a\0b\0c"s, Groups{"b\0"s, "\0"s}},
        FirstMatchCase{"invalidUtf8NeverMatches", "a", "a\xFF", std::nullopt},
        FirstMatchCase{"emptyText", "^$", "", Groups{""}}),
    kit::testing::RowName());

TEST(RegularExpressionTest, PatternsThatDoNotCompileGiveNone) {
  EXPECT_FALSE(RegularExpression::make("(").has_value());
  EXPECT_FALSE(RegularExpression::make("a[").has_value());
  // The suffix keeps the NUL and the "b" after it; as a plain literal this would be the valid
  // pattern "a".
  EXPECT_FALSE(RegularExpression::make("a\0b"s).has_value());
}

TEST(RegularExpressionTest, CountsCaptureGroups) {
  EXPECT_EQ(RegularExpression::make("abc")->captureGroupCount(), 0);
  // (?:b) groups without capturing, so the count is (a), (c(d)) and (d).
  EXPECT_EQ(RegularExpression::make("(a)(?:b)(c(d))")->captureGroupCount(), 3);
}

// A recursive matcher uses one stack frame per character of ".*".
TEST(RegularExpressionTest, LongTextDoesNotExhaustTheStack) {
  // Even at 16 bytes a frame, four million frames would take 64 MB, more than the usual 8 MB stack
  // of a Linux main thread.
  const std::string text = "x(" + std::string(4'000'000, 'a') + "\"";
  const auto expression = RegularExpression::make(R"re(([a-z]*)\((.*)")re");
  // The greedy ".*" first runs over the closing quote to the end of the text and then gives one
  // character back, so group 2 ends with the last "a".
  const auto groups = expression->firstMatch(text);
  ASSERT_TRUE(groups.has_value());
  EXPECT_EQ((*groups)[1], "x");
  EXPECT_EQ((*groups)[2]->size(), 4'000'000u);
}

// Every match as its groups' texts, and the whole match's byte range.
struct MatchesCase {
  std::string name;
  std::string pattern;
  std::string text;
  std::vector<Groups> expected;
  // Start and end of the whole match, the end exclusive. They tell apart matches with the same
  // text at different places, which the group texts alone cannot.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
};

class RegularExpressionMatchesTest : public ::testing::TestWithParam<MatchesCase> {};

TEST_P(RegularExpressionMatchesTest, GivesEveryMatchWithItsPlace) {
  const auto expression = RegularExpression::make(GetParam().pattern);
  ASSERT_TRUE(expression.has_value());
  const std::string& text = GetParam().text;
  std::vector<Groups> groups;
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (const auto& match : expression->matches(text)) {
    Groups texts;
    for (std::size_t number = 0; number < match.groups.size(); ++number) {
      // The group accessor returns an empty view both for an empty group and for one that took no
      // part, so the range itself has to be asked first.
      if (match.groups[number]) {
        // Built in place because a string_view converts to std::string only explicitly, which
        // push_back would not accept.
        texts.emplace_back(match.group(text, static_cast<int>(number)));
      } else {
        texts.emplace_back(std::nullopt);
      }
    }
    groups.push_back(texts);
    ranges.emplace_back(match.range().start, match.range().end);
  }
  EXPECT_EQ(groups, GetParam().expected);
  EXPECT_EQ(ranges, GetParam().ranges);
}

// Ranges count bytes: "<日本語>" is 1 + 3 * 3 + 1 = 11 bytes long, so the next label starts at 12
// after the space. In the line break row the five refused candidates take 4 + 4 + 6 + 6 + 5 = 25
// bytes, which is where "axb" begins. In the modifier row the first thumb and its skin tone are
// one character of 8 bytes, so the match inside it is passed over and the plain thumb is found at
// 9. An empty match at the end of the text counts as well, hence three for "ab".
INSTANTIATE_TEST_SUITE_P(
    Cases, RegularExpressionMatchesTest,
    ::testing::Values(
        MatchesCase{"everyMatchInOrder",
                    "([a-z])([0-9])",
                    "a1 b2c3",
                    {{"a1", "a", "1"}, {"b2", "b", "2"}, {"c3", "c", "3"}},
                    {{0, 2}, {3, 5}, {5, 7}}},
        MatchesCase{"noMatch", "x", "abc", {}, {}},
        MatchesCase{"groupThatTookNoPart",
                    "(a)?b",
                    "b ab",
                    {{"b", std::nullopt}, {"ab", "a"}},
                    {{0, 1}, {2, 4}}},
        MatchesCase{"offsetsInBytesAfterNonAscii", "b", "éb", {{"b"}}, {{2, 3}}},
        MatchesCase{"wordCharactersAreUnicode",
                    R"(<(\w+)>)",
                    "<日本語> <ünï>",
                    {{"<日本語>", "日本語"}, {"<ünï>", "ünï"}},
                    {{0, 11}, {12, 19}}},
        MatchesCase{"spacesAreUnicode",
                    R"(a\sb)",
                    "a\u2003b a\u00A0b",
                    {{"a\u2003b"}, {"a\u00A0b"}},
                    {{0, 5}, {6, 10}}},
        MatchesCase{"dotCrossesNoLineBreak",
                    "a.b",
                    "a\nb a\rb a\u2028b a\u2029b a\u0085b axb",
                    {{"axb"}},
                    {{25, 28}}},
        MatchesCase{"lazyLabelsStayApart",
                    "<(.*?)>",
                    "<a><b>",
                    {{"<a>", "a"}, {"<b>", "b"}},
                    {{0, 3}, {3, 6}}},
        MatchesCase{"emptyMatchesBetweenCharacters",
                    "x*",
                    "ab",
                    {{""}, {""}, {""}},
                    {{0, 0}, {1, 1}, {2, 2}}},
        MatchesCase{"neverEndsInsideACombiningSequence", "e", "e\u0301 e", {{"e"}}, {{4, 5}}},
        MatchesCase{"neverStartsInsideACombiningSequence",
                    "\u0301x",
                    "\u0301x e\u0301x",
                    {{"\u0301x"}},
                    {{0, 3}}},
        MatchesCase{"neverSplitsAnEmojiFromItsModifier", "👍", "👍🏽 👍", {{"👍"}}, {{9, 13}}},
        MatchesCase{"neverSplitsCarriageReturnLineFeed", "\n", "a\r\nb\n", {{"\n"}}, {{4, 5}}},
        MatchesCase{"emojiAroundTheMatch", "<(.*?)>", "😀<a😀>😀", {{"<a😀>", "a😀"}}, {{4, 11}}},
        MatchesCase{"invalidUtf8NeverMatches", "a", "a\xFF", {}, {}},
        MatchesCase{"emptyText", "^$", "", {{""}}, {{0, 0}}}),
    kit::testing::RowName());

// The template is what the replacement reads "$n" and backslashes in; the expected text is the
// whole result, including the parts between matches.
struct ReplaceCase {
  std::string name;
  std::string pattern;
  std::string text;
  std::string replacementTemplate;
  std::string expected;
};

class RegularExpressionReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(RegularExpressionReplaceTest, ReplacesEveryMatch) {
  const auto expression = RegularExpression::make(GetParam().pattern);
  ASSERT_TRUE(expression.has_value());
  EXPECT_EQ(expression->replacingMatches(GetParam().text, GetParam().replacementTemplate),
            GetParam().expected);
}

// The first row matches "gC" and "2C", and an underscore goes between the two groups of each. With
// a single group, "$12" cannot mean group 12, so it reads as group 1 and a literal "2": "b"
// becomes "b2". "$2" names no group there and adds nothing. For "x*" on "ab" there are empty
// matches at 0, 1 and 2, so a dash lands before, between and after the letters.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegularExpressionReplaceTest,
    ::testing::Values(ReplaceCase{"groupReferences", "([a-z0-9])([A-Z])", "issuingCountry2Code",
                                  "$1_$2", "issuing_Country2_Code"},
                      ReplaceCase{"noMatchUnchanged", "([a-z])([A-Z])", "URLVALUE", "$1_$2",
                                  "URLVALUE"},
                      ReplaceCase{"backslashEscapes", "(b)", "abc", R"(\$1[\\])", R"(a$1[\]c)"},
                      ReplaceCase{"dollarWithoutDigitIsLiteral", "b", "abc", "$x$", "a$x$c"},
                      ReplaceCase{"missingGroupLeftOut", "(b)", "abc", "<$2>", "a<>c"},
                      ReplaceCase{"twoDigitsOnlyWhenThatGroupExists", "(b)", "abc", "$12", "ab2c"},
                      ReplaceCase{"groupThatTookNoPartIsEmpty", "(x)?b", "abc", "[$1]", "a[]c"},
                      ReplaceCase{"emptyMatchesBetweenCharacters", "x*", "ab", "-", "-a-b-"},
                      ReplaceCase{"afterEmoji", "([a-z])([A-Z])", "😀fooBar", "$1_$2", "😀foo_Bar"},
                      ReplaceCase{"invalidUtf8Unchanged", "b", "ab\xFF", "x", "ab\xFF"}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform
