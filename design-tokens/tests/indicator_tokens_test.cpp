/*
 * Checks the spinner, progress, tooltip and inline validation sets together, since they draw on
 * shared semantic colours and one override can change members of several. Shapes and dimensions
 * are compared per set, while default colours are read through a theme that has been given a mode.
 * The tooltip stands apart: its two colours must keep their defaults under themes that override
 * everything, whereas the other sets' colours must respond. Rows at the end state, for one token
 * and one mode, exactly which members change across the four sets.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/inline_validation_tokens.h"
#include "design-tokens/progress_tokens.h"
#include "design-tokens/spinner_tokens.h"
#include "design-tokens/tests/token_set_reach.h"
#include "design-tokens/tests/token_test_support.h"
#include "design-tokens/tokens_theme.h"
#include "design-tokens/tooltip_tokens.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using portica::ColorTokens;
using portica::ThemeMode;
using set_reach::Dimensions;
using set_reach::OverrideReach;
using testing::rgba;

// Used for both the coverage and the reach tests, so a set added here also has its colour
// functions held to the never-overridden list and to the rows below.
const std::vector<std::string_view> kIndicatorSets{"SpinnerTokens", "ProgressTokens",
                                                   "TooltipTokens", "InlineValidationTokens"};

// The colour functions add up to 9, which the tooltip test below splits into 2 that are never
// overridden and 7 that are. No static colours are given for any of the four sets.
TEST(IndicatorTokensTest, SetsHaveTheirGettersAndMembers) {
  set_reach::expectSetShape("SpinnerTokens", "spinner", {.dimensions = 1, .colorFunctions = 3});
  set_reach::expectSetShape("ProgressTokens", "progress", {.dimensions = 2, .colorFunctions = 3});
  set_reach::expectSetShape("TooltipTokens", "tooltip", {.dimensions = 4, .colorFunctions = 2});
  set_reach::expectSetShape("InlineValidationTokens", "inlineValidation",
                            {.dimensions = 4, .colorFunctions = 1});
}

TEST(IndicatorTokensTest, DimensionsCopyTheirScales) {
  // Comparing complete collections makes these lists exhaustive: a new dimension must be entered
  // here even when its value is 0, as with tooltipGap.
  EXPECT_EQ(set_reach::dimensionValues("SpinnerTokens"), (Dimensions{{"spinnerGap", 4}}));
  // The track has semicircular ends: the full radius of the scale.
  EXPECT_EQ(set_reach::dimensionValues("ProgressTokens"),
            (Dimensions{{"progressBorderRadius", 1000}, {"progressGap", 4}}));
  EXPECT_EQ(set_reach::dimensionValues("TooltipTokens"), (Dimensions{
                                                             {"tooltipGap", 0},
                                                             {"tooltipPaddingHorizontal", 12},
                                                             {"tooltipPaddingVertical", 8},
                                                             {"tooltipBorderRadius", 8},
                                                         }));
  EXPECT_EQ(set_reach::dimensionValues("InlineValidationTokens"),
            (Dimensions{
                {"inlineValidationGap", 4},
                {"inlineValidationPaddingTop", 4},
                {"inlineValidationPaddingBottom", 0},
                {"inlineValidationPaddingHorizontal", 0},
            }));
  // Reads the same 1000 through the getter itself, which is called on the class and so needs no
  // theme.
  EXPECT_EQ(ProgressTokens::progressBorderRadius(), 1000);
}

// For the three semantic names shared by spinner and progress, one mode is read from one set and
// the other mode from the other. Swapping the getters for ones of a single set would lose half of
// that coverage.
TEST(IndicatorTokensTest, ColoursWithoutOverridesAreTheModesDefaults) {
  const TokensTheme light = TokensTheme().withMode(ThemeMode::light);
  const TokensTheme dark = TokensTheme().withMode(ThemeMode::dark);

  // backgroundColorBrandDefault: colorBlue500 in both modes.
  EXPECT_EQ(light.spinner().spinnerProgressBackgroundColor(), rgba(0x4462E4FF));
  EXPECT_EQ(dark.progress().progressProgressBackgroundColor(), rgba(0x4462E4FF));
  // backgroundColorNeutralSubtleDefault: colorGray200, colorGray800.
  EXPECT_EQ(light.spinner().spinnerTrackBackgroundColor(), rgba(0xE9EBEFFF));
  EXPECT_EQ(dark.progress().progressTrackBackgroundColor(), rgba(0x3F454FFF));
  // contentColorSubtle: colorGray700, colorGray300.
  EXPECT_EQ(light.progress().progressLabelContentColor(), rgba(0x53565CFF));
  EXPECT_EQ(dark.spinner().spinnerLabelContentColor(), rgba(0xD6D8DBFF));
  // contentColorNegativeBaseDefault: colorRed500, colorRed300.
  EXPECT_EQ(light.inlineValidation().inlineValidationContentColor(), rgba(0xD31127FF));
  // Inline validation has a single colour, so both modes are read from the same getter.
  EXPECT_EQ(dark.inlineValidation().inlineValidationContentColor(), rgba(0xFEC9C4FF));
}

// The tooltip's semantic names are no colour token names: a theme that
// overrides every colour token in both modes leaves both tooltip colours at
// their defaults, and reaches every other indicator colour.
TEST(IndicatorTokensTest, TooltipColoursAreNeverOverridden) {
  const std::set<std::string> neverOverridden{"tooltipContentColor", "tooltipBackgroundColor"};
  // Equality works both ways: neither tooltip colour may become overridable, and each of the
  // remaining 7 colour functions must react to some override. Light and dark are asked separately
  // because an override is set for one mode.
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kIndicatorSets, ThemeMode::light),
            neverOverridden);
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kIndicatorSets, ThemeMode::dark),
            neverOverridden);

  // The names alone would not show which colour is kept, so the values are checked too. Foreground
  // and background swap with the mode: white on 0x22262CFF in light, 0x0A0D11FF on white in dark.
  for (const TokensTheme& theme : set_reach::themesOverridingEverything()) {
    const TooltipTokens light = theme.withMode(ThemeMode::light).tooltip();
    const TooltipTokens dark = theme.withMode(ThemeMode::dark).tooltip();
    // contentColorBaseInverse: colorWhite, colorGray1000.
    EXPECT_EQ(light.tooltipContentColor(), rgba(0xFFFFFFFF));
    EXPECT_EQ(dark.tooltipContentColor(), rgba(0x0A0D11FF));
    // backgroundColorSurfaceInverse: colorGray900, colorWhite.
    EXPECT_EQ(light.tooltipBackgroundColor(), rgba(0x22262CFF));
    EXPECT_EQ(dark.tooltipBackgroundColor(), rgba(0xFFFFFFFF));
  }
}

// Has no members of its own; it exists so that the rows below run under a name that belongs to the
// indicators.
class IndicatorOverrideReachTest : public ::testing::TestWithParam<OverrideReach> {};

TEST_P(IndicatorOverrideReachTest, ChangesExactlyTheMembersOfItsSemanticName) {
  // The row's member list is complete: a colour of the four sets that changes without being listed
  // fails, as does a listed one that stays the same.
  set_reach::expectReach(kIndicatorSets, GetParam());
}

// "#1234" is the short form, so each character is doubled and the last pair is alpha: 0x11223344.
// It shows that an override's alpha arrives in both track colours, where six digits would always
// be opaque. "#GG0000" has the right length but no leading digit, so it gives white. Two rows
// expect no members at all; in the base content row, white is the colour the text would make, yet
// no indicator uses that token.
INSTANTIATE_TEST_SUITE_P(
    IndicatorTokensTest, IndicatorOverrideReachTest,
    ::testing::Values(
        OverrideReach{"SubtleContentInDark",
                      ColorTokens::contentColorSubtle,
                      "#123456",
                      ThemeMode::dark,
                      rgba(0x123456FF),
                      {"spinnerLabelContentColor", "progressLabelContentColor"}},
        OverrideReach{"SeparatorInLightReachesNoIndicator",
                      ColorTokens::borderColorSeparator,
                      "#123456",
                      ThemeMode::light,
                      rgba(0x123456FF),
                      {}},
        OverrideReach{"UnparsableBaseContentInLightReachesNoIndicator",
                      ColorTokens::contentColorBase,
                      "0A0D11",
                      ThemeMode::light,
                      platform::Color::white,
                      {}},
        OverrideReach{"BrandBackgroundInLight",
                      ColorTokens::backgroundColorBrandDefault,
                      "#123456",
                      ThemeMode::light,
                      rgba(0x123456FF),
                      {"spinnerProgressBackgroundColor", "progressProgressBackgroundColor"}},
        OverrideReach{"NeutralSubtleBackgroundInDark",
                      ColorTokens::backgroundColorNeutralSubtleDefault,
                      "#1234",
                      ThemeMode::dark,
                      rgba(0x11223344),
                      {"spinnerTrackBackgroundColor", "progressTrackBackgroundColor"}},
        OverrideReach{"UnparsableNegativeContentInDarkGivesWhite",
                      ColorTokens::contentColorNegativeBaseDefault,
                      "#GG0000",
                      ThemeMode::dark,
                      platform::Color::white,
                      {"inlineValidationContentColor"}}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
