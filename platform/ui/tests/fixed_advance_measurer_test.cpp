/*
 * Pins down how a measurer with a fixed advance per character breaks text into lines and sizes the
 * result. Each row passes a text, an optional width, an optional line limit and a font size
 * through one parameterized test, which compares the whole of the metrics exactly. The rows cover
 * wrapping, explicit line breaks, characters made of several code points, and widths and sizes
 * that are not usable numbers.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string_view>

#include "platform/ui/text/fixed_advance_measurer.h"
#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

// At 20 points a character advances 10, a line is 24 tall and the first
// baseline lies at 19.
struct FixedMeasureRow {
  const char* name;
  std::string_view text;
  // Empty means that lines break at newlines alone.
  std::optional<double> maxWidth;
  std::optional<int> lineLimit;
  // Width, height and first baseline, in that order.
  TextMetrics expected;
  // Stands last with a default so that a row names a size just when it differs from 20.
  double size = 20;
};

constexpr double kNoWidth = std::numeric_limits<double>::infinity();

class FixedAdvanceMeasurerTest : public ::testing::TestWithParam<FixedMeasureRow> {};

TEST_P(FixedAdvanceMeasurerTest, Measures) {
  const auto& row = GetParam();
  TextStyle style;
  style.size = row.size;
  style.lineLimit = row.lineLimit;
  EXPECT_EQ(FixedAdvanceMeasurer().measure(row.text, style, row.maxWidth), row.expected);
}

// With a width of 80, "one two three four" breaks into "one two" (70), "three" (50) and "four"
// (40), since "three four" would need 100. The limit of 2 keeps the first two lines, giving a
// width of 70 and a height of 2 * 24 = 48. A space at a wrap adds no width: "ab cd ef" in 50 gives
// "ab cd", exactly 50, and then "ef".
INSTANTIATE_TEST_SUITE_P(
    Texts, FixedAdvanceMeasurerTest,
    ::testing::Values(
        FixedMeasureRow{"single_line", "Hello", {}, {}, {50, 24, 19}},
        FixedMeasureRow{"spaces_advance_like_letters", "Hi there", {}, {}, {80, 24, 19}},
        FixedMeasureRow{"size_scales_everything", "Hi", {}, {}, {10, 12, 9.5}, 10},
        FixedMeasureRow{"fits_exactly_on_one_line", "Hello world", 110, {}, {110, 24, 19}},
        FixedMeasureRow{"wraps_at_the_space", "Hello world", 109.9, {}, {50, 48, 19}},
        FixedMeasureRow{"words_share_a_line_when_they_fit", "ab cd ef", 50, {}, {50, 48, 19}},
        FixedMeasureRow{"long_word_breaks_between_characters", "abcdefghij", 40, {}, {40, 72, 19}},
        FixedMeasureRow{"newline_breaks_without_a_width", "one\ntwo three", {}, {}, {90, 48, 19}},
        FixedMeasureRow{"cr_lf_is_one_break", "a\r\nbc", {}, {}, {20, 48, 19}},
        FixedMeasureRow{"empty_line_counts", "a\n\nb", {}, {}, {10, 72, 19}},
        FixedMeasureRow{
            "line_limit_keeps_the_first_lines", "one two three four", 80, 2, {70, 48, 19}},
        FixedMeasureRow{"dropped_lines_do_not_widen", "aaaa\nb\ncccccc", {}, 2, {40, 48, 19}},
        FixedMeasureRow{"line_limit_above_the_lines_changes_nothing", "a\nb", {}, 5, {10, 48, 19}},
        FixedMeasureRow{"line_limit_below_one_counts_as_one", "a\nb", {}, 0, {10, 24, 19}},
        FixedMeasureRow{"empty_text_measures_zero", "", 100, {}, {0, 0, 0}},
        FixedMeasureRow{"combining_marks_count_once", "e\u0301te\u0301", {}, {}, {30, 24, 19}},
        FixedMeasureRow{"emoji_sequence_is_one_character",
                        "\U0001F468\u200D\U0001F469\u200D\U0001F467",
                        {},
                        {},
                        {10, 24, 19}},
        FixedMeasureRow{"negative_width_puts_a_character_per_line", "abc", -5, {}, {10, 72, 19}},
        FixedMeasureRow{"infinite_width_is_no_width", "a b", kNoWidth, {}, {30, 24, 19}},
        FixedMeasureRow{"huge_width_is_no_width", "a b", 1e300, {}, {30, 24, 19}},
        FixedMeasureRow{"nan_size_measures_zero",
                        "abc",
                        {},
                        {},
                        {0, 0, 0},
                        std::numeric_limits<double>::quiet_NaN()},
        FixedMeasureRow{"negative_size_measures_zero", "abc", {}, {}, {0, 0, 0}, -3}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform::ui
