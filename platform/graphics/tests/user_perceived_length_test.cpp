/*
 * Checks the count of user-perceived characters and the split into them against one table, so that
 * both functions must agree on each text. The rows cover combining marks, line ends, Hangul, emoji
 * and bytes that are not valid UTF-8. A separate test gives the exact cuts, which a count alone
 * can't prove.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/hex_scan.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

struct PerceivedLengthRow {
  const char* name;
  std::string_view text;
  std::size_t length;
};

class UserPerceivedLengthTest : public ::testing::TestWithParam<PerceivedLengthRow> {};

TEST_P(UserPerceivedLengthTest, CountsGraphemeClusters) {
  EXPECT_EQ(userPerceivedLength(GetParam().text), GetParam().length);
}

// The characters are the same clusters, and together the whole text.
TEST_P(UserPerceivedLengthTest, SplitsIntoTheSameClusters) {
  const std::vector<std::string_view> characters = userPerceivedCharacters(GetParam().text);
  EXPECT_EQ(characters.size(), GetParam().length);
  std::string joined;
  for (const std::string_view character : characters) {
    // An empty piece would leave the joined text unchanged, so the comparison at the end could not
    // catch it.
    EXPECT_FALSE(character.empty());
    joined += character;
  }
  EXPECT_EQ(joined, GetParam().text);
}

// Four regional indicators pair up from the left into two flags. E2 82 starts a three-byte
// sequence that is cut short, so each of its bytes counts by itself. ED A0 80 would encode the
// surrogate U+D800, which UTF-8 forbids, so it counts as three.
INSTANTIATE_TEST_SUITE_P(
    Texts, UserPerceivedLengthTest,
    ::testing::Values(
        PerceivedLengthRow{"empty", "", 0}, PerceivedLengthRow{"ascii", "#1A2B", 5},
        PerceivedLengthRow{"combining_mark_joins_its_letter", "e\u0301", 1},
        PerceivedLengthRow{"precomposed_letter", "\u00E9", 1},
        PerceivedLengthRow{"cr_lf_is_one", "\r\n", 1},
        PerceivedLengthRow{"lf_cr_is_two", "\n\r", 2},
        PerceivedLengthRow{"hangul_jamo_syllable", "\u1100\u1161\u11A8", 1},
        PerceivedLengthRow{"emoji_zwj_sequence", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},
        PerceivedLengthRow{"regional_indicators_pair_up",
                           "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", 2},
        PerceivedLengthRow{"invalid_byte", "\xFF", 1},
        PerceivedLengthRow{"invalid_byte_between_letters", "x\xFFy", 3},
        PerceivedLengthRow{"truncated_sequence_counts_each_byte", "\xE2\x82", 2},
        PerceivedLengthRow{"invalid_byte_takes_no_combining_mark", "\xFF\u0301", 2},
        PerceivedLengthRow{"invalid_byte_parts_a_letter_from_its_mark", "e\xFF\u0301", 3},
        PerceivedLengthRow{"encoded_surrogate_counts_each_byte", "\xED\xA0\x80", 3}),
    kit::testing::RowName());

// The accent stays with its letter and CR LF in one piece, while the invalid byte joins neither
// neighbour.
TEST(UserPerceivedCharactersTest, CutsAtClusterBoundaries) {
  EXPECT_EQ(userPerceivedCharacters("#e\u0301\r\n\xFFx"),
            (std::vector<std::string_view>{"#", "e\u0301", "\r\n", "\xFF", "x"}));
}

}  // namespace
}  // namespace platform
