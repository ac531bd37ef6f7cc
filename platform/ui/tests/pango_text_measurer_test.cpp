/*
 * Checks text measurement by comparing results with each other, since absolute sizes depend on the
 * installed fonts. The tests build on a baseline, the metrics of one unwrapped line, and then
 * change one thing: the text, the size or weight, the width limit or the line limit. The fixture's
 * style is shared by its helper and the test body, so a style change holds for every later
 * measurement in that test. Exact equality is kept for whole lines, where heights should be
 * multiples of one line's height.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/ui/tests/ui_test_support.h"
#include "platform/ui/text/pango_text_measurer.h"

namespace platform::ui {
namespace {

// Fonts differ between machines, so these check relations, not pixel counts.
class PangoTextMeasurerTest : public ::testing::Test {
 protected:
  // Reads the fixture's style at call time; without maxWidth the line is unbounded.
  TextMetrics measure(std::string_view text, std::optional<double> maxWidth = std::nullopt) {
    return measurer.measure(text, style, maxWidth);
  }

  PangoTextMeasurer measurer;
  TextStyle style = testing::dejaVuStyle(17);
};

TEST_F(PangoTextMeasurerTest, OneLineHasAPlausibleSizeAndBaseline) {
  const auto metrics = measure("Hello");
  EXPECT_GT(metrics.width, 0);
  // A line is taller than the font's size but not twice as tall.
  EXPECT_GT(metrics.height, 17);
  // Twice the fixture's size of 17.
  EXPECT_LT(metrics.height, 34);
  EXPECT_GT(metrics.firstBaseline, metrics.height / 2);
  EXPECT_LT(metrics.firstBaseline, metrics.height);
}

TEST_F(PangoTextMeasurerTest, WiderTextIsWider) {
  EXPECT_LT(measure("Hello").width, measure("Hello, world").width);
  EXPECT_EQ(measure("Hello").height, measure("Hello, world").height);
}

TEST_F(PangoTextMeasurerTest, LargerAndBolderTextIsLarger) {
  const auto regular = measure("Hello");
  style.size = 34;
  const auto large = measure("Hello");
  // The size doubles from 17 to 34; asking for 1.5 times leaves room for rounding in the font's
  // metrics.
  EXPECT_GT(large.width, regular.width * 1.5);
  EXPECT_GT(large.height, regular.height * 1.5);
  // Back to the first size, so that weight alone explains the difference.
  style.size = 17;
  style.weight = FontWeight::bold;
  EXPECT_GT(measure("Hello").width, regular.width);
}

TEST_F(PangoTextMeasurerTest, WrapsWithinTheMaximumWidth) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const auto line = measure(text);
  const auto wrapped = measure(text, 100);
  EXPECT_LE(wrapped.width, 100);
  EXPECT_GE(wrapped.height, 3 * line.height);
  EXPECT_EQ(wrapped.firstBaseline, line.firstBaseline);
  // A width the text fits in leaves it on one line.
  EXPECT_EQ(measure(text, line.width), line);
}

TEST_F(PangoTextMeasurerTest, LineLimitKeepsTheFirstLines) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const auto line = measure(text);
  // Stays set for the paragraph check below, where three paragraphs also come out two lines high.
  style.lineLimit = 2;
  const auto limited = measure(text, 100);
  EXPECT_EQ(limited.height, 2 * line.height);
  EXPECT_LE(limited.width, 100);
  // Across paragraphs too.
  EXPECT_EQ(measure("one\ntwo\nthree").height, 2 * line.height);
}

TEST_F(PangoTextMeasurerTest, NewlinesBreakLines) {
  EXPECT_EQ(measure("one\ntwo").height, 2 * measure("one").height);
  EXPECT_EQ(measure("one\r\ntwo").height, 2 * measure("one").height);
}

TEST_F(PangoTextMeasurerTest, DoubtfulInputMeasuresWithoutFailing) {
  EXPECT_EQ(measure(""), TextMetrics{});
  // The literal is split because \xFE followed by b would read as one longer hex escape. The
  // length of 4 counts both invalid bytes.
  EXPECT_GT(measure(std::string_view("a\xFF\xFE"
                                     "b",
                                     4))
                .width,
            0);
  // The explicit length keeps the zero byte and the b after it in the view.
  EXPECT_GT(measure(std::string_view("a\0b", 3)).width, 0);
  const auto narrow = measure("abc def", -10);
  EXPECT_TRUE(std::isfinite(narrow.width));
  // A negative limit still wraps, so the text grows taller than its single line.
  EXPECT_GT(narrow.height, measure("abc def").height);
  // A limit that is not a number counts as no limit, while a size that is not a number gives empty
  // metrics.
  EXPECT_EQ(measure("abc", std::numeric_limits<double>::quiet_NaN()), measure("abc"));
  style.size = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(measure("abc"), TextMetrics{});
}

TEST_F(PangoTextMeasurerTest, UnknownFamilyFallsBackToAFontThatDraws) {
  style.family = "No Such Family For Tests";
  EXPECT_GT(measure("Hello").width, 0);
}

}  // namespace
}  // namespace platform::ui
