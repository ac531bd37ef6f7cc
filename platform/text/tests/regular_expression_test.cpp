#include "platform/text/regular_expression.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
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
  std::optional<Groups> expected;
};

class RegularExpressionFirstMatchTest : public ::testing::TestWithParam<FirstMatchCase> {};

TEST_P(RegularExpressionFirstMatchTest, GivesTheGroupsOfTheLeftmostMatch) {
  const auto expression = RegularExpression::make(GetParam().pattern);
  ASSERT_TRUE(expression.has_value());
  EXPECT_EQ(expression->firstMatch(GetParam().text), GetParam().expected);
}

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
  EXPECT_FALSE(RegularExpression::make("a\0b"s).has_value());
}

TEST(RegularExpressionTest, CountsCaptureGroups) {
  EXPECT_EQ(RegularExpression::make("abc")->captureGroupCount(), 0);
  EXPECT_EQ(RegularExpression::make("(a)(?:b)(c(d))")->captureGroupCount(), 3);
}

// A recursive matcher uses one stack frame per character of ".*".
TEST(RegularExpressionTest, LongTextDoesNotExhaustTheStack) {
  const std::string text = "x(" + std::string(4'000'000, 'a') + "\"";
  const auto expression = RegularExpression::make(R"re(([a-z]*)\((.*)")re");
  const auto groups = expression->firstMatch(text);
  ASSERT_TRUE(groups.has_value());
  EXPECT_EQ((*groups)[1], "x");
  EXPECT_EQ((*groups)[2]->size(), 4'000'000u);
}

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
