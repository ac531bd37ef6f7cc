/*
 * Runs scanHexadecimal over a table of texts, one test for each row, and compares the optional
 * result whole, so that a zero that was read and a missing number are told apart. The rows go from
 * plain digits through white space, prefixes and early stops to the limit of 64 bits.
 */
#include "platform/graphics/hex_scan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "tests/support/row_name.h"

namespace platform {
namespace {

// Expected both for the largest value that fits and for those beyond it.
constexpr auto kSaturated = UINT64_MAX;

struct HexScanRow {
  const char* name;
  // A view, so that a text can hold a NUL byte. The row that does needs the sv literal: a view
  // made from a plain literal would end at the first NUL.
  std::string_view text;
  std::optional<std::uint64_t> value;
};

class HexScanTest : public ::testing::TestWithParam<HexScanRow> {};

TEST_P(HexScanTest, ReadsTheLeadingHexadecimalNumber) {
  EXPECT_EQ(scanHexadecimal(GetParam().text), GetParam().value) << "text: " << GetParam().text;
}

using namespace std::string_view_literals;

// Sixteen F digits are the maximum exactly, while 1 and sixteen zeros is 2^64, one too many, so
// both rows expect the same value. Leading zeros add nothing to the value, which is why a longer
// text can still give 0x12. In "0x0x12" the first prefix is skipped, 0 is read and the second x
// ends the number.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexScanTest,
    ::testing::Values(
        HexScanRow{"upper_case_digits", "1A2B", 0x1A2B},
        HexScanRow{"lower_case_digits", "ff", 0xFF},
        HexScanRow{"mixed_case_digits", "aBcDeF", 0xABCDEF},
        HexScanRow{"leading_spaces", "  1F", 0x1F}, HexScanRow{"leading_tabs", "\t\t1F", 0x1F},
        HexScanRow{"leading_newlines", "\r\n\n1F", 0x1F},
        HexScanRow{"leading_vertical_tab_and_form_feed", "\v\f1F", 0x1F},
        HexScanRow{"lower_case_prefix", "0x1F", 0x1F},
        HexScanRow{"upper_case_prefix", "0X1f", 0x1F},
        HexScanRow{"prefix_after_white_space", " \t0xA", 0xA},
        HexScanRow{"prefix_alone_reads_its_zero", "0x", 0},
        HexScanRow{"upper_case_prefix_alone_reads_its_zero", "0X", 0},
        HexScanRow{"prefix_before_a_non_digit_reads_its_zero", "0xG", 0},
        HexScanRow{"second_prefix_ends_the_number", "0x0x12", 0},
        HexScanRow{"partial_read_keeps_its_value", "12G456", 0x12},
        HexScanRow{"white_space_after_digits_ends_the_number", "1F 2", 0x1F},
        HexScanRow{"no_digit", "GG", std::nullopt}, HexScanRow{"empty", "", std::nullopt},
        HexScanRow{"only_white_space", " \t\r\n", std::nullopt},
        HexScanRow{"x_without_zero", "x12", std::nullopt},
        HexScanRow{"hash_is_not_skipped", "#12", std::nullopt},
        HexScanRow{"no_break_space_is_not_skipped", "\u00A01F", std::nullopt},
        HexScanRow{"sixteen_digits_are_exact", "123456789ABCDEF0", 0x123456789ABCDEF0},
        HexScanRow{"sixteen_digits_at_the_maximum", "FFFFFFFFFFFFFFFF", kSaturated},
        HexScanRow{"seventeen_digits_saturate", "10000000000000000", kSaturated},
        HexScanRow{"twenty_digits_saturate", "0x12345678901234567890", kSaturated},
        HexScanRow{"leading_zeros_do_not_saturate", "00000000000000000012", 0x12},
        // "\000" is one NUL byte.
        HexScanRow{"nul_ends_the_number", "1F\0002"sv, 0x1F}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform
