/*
 * Checks the table that turns a text style and a text size setting into points, and the weight
 * that goes with a style. Chosen pairs are compared with exact values through a parameterized
 * suite, while a separate sweep over the numeric values of both enums checks that a larger setting
 * does not give smaller text. The two complement each other: the rows pin the numbers, and the
 * sweep covers the pairs between them.
 */
#include <gtest/gtest.h>

#include "platform/ui/text/dynamic_type.h"
#include "tests/support/row_name.h"

namespace platform::ui {
namespace {

struct DynamicTypeRow {
  const char* name;
  FontTextStyle style;
  DynamicTypeSize size;
  // Compared exactly, which works because the expected sizes are whole numbers.
  double points;
};

class DynamicTypeTest : public ::testing::TestWithParam<DynamicTypeRow> {};

TEST_P(DynamicTypeTest, GivesThePointSize) {
  EXPECT_EQ(pointSize(GetParam().style, GetParam().size), GetParam().points);
}

// The sizes do not grow by one common factor, so they cannot be worked out from the default: from
// large to xxxLarge the title goes from 28 to 34, while body reaches 53 at accessibility5.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DynamicTypeTest,
    ::testing::Values(
        DynamicTypeRow{"body_at_the_default", FontTextStyle::body, DynamicTypeSize::large, 17},
        DynamicTypeRow{"body_extra_small", FontTextStyle::body, DynamicTypeSize::xSmall, 14},
        DynamicTypeRow{"body_accessibility_5", FontTextStyle::body, DynamicTypeSize::accessibility5,
                       53},
        DynamicTypeRow{"large_title_at_the_default", FontTextStyle::largeTitle,
                       DynamicTypeSize::large, 34},
        DynamicTypeRow{"title_at_the_default", FontTextStyle::title, DynamicTypeSize::large, 28},
        DynamicTypeRow{"title_xxx_large", FontTextStyle::title, DynamicTypeSize::xxxLarge, 34},
        DynamicTypeRow{"title_2_at_the_default", FontTextStyle::title2, DynamicTypeSize::large, 22},
        DynamicTypeRow{"title_2_accessibility_1", FontTextStyle::title2,
                       DynamicTypeSize::accessibility1, 34},
        DynamicTypeRow{"title_3_medium", FontTextStyle::title3, DynamicTypeSize::medium, 19},
        DynamicTypeRow{"headline_at_the_default", FontTextStyle::headline, DynamicTypeSize::large,
                       17},
        DynamicTypeRow{"subheadline_at_the_default", FontTextStyle::subheadline,
                       DynamicTypeSize::large, 15},
        DynamicTypeRow{"subheadline_extra_large", FontTextStyle::subheadline,
                       DynamicTypeSize::xLarge, 17},
        DynamicTypeRow{"footnote_small", FontTextStyle::footnote, DynamicTypeSize::small, 12},
        DynamicTypeRow{"caption_2_at_the_default", FontTextStyle::caption2, DynamicTypeSize::large,
                       11},
        DynamicTypeRow{"caption_2_accessibility_3", FontTextStyle::caption2,
                       DynamicTypeSize::accessibility3, 29}),
    kit::testing::RowName());

// The loops cast integers to the enums, so they rely on values without gaps, with caption2 and
// accessibility5 as the last ones. An enumerator added after either would not be visited.
TEST(DynamicTypeSizes, NeverShrinkAsTheSizeGrows) {
  for (int style = 0; style <= static_cast<int>(FontTextStyle::caption2); ++style) {
    // Starts at 1 because each size is compared with the one before it; neighbours may be equal.
    for (int size = 1; size <= static_cast<int>(DynamicTypeSize::accessibility5); ++size) {
      const auto textStyle = static_cast<FontTextStyle>(style);
      EXPECT_GE(pointSize(textStyle, static_cast<DynamicTypeSize>(size)),
                pointSize(textStyle, static_cast<DynamicTypeSize>(size - 1)))
          << "style " << style << ", size " << size;
    }
  }
}

TEST(DynamicTypeWeights, OnlyTheHeadlineIsSemibold) {
  EXPECT_EQ(fontWeight(FontTextStyle::headline), FontWeight::semibold);
  EXPECT_EQ(fontWeight(FontTextStyle::body), FontWeight::regular);
  EXPECT_EQ(fontWeight(FontTextStyle::title), FontWeight::regular);
}

}  // namespace
}  // namespace platform::ui
