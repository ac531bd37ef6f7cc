/*
 * Feeds rows for the option, selection and content lists into parameterised suites shared by token
 * sets, which check member counts, dimensions, default colours and the reach of overrides. What is
 * particular to these lists is written here directly: a compile-time check that one getter does
 * not exist, and a test that static colours ignore the theme. Reach and coverage look at the three
 * sets as one group, so an expected list names members from all of them. Dimension and colour rows
 * refer to getters in code rather than by string, so a renamed getter stops the build.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design-tokens/content_list_tokens.h"
#include "design-tokens/option_list_tokens.h"
#include "design-tokens/selection_list_tokens.h"
#include "design-tokens/tests/token_set_probe.h"
#include "design-tokens/tokens_theme.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using portica::ColorTokens;
using portica::ThemeMode;
using testing::rgba;
using testing::TokenSetDefaultColorTest;
using testing::TokenSetDimensionTest;
using testing::TokenSetMemberCountTest;
using testing::TokenSetOverrideCoverageTest;
using testing::TokenSetOverrideReachTest;

// An option at rest has no background of its own.
template <class Set>
concept OptionListHasRestingItemBackground = requires {
  std::declval<const Set&>().optionListItemBackgroundColorDefault();
};
// The concept is true when the call compiles, and the call is never run, so no set has to be
// built. Adding optionListItemBackgroundColorDefault to the set therefore breaks the build instead
// of failing a test.
static_assert(!OptionListHasRestingItemBackground<OptionListTokens>);

// The group has to hold all three sets for the reach rows to mean what they say: "only" in a row's
// name is only as strong as the list of sets searched.
const testing::SetGroup listSets{"OptionListTokens", "SelectionListTokens", "ContentListTokens"};

// The braces hold, in order, dimensions, static colours and colour functions, as {8, 2, 12, 0} for
// the selection list shows; the last number is 0 for all three. Adding a member means changing
// both the number and the row's name, which repeats it.
INSTANTIATE_TEST_SUITE_P(
    ListTokens, TokenSetMemberCountTest,
    ::testing::Values(
        testing::MemberCountRow{"OptionListHas16DimensionsAnd15ColourFunctions",
                                "OptionListTokens",
                                "optionList",
                                {16, 0, 15, 0}},
        testing::MemberCountRow{"SelectionListHasTwoStaticColours8DimensionsAnd12ColourFunctions",
                                "SelectionListTokens",
                                "selectionList",
                                {8, 2, 12, 0}},
        testing::MemberCountRow{"ContentListHasOneStaticColourFourDimensionsAndTwoColourFunctions",
                                "ContentListTokens",
                                "contentList",
                                {4, 1, 2, 0}}),
    kit::testing::RowName());

// A selection, not a full list: 13 rows for the 28 dimensions counted above, with only the content
// list covered completely. Several rows pin a 0, which is a value like any other here, so a getter
// that starts to return something else is noticed.
INSTANTIATE_TEST_SUITE_P(
    ListTokens, TokenSetDimensionTest,
    ::testing::Values(
        testing::DimensionRow{"OptionListItemBorderRadiusIs4",
                              &OptionListTokens::optionListItemBorderRadius, 4},
        testing::DimensionRow{"OptionListBorderRadiusIs8",
                              &OptionListTokens::optionListBorderRadius, 8},
        testing::DimensionRow{"OptionListHeadingPaddingBottomIs4",
                              &OptionListTokens::optionListHeadingPaddingBottom, 4},
        testing::DimensionRow{"OptionListSeparatorPaddingHorizontalIs0",
                              &OptionListTokens::optionListSeparatorPaddingHorizontal, 0},
        testing::DimensionRow{"SelectionListItemBorderRadiusIs8",
                              &SelectionListTokens::selectionListItemBorderRadius, 8},
        testing::DimensionRow{"SelectionListItemPaddingIs12",
                              &SelectionListTokens::selectionListItemPadding, 12},
        testing::DimensionRow{"SelectionListLeadingIconPaddingIs0",
                              &SelectionListTokens::selectionListItemLeadingIconPadding, 0},
        testing::DimensionRow{"SelectionListLeadingIconBorderRadiusIs0",
                              &SelectionListTokens::selectionListItemLeadingIconBorderRadius, 0},
        testing::DimensionRow{"SelectionListLeadingIconBorderWidthIs0",
                              &SelectionListTokens::selectionListItemLeadingIconBorderWidth, 0},
        testing::DimensionRow{"ContentListGapIs12", &ContentListTokens::contentListGap, 12},
        testing::DimensionRow{"ContentListItemGapIs8", &ContentListTokens::contentListItemGap, 8},
        testing::DimensionRow{"ContentListIconPaddingIs0",
                              &ContentListTokens::contentListIconPadding, 0},
        testing::DimensionRow{"ContentListIconBorderRadiusIs0",
                              &ContentListTokens::contentListIconBorderRadius, 0}),
    kit::testing::RowName());

// The two numbers are the colours in light and then in dark, with alpha in the last byte. Colour
// getters belong to a set taken from a theme, so a row carries a function from theme to colour
// where a dimension row can hold the getter's address. The option list border and the resting
// selection item border expect the same pair, since both use the input border.
INSTANTIATE_TEST_SUITE_P(
    ListTokens, TokenSetDefaultColorTest,
    ::testing::Values(
        testing::DefaultColorRow{
            "SelectionItemBorderIsTheInputBorder",
            [](const TokensTheme& theme) {
              return theme.selectionList().selectionListItemBorderColorDefault();
            },
            0x92959BFF, 0x6F7277FF},
        testing::DefaultColorRow{
            "SelectionItemBackgroundActiveIsThePressedSurface",
            [](const TokensTheme& theme) {
              return theme.selectionList().selectionListItemBackgroundColorActive();
            },
            0xEBEBEBFF, 0x34373DFF},
        testing::DefaultColorRow{
            "ContentListContentIsTheBaseContent",
            [](const TokensTheme& theme) { return theme.contentList().contentListContentColor(); },
            0x0A0D11FF, 0xFFFFFFFF},
        testing::DefaultColorRow{
            "OptionListBorderIsTheInputBorder",
            [](const TokensTheme& theme) { return theme.optionList().optionListBorderColor(); },
            0x92959BFF, 0x6F7277FF}),
    kit::testing::RowName());

// Rows list all members that may change in the group. Subtle content reaches 7: three in the
// option list, three in the selection list and one in the content list. In the last row "# 0A0D11"
// has seven characters after the hash, because the space counts, and seven is no accepted length,
// so the labels turn white. Without the space it would equal the light default and the override
// could not be seen.
INSTANTIATE_TEST_SUITE_P(
    ListTokens, TokenSetOverrideReachTest,
    ::testing::Values(
        testing::OverrideReachRow{
            "SubtleContentInDarkReachesHeadingIconsAndDescriptions",
            listSets,
            ColorTokens::contentColorSubtle,
            "#123456",
            ThemeMode::dark,
            {"optionListHeadingContentColor", "optionListItemLeadingIconContentColorDefault",
             "optionListItemTrailingIconContentColorDefault",
             "selectionListItemDescriptionContentColor", "selectionListItemLeadingIconContentColor",
             "selectionListChevronContentColor", "contentListIconContentColor"},
            rgba(0x123456FF)},
        testing::OverrideReachRow{"HoverInputBorderInLightReachesOnlyTheSelectionItem",
                                  listSets,
                                  ColorTokens::borderColorInputHover,
                                  "#123456",
                                  ThemeMode::light,
                                  {"selectionListItemBorderColorHover"},
                                  rgba(0x123456FF)},
        testing::OverrideReachRow{"SeparatorInLightReachesTheOptionSeparator",
                                  listSets,
                                  ColorTokens::borderColorSeparator,
                                  "#123456",
                                  ThemeMode::light,
                                  {"optionListSeparatorBorderColor"},
                                  rgba(0x123456FF)},
        testing::OverrideReachRow{"UnparsableBaseContentInLightGivesWhiteLabels",
                                  listSets,
                                  ColorTokens::contentColorBase,
                                  "# 0A0D11",
                                  ThemeMode::light,
                                  {"optionListItemLabelContentColorDefault",
                                   "selectionListItemLabelContentColor", "contentListContentColor"},
                                  platform::Color::white}),
    kit::testing::RowName());

// Every semantic name of these sets is a colour token.
INSTANTIATE_TEST_SUITE_P(ListTokens, TokenSetOverrideCoverageTest,
                         ::testing::Values(testing::OverrideCoverageRow{
                             "EveryColourFunctionTakesOverrides", listSets, {}}),
                         kit::testing::RowName());

// "#FFFFFF00" is white with alpha 0, not Color::clear; no mode and no
// override reaches it.
TEST(ListTokens, StaticColoursAreTransparentWhiteInEveryTheme) {
  // The three themes cover no overrides, overrides that parse, and "#GG" for every token in both
  // modes. The last would turn a colour it reached into opaque white, which differs from the
  // expected transparent white in alpha alone.
  for (const auto& theme :
       {TokensTheme(), testing::themeOverridingEachTokenApart(),
        testing::themeWith(testing::everyToken("#GG"), testing::everyToken("#GG"))}) {
    for (const auto mode : {ThemeMode::light, ThemeMode::dark}) {
      // All 18 combinations of theme, mode and colour fail at the same two lines, so the trace
      // adds the mode to the message.
      SCOPED_TRACE(platform::rawValue(mode));
      // The loop's theme is const and serves both modes, so the result of withMode has to be kept
      // and read; calling it without using the result would test nothing.
      const auto modeTheme = theme.withMode(mode);
      // These are the two static colours of the selection list and the one of the content list,
      // matching the member counts above. A new static colour has to be added by hand, as the list
      // is not gathered from the sets.
      for (const auto& color :
           {modeTheme.selectionList().selectionListItemLeadingIconBackgroundColor(),
            modeTheme.selectionList().selectionListItemLeadingIconBorderColor(),
            modeTheme.contentList().contentListIconBackgroundColor()}) {
        EXPECT_EQ(color, testing::kTransparentWhite);
        // Follows from the line above only while the two constants differ; it would fail if
        // kTransparentWhite were ever made equal to Color::clear.
        EXPECT_NE(color, platform::Color::clear);
      }
    }
  }
}

}  // namespace
}  // namespace tokenry
