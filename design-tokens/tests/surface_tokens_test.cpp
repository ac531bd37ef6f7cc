/*
 * Checks eight token sets for surfaces such as containers, pages, bottom sheets and the camera's
 * capture controls. The set_reach helpers take the sets by name and return or check their members
 * as a whole, so an added or missing member shows up as well as a wrong value. The tests go from
 * the number of members, through dimensions and default colours, to which colour token overrides
 * change which members. Where a value depends on the mode, the mode is always set explicitly.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/bottom_sheet_tokens.h"
#include "design-tokens/capture_button_tokens.h"
#include "design-tokens/capture_frame_tokens.h"
#include "design-tokens/container_tokens.h"
#include "design-tokens/media_container_tokens.h"
#include "design-tokens/navigation_bar_tokens.h"
#include "design-tokens/page_tokens.h"
#include "design-tokens/separator_tokens.h"
#include "design-tokens/tests/token_set_reach.h"
#include "design-tokens/tests/token_test_support.h"
#include "design-tokens/tokens_theme.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using portica::ColorTokens;
using portica::ThemeMode;
using set_reach::Dimensions;
using set_reach::OverrideReach;
using testing::rgba;
using SurfaceColors = std::map<std::string, platform::Color>;

// The override tests run over this whole list, so a row with no members claims that none of the
// eight sets reacts. A new surface set has to be added here, and separately to the shape and
// dimension tests, which name their sets themselves. The views refer to string literals, which
// live as long as the program.
const std::vector<std::string_view> kSurfaceSets{
    "ContainerTokens",     "PageTokens",           "CaptureFrameTokens", "CaptureButtonTokens",
    "NavigationBarTokens", "MediaContainerTokens", "BottomSheetTokens",  "SeparatorTokens"};

// Static colours are read without a theme, while colour functions depend on one. The bottom sheet
// has both: its border is the static colour, and its background and two handle colours are the
// three functions. Fields left out of the braces keep their default, and those given must stay in
// the order dimensions, staticColors, colorFunctions, since C++ requires designated initialisers
// to follow the declaration.
TEST(SurfaceTokensTest, SetsHaveTheirGettersAndMembers) {
  set_reach::expectSetShape("ContainerTokens", "container", {.dimensions = 3, .colorFunctions = 2});
  set_reach::expectSetShape("PageTokens", "page", {.colorFunctions = 2});
  set_reach::expectSetShape("CaptureFrameTokens", "captureFrame", {.staticColors = 8});
  set_reach::expectSetShape("CaptureButtonTokens", "captureButton",
                            {.dimensions = 1, .staticColors = 8});
  set_reach::expectSetShape("NavigationBarTokens", "navigationBar",
                            {.dimensions = 3, .colorFunctions = 2});
  set_reach::expectSetShape("MediaContainerTokens", "mediaContainer", {.colorFunctions = 1});
  set_reach::expectSetShape("BottomSheetTokens", "bottomSheet",
                            {.dimensions = 3, .staticColors = 1, .colorFunctions = 3});
  set_reach::expectSetShape("SeparatorTokens", "separator", {.dimensions = 1, .colorFunctions = 1});
}

TEST(SurfaceTokensTest, DimensionsCopyTheirScales) {
  // The expected numbers are literals and are not read from the scales, so a changed scale step
  // cannot move both sides of the comparison at once.
  EXPECT_EQ(set_reach::dimensionValues("ContainerTokens"),
            (Dimensions{
                {"containerBorderRadius", 24},
                {"containerBorderWidth", 1},
                {"containerContentBlockPaddingHorizontal", 24},
            }));
  EXPECT_EQ(set_reach::dimensionValues("CaptureButtonTokens"),
            (Dimensions{{"captureButtonSize", 48}}));
  EXPECT_EQ(set_reach::dimensionValues("NavigationBarTokens"),
            (Dimensions{
                {"navigationBarPaddingHorizontal", 12},
                {"navigationBarPaddingVertical", 8},
                {"navigationBarBorderWidth", 1},
            }));
  // The handle's height is a plain number of its own, on no scale.
  EXPECT_EQ(set_reach::dimensionValues("BottomSheetTokens"), (Dimensions{
                                                                 {"bottomSheetHandleHeight", 3},
                                                                 {"bottomSheetBorderRadius", 24},
                                                                 {"bottomSheetHandleWidth", 48},
                                                             }));
  EXPECT_EQ(set_reach::dimensionValues("SeparatorTokens"),
            (Dimensions{{"separatorBorderWidth", 1}}));
  // Reads the same number through the getter itself, in addition to the lookup by name above.
  EXPECT_EQ(BottomSheetTokens::bottomSheetHandleHeight(), 3);
}

TEST(SurfaceTokensTest, PageColoursWithoutOverrides) {
  // Both modes are asked for by name, so the test does not depend on the mode a new TokensTheme
  // starts in.
  const PageTokens light = TokensTheme().withMode(ThemeMode::light).page();
  const PageTokens dark = TokensTheme().withMode(ThemeMode::dark).page();

  // The overlay is the same literal in both modes, alpha 204/255.
  EXPECT_EQ(light.pageOverlayBackgroundColor(), rgba(0x0A0D11CC));
  EXPECT_EQ(dark.pageOverlayBackgroundColor(), rgba(0x0A0D11CC));
  // colorGray100 in light, colorGray1000 in dark.
  EXPECT_EQ(light.pageBackgroundColor(), rgba(0xF3F5F9FF));
  // In dark mode the page has the same red, green and blue as the overlay, 0A0D11. Only the alpha,
  // FF against CC, tells the two colours apart.
  EXPECT_EQ(dark.pageBackgroundColor(), rgba(0x0A0D11FF));
}

// The media area's semantic name, backgroundColorSurfaceSecondary, is no
// colour token name: not even the token backgroundColorSurfaceSecondaryDefault
// reaches it. It is the only surface colour function no override reaches.
TEST(SurfaceTokensTest, MediaContainerIsNeverOverridden) {
  // The result is compared as a whole set, so the test fails in two cases: when a second colour
  // function stops reacting to overrides, and when the media container starts to. Each mode is
  // checked on its own because an override belongs to one mode.
  const std::set<std::string> neverOverridden{"mediaContainerBackgroundColorDefault"};
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kSurfaceSets, ThemeMode::light),
            neverOverridden);
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kSurfaceSets, ThemeMode::dark),
            neverOverridden);

  // The set above only says that nothing changes the colour. This loop also fixes which colour it
  // stays at, under themes that override the tokens.
  for (const TokensTheme& theme : set_reach::themesOverridingEverything()) {
    // colorGray050 in light, colorGray800 in dark.
    EXPECT_EQ(
        theme.withMode(ThemeMode::light).mediaContainer().mediaContainerBackgroundColorDefault(),
        rgba(0xF9FAFCFF));
    EXPECT_EQ(
        theme.withMode(ThemeMode::dark).mediaContainer().mediaContainerBackgroundColorDefault(),
        rgba(0x3F454FFF));
  }
}

// The capture frame and the shutter button are drawn over the camera
// picture: palette colours, the same in both modes whatever the theme.
TEST(SurfaceTokensTest, CaptureColoursArePaletteColoursInBothModes) {
  // Written as literals and not taken from the palette getters, so a change to the palette shows
  // up here as a failure.
  const platform::Color gray100 = rgba(0xF3F5F9FF);
  const platform::Color gray200 = rgba(0xE9EBEFFF);
  const platform::Color gray600 = rgba(0x63676DFF);
  const platform::Color white = rgba(0xFFFFFFFF);
  const platform::Color green400 = rgba(0x53AE2AFF);
  const platform::Color red400 = rgba(0xF9534EFF);
  // No theme or mode is passed in, which is what makes these colours the same everywhere. Border
  // and content use one colour per state: gray 600 at rest, white when active, green 400 for
  // positive and red 400 for negative.
  EXPECT_EQ(set_reach::staticColors("CaptureFrameTokens"),
            (SurfaceColors{
                {"captureFrameBorderColorDefault", gray600},
                {"captureFrameBorderColorActive", white},
                {"captureFrameBorderColorPositive", green400},
                {"captureFrameBorderColorNegative", red400},
                {"captureFrameContentColorDefault", gray600},
                {"captureFrameContentColorActive", white},
                {"captureFrameContentColorPositive", green400},
                {"captureFrameContentColorNegative", red400},
            }));
  // The border repeats the background in each state, so a colour changed for one has to be changed
  // for the other. The button darkens from white through gray 100 on hover to gray 200 when
  // active.
  EXPECT_EQ(set_reach::staticColors("CaptureButtonTokens"),
            (SurfaceColors{
                {"captureButtonBackgroundColorDefault", white},
                {"captureButtonBackgroundColorHover", gray100},
                {"captureButtonBackgroundColorActive", gray200},
                {"captureButtonBackgroundColorDisabled", gray600},
                {"captureButtonBorderColorDefault", white},
                {"captureButtonBorderColorHover", gray100},
                {"captureButtonBorderColorActive", gray200},
                {"captureButtonBorderColorDisabled", gray600},
            }));
  // The shutter button's own reader.
  EXPECT_EQ(CaptureButtonTokens::captureButtonBackgroundColorDefault(), white);
}

TEST(SurfaceTokensTest, BottomSheetBorderIsTransparentWhite) {
  EXPECT_EQ(set_reach::staticColors("BottomSheetTokens"),
            (SurfaceColors{{"bottomSheetBorderColor", testing::kTransparentWhite}}));
  // Equality looks at the colour channels as well as the alpha, so transparent white and the clear
  // colour are different values. Replacing one with the other would fail here even though neither
  // is visible on its own.
  EXPECT_NE(BottomSheetTokens::bottomSheetBorderColor(), platform::Color::clear);
}

class SurfaceOverrideReachTest : public ::testing::TestWithParam<OverrideReach> {};

// One override in one mode is tried against all the surface sets, so a row must list each member
// that changes, not just those of the set it is about.
TEST_P(SurfaceOverrideReachTest, ChangesExactlyTheMembersOfItsSemanticName) {
  set_reach::expectReach(kSurfaceSets, GetParam());
}

// Together the rows name ten colour functions. With the media container's, which nothing reaches,
// that accounts for the eleven counted in the shape test, so a new colour function needs a place
// in one of these rows. The strings vary the parsing: #12345678 brings its own alpha of 78, while
// 0A0D11 without the hash and #7A7D8 with five digits cannot be parsed and stand for white. For
// the active input border that white reaches the sheet's handle; the base content colours no
// surface, so its list stays empty.
INSTANTIATE_TEST_SUITE_P(
    SurfaceTokensTest, SurfaceOverrideReachTest,
    ::testing::Values(OverrideReach{"SubtleContentInDarkReachesNoSurface",
                                    ColorTokens::contentColorSubtle,
                                    "#123456",
                                    ThemeMode::dark,
                                    rgba(0x123456FF),
                                    {}},
                      OverrideReach{"SeparatorInLight",
                                    ColorTokens::borderColorSeparator,
                                    "#123456",
                                    ThemeMode::light,
                                    rgba(0x123456FF),
                                    {"containerBorderColor", "navigationBarBorderColor",
                                     "separatorBorderColor"}},
                      OverrideReach{"UnparsableBaseContentInLightReachesNoSurface",
                                    ColorTokens::contentColorBase,
                                    "0A0D11",
                                    ThemeMode::light,
                                    platform::Color::white,
                                    {}},
                      OverrideReach{"PrimarySurfaceInDark",
                                    ColorTokens::backgroundColorSurfacePrimaryDefault,
                                    "#123456",
                                    ThemeMode::dark,
                                    rgba(0x123456FF),
                                    {"containerBackgroundColor", "navigationBarBackgroundColor",
                                     "bottomSheetBackgroundColor"}},
                      OverrideReach{"SecondarySurfaceInLightReachesNoSurface",
                                    ColorTokens::backgroundColorSurfaceSecondaryDefault,
                                    "#123456",
                                    ThemeMode::light,
                                    rgba(0x123456FF),
                                    {}},
                      OverrideReach{"SecondarySurfaceInDarkReachesNoSurface",
                                    ColorTokens::backgroundColorSurfaceSecondaryDefault,
                                    "#123456",
                                    ThemeMode::dark,
                                    rgba(0x123456FF),
                                    {}},
                      OverrideReach{"InputBorderInLight",
                                    ColorTokens::borderColorInputDefault,
                                    "#12345678",
                                    ThemeMode::light,
                                    rgba(0x12345678),
                                    {"bottomSheetHandleContentColorDefault"}},
                      OverrideReach{"UnparsableActiveInputBorderInDarkGivesWhite",
                                    ColorTokens::borderColorInputActive,
                                    "#7A7D8",
                                    ThemeMode::dark,
                                    platform::Color::white,
                                    {"bottomSheetHandleContentColorActive"}},
                      OverrideReach{"OverlayInLight",
                                    ColorTokens::backgroundColorOverlay,
                                    "#123456",
                                    ThemeMode::light,
                                    rgba(0x123456FF),
                                    {"pageOverlayBackgroundColor"}},
                      OverrideReach{"MainBackgroundInDark",
                                    ColorTokens::backgroundColorMain,
                                    "#123456",
                                    ThemeMode::dark,
                                    rgba(0x123456FF),
                                    {"pageBackgroundColor"}}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
