#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/inline_validation_tokens.h"
#include "design-tokens/progress_tokens.h"
#include "design-tokens/spinner_tokens.h"
#include "design-tokens/tests/token_set_reach.h"
#include "design-tokens/tokens_theme.h"
#include "design-tokens/tooltip_tokens.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using portica::ColorTokens;
using portica::ThemeMode;
using set_reach::colorText;
using set_reach::rgba;

const std::vector<std::string_view> kIndicatorSets{"spinner", "progress", "tooltip",
                                                   "inlineValidation"};

TEST(IndicatorTokens, SetsHaveTheirMembers) {
  set_reach::expectMemberCounts({
      {"spinner", {.dimensions = 1, .colorFunctions = 3}},
      {"progress", {.dimensions = 2, .colorFunctions = 3}},
      {"tooltip", {.dimensions = 4, .colorFunctions = 2}},
      {"inlineValidation", {.dimensions = 4, .colorFunctions = 1}},
  });
}

TEST(IndicatorTokens, DimensionsCopyTheirScales) {
  EXPECT_EQ(set_reach::dimensionValues("spinner"), (set_reach::Dimensions{{"spinnerGap", 4}}));
  // The track has semicircular ends: the full radius of the scale.
  EXPECT_EQ(set_reach::dimensionValues("progress"),
            (set_reach::Dimensions{{"progressBorderRadius", 1000}, {"progressGap", 4}}));
  EXPECT_EQ(set_reach::dimensionValues("tooltip"), (set_reach::Dimensions{
                                                       {"tooltipGap", 0},
                                                       {"tooltipPaddingHorizontal", 12},
                                                       {"tooltipPaddingVertical", 8},
                                                       {"tooltipBorderRadius", 8},
                                                   }));
  EXPECT_EQ(set_reach::dimensionValues("inlineValidation"),
            (set_reach::Dimensions{
                {"inlineValidationGap", 4},
                {"inlineValidationPaddingTop", 4},
                {"inlineValidationPaddingBottom", 0},
                {"inlineValidationPaddingHorizontal", 0},
            }));
  EXPECT_EQ(ProgressTokens::progressBorderRadius(), 1000);
}

TEST(IndicatorTokens, ColoursWithoutOverridesAreTheModesDefaults) {
  const TokensTheme light = TokensTheme().withMode(ThemeMode::light);
  const TokensTheme dark = TokensTheme().withMode(ThemeMode::dark);

  // backgroundColorBrandDefault: colorBlue500 in both modes.
  EXPECT_EQ(colorText(light.spinner().spinnerProgressBackgroundColor()),
            colorText(rgba(0x44, 0x62, 0xE4)));
  EXPECT_EQ(colorText(dark.progress().progressProgressBackgroundColor()),
            colorText(rgba(0x44, 0x62, 0xE4)));
  // backgroundColorNeutralSubtleDefault: colorGray200, colorGray800.
  EXPECT_EQ(colorText(light.spinner().spinnerTrackBackgroundColor()),
            colorText(rgba(0xE9, 0xEB, 0xEF)));
  EXPECT_EQ(colorText(dark.progress().progressTrackBackgroundColor()),
            colorText(rgba(0x3F, 0x45, 0x4F)));
  // contentColorSubtle: colorGray700, colorGray300.
  EXPECT_EQ(colorText(light.progress().progressLabelContentColor()),
            colorText(rgba(0x53, 0x56, 0x5C)));
  EXPECT_EQ(colorText(dark.spinner().spinnerLabelContentColor()),
            colorText(rgba(0xD6, 0xD8, 0xDB)));
  // contentColorNegativeBaseDefault: colorRed500, colorRed300.
  EXPECT_EQ(colorText(light.inlineValidation().inlineValidationContentColor()),
            colorText(rgba(0xD3, 0x11, 0x27)));
  EXPECT_EQ(colorText(dark.inlineValidation().inlineValidationContentColor()),
            colorText(rgba(0xFE, 0xC9, 0xC4)));
}

// The tooltip's semantic names are no colour token names: a theme that
// overrides every colour token in both modes leaves both tooltip colours at
// their defaults, and reaches every other indicator colour.
TEST(IndicatorTokens, TooltipColoursAreNeverOverridden) {
  const std::set<std::string> neverOverridden{"tooltipContentColor", "tooltipBackgroundColor"};
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kIndicatorSets, ThemeMode::light),
            neverOverridden);
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kIndicatorSets, ThemeMode::dark),
            neverOverridden);

  const TokensTheme theme = set_reach::themeOverridingAll("#123456");
  const TooltipTokens light = theme.withMode(ThemeMode::light).tooltip();
  const TooltipTokens dark = theme.withMode(ThemeMode::dark).tooltip();
  // contentColorBaseInverse: colorWhite, colorGray1000.
  EXPECT_EQ(colorText(light.tooltipContentColor()), colorText(rgba(0xFF, 0xFF, 0xFF)));
  EXPECT_EQ(colorText(dark.tooltipContentColor()), colorText(rgba(0x0A, 0x0D, 0x11)));
  // backgroundColorSurfaceInverse: colorGray900, colorWhite.
  EXPECT_EQ(colorText(light.tooltipBackgroundColor()), colorText(rgba(0x22, 0x26, 0x2C)));
  EXPECT_EQ(colorText(dark.tooltipBackgroundColor()), colorText(rgba(0xFF, 0xFF, 0xFF)));
}

class IndicatorOverrideReachTest : public ::testing::TestWithParam<set_reach::OverrideReach> {};

TEST_P(IndicatorOverrideReachTest, ChangesExactlyTheMembersOfItsSemanticName) {
  set_reach::expectReach(kIndicatorSets, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    IndicatorTokens, IndicatorOverrideReachTest,
    ::testing::Values(
        set_reach::OverrideReach{"SubtleContentInDark",
                                 ColorTokens::contentColorSubtle,
                                 "#123456",
                                 ThemeMode::dark,
                                 rgba(0x12, 0x34, 0x56),
                                 {"spinnerLabelContentColor", "progressLabelContentColor"}},
        set_reach::OverrideReach{"SeparatorInLightReachesNoIndicator",
                                 ColorTokens::borderColorSeparator,
                                 "#123456",
                                 ThemeMode::light,
                                 rgba(0x12, 0x34, 0x56),
                                 {}},
        set_reach::OverrideReach{"UnparsableBaseContentInLightReachesNoIndicator",
                                 ColorTokens::contentColorBase,
                                 "0A0D11",
                                 ThemeMode::light,
                                 platform::Color::white,
                                 {}},
        set_reach::OverrideReach{
            "BrandBackgroundInLight",
            ColorTokens::backgroundColorBrandDefault,
            "#123456",
            ThemeMode::light,
            rgba(0x12, 0x34, 0x56),
            {"spinnerProgressBackgroundColor", "progressProgressBackgroundColor"}},
        set_reach::OverrideReach{"NeutralSubtleBackgroundInDark",
                                 ColorTokens::backgroundColorNeutralSubtleDefault,
                                 "#1234",
                                 ThemeMode::dark,
                                 rgba(0x11, 0x22, 0x33, 0x44),
                                 {"spinnerTrackBackgroundColor", "progressTrackBackgroundColor"}},
        set_reach::OverrideReach{"UnparsableNegativeContentInDarkGivesWhite",
                                 ColorTokens::contentColorNegativeBaseDefault,
                                 "#GG0000",
                                 ThemeMode::dark,
                                 platform::Color::white,
                                 {"inlineValidationContentColor"}}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
