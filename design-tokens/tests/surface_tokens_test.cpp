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
#include "design-tokens/tokens_theme.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using portica::ColorTokens;
using portica::ThemeMode;
using set_reach::colorText;
using set_reach::rgba;

const std::vector<std::string_view> kSurfaceSets{"container",     "page",          "captureFrame",
                                                 "captureButton", "navigationBar", "mediaContainer",
                                                 "bottomSheet",   "separator"};

TEST(SurfaceTokens, SetsHaveTheirMembers) {
  set_reach::expectMemberCounts({
      {"container", {.dimensions = 3, .colorFunctions = 2}},
      {"page", {.colorFunctions = 2}},
      {"captureFrame", {.staticColors = 8}},
      {"captureButton", {.dimensions = 1, .staticColors = 8}},
      {"navigationBar", {.dimensions = 3, .colorFunctions = 2}},
      {"mediaContainer", {.colorFunctions = 1}},
      {"bottomSheet", {.dimensions = 3, .staticColors = 1, .colorFunctions = 3}},
      {"separator", {.dimensions = 1, .colorFunctions = 1}},
  });
}

TEST(SurfaceTokens, DimensionsCopyTheirScales) {
  EXPECT_EQ(set_reach::dimensionValues("container"),
            (set_reach::Dimensions{
                {"containerBorderRadius", 24},
                {"containerBorderWidth", 1},
                {"containerContentBlockPaddingHorizontal", 24},
            }));
  EXPECT_EQ(set_reach::dimensionValues("captureButton"),
            (set_reach::Dimensions{{"captureButtonSize", 48}}));
  EXPECT_EQ(set_reach::dimensionValues("navigationBar"), (set_reach::Dimensions{
                                                             {"navigationBarPaddingHorizontal", 12},
                                                             {"navigationBarPaddingVertical", 8},
                                                             {"navigationBarBorderWidth", 1},
                                                         }));
  // The handle's height is a plain number of its own, on no scale.
  EXPECT_EQ(set_reach::dimensionValues("bottomSheet"), (set_reach::Dimensions{
                                                           {"bottomSheetHandleHeight", 3},
                                                           {"bottomSheetBorderRadius", 24},
                                                           {"bottomSheetHandleWidth", 48},
                                                       }));
  EXPECT_EQ(set_reach::dimensionValues("separator"),
            (set_reach::Dimensions{{"separatorBorderWidth", 1}}));
  EXPECT_EQ(BottomSheetTokens::bottomSheetHandleHeight(), 3);
}

TEST(SurfaceTokens, PageColoursWithoutOverrides) {
  const PageTokens light = TokensTheme().withMode(ThemeMode::light).page();
  const PageTokens dark = TokensTheme().withMode(ThemeMode::dark).page();

  // The overlay is the same literal in both modes, alpha 204/255.
  EXPECT_EQ(colorText(light.pageOverlayBackgroundColor()), colorText(rgba(0x0A, 0x0D, 0x11, 0xCC)));
  EXPECT_EQ(colorText(dark.pageOverlayBackgroundColor()), colorText(rgba(0x0A, 0x0D, 0x11, 0xCC)));
  // colorGray100 in light, colorGray1000 in dark.
  EXPECT_EQ(colorText(light.pageBackgroundColor()), colorText(rgba(0xF3, 0xF5, 0xF9)));
  EXPECT_EQ(colorText(dark.pageBackgroundColor()), colorText(rgba(0x0A, 0x0D, 0x11)));
}

// The media area's semantic name, backgroundColorSurfaceSecondary, is no
// colour token name: not even the token backgroundColorSurfaceSecondaryDefault
// reaches it. It is the only surface colour function no override reaches.
TEST(SurfaceTokens, MediaContainerIsNeverOverridden) {
  const std::set<std::string> neverOverridden{"mediaContainerBackgroundColorDefault"};
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kSurfaceSets, ThemeMode::light),
            neverOverridden);
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kSurfaceSets, ThemeMode::dark),
            neverOverridden);

  for (const TokensTheme& theme : {TokensTheme(), set_reach::themeOverridingAll("#123456"),
                                   set_reach::themeOverridingAll("not a colour")}) {
    // colorGray050 in light, colorGray800 in dark.
    EXPECT_EQ(colorText(theme.withMode(ThemeMode::light)
                            .mediaContainer()
                            .mediaContainerBackgroundColorDefault()),
              colorText(rgba(0xF9, 0xFA, 0xFC)));
    EXPECT_EQ(colorText(theme.withMode(ThemeMode::dark)
                            .mediaContainer()
                            .mediaContainerBackgroundColorDefault()),
              colorText(rgba(0x3F, 0x45, 0x4F)));
  }
}

// The capture frame and the shutter button are drawn over the camera
// picture: palette colours, the same in both modes whatever the theme.
TEST(SurfaceTokens, CaptureColoursArePaletteColoursInBothModes) {
  const std::string gray100 = colorText(rgba(0xF3, 0xF5, 0xF9));
  const std::string gray200 = colorText(rgba(0xE9, 0xEB, 0xEF));
  const std::string gray600 = colorText(rgba(0x63, 0x67, 0x6D));
  const std::string white = colorText(rgba(0xFF, 0xFF, 0xFF));
  const std::string green400 = colorText(rgba(0x53, 0xAE, 0x2A));
  const std::string red400 = colorText(rgba(0xF9, 0x53, 0x4E));
  EXPECT_EQ(set_reach::staticColorTexts("captureFrame"),
            (std::map<std::string, std::string>{
                {"captureFrameBorderColorDefault", gray600},
                {"captureFrameBorderColorActive", white},
                {"captureFrameBorderColorPositive", green400},
                {"captureFrameBorderColorNegative", red400},
                {"captureFrameContentColorDefault", gray600},
                {"captureFrameContentColorActive", white},
                {"captureFrameContentColorPositive", green400},
                {"captureFrameContentColorNegative", red400},
            }));
  EXPECT_EQ(set_reach::staticColorTexts("captureButton"),
            (std::map<std::string, std::string>{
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
  EXPECT_EQ(colorText(CaptureButtonTokens::captureButtonBackgroundColorDefault()), white);
}

TEST(SurfaceTokens, BottomSheetBorderIsTransparentWhite) {
  EXPECT_EQ(set_reach::staticColorTexts("bottomSheet"),
            (std::map<std::string, std::string>{
                {"bottomSheetBorderColor", colorText(set_reach::kTransparentWhite)}}));
  EXPECT_FALSE(BottomSheetTokens::bottomSheetBorderColor() == platform::Color::clear);
}

class SurfaceOverrideReachTest : public ::testing::TestWithParam<set_reach::OverrideReach> {};

TEST_P(SurfaceOverrideReachTest, ChangesExactlyTheMembersOfItsSemanticName) {
  set_reach::expectReach(kSurfaceSets, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    SurfaceTokens, SurfaceOverrideReachTest,
    ::testing::Values(set_reach::OverrideReach{"SubtleContentInDarkReachesNoSurface",
                                               ColorTokens::contentColorSubtle,
                                               "#123456",
                                               ThemeMode::dark,
                                               rgba(0x12, 0x34, 0x56),
                                               {}},
                      set_reach::OverrideReach{"SeparatorInLight",
                                               ColorTokens::borderColorSeparator,
                                               "#123456",
                                               ThemeMode::light,
                                               rgba(0x12, 0x34, 0x56),
                                               {"containerBorderColor", "navigationBarBorderColor",
                                                "separatorBorderColor"}},
                      set_reach::OverrideReach{"UnparsableBaseContentInLightReachesNoSurface",
                                               ColorTokens::contentColorBase,
                                               "0A0D11",
                                               ThemeMode::light,
                                               platform::Color::white,
                                               {}},
                      set_reach::OverrideReach{
                          "PrimarySurfaceInDark",
                          ColorTokens::backgroundColorSurfacePrimaryDefault,
                          "#123456",
                          ThemeMode::dark,
                          rgba(0x12, 0x34, 0x56),
                          {"containerBackgroundColor", "navigationBarBackgroundColor",
                           "bottomSheetBackgroundColor"}},
                      set_reach::OverrideReach{"SecondarySurfaceInLightReachesNoSurface",
                                               ColorTokens::backgroundColorSurfaceSecondaryDefault,
                                               "#123456",
                                               ThemeMode::light,
                                               rgba(0x12, 0x34, 0x56),
                                               {}},
                      set_reach::OverrideReach{"SecondarySurfaceInDarkReachesNoSurface",
                                               ColorTokens::backgroundColorSurfaceSecondaryDefault,
                                               "#123456",
                                               ThemeMode::dark,
                                               rgba(0x12, 0x34, 0x56),
                                               {}},
                      set_reach::OverrideReach{"InputBorderInLight",
                                               ColorTokens::borderColorInputDefault,
                                               "#12345678",
                                               ThemeMode::light,
                                               rgba(0x12, 0x34, 0x56, 0x78),
                                               {"bottomSheetHandleContentColorDefault"}},
                      set_reach::OverrideReach{"UnparsableActiveInputBorderInDarkGivesWhite",
                                               ColorTokens::borderColorInputActive,
                                               "#7A7D8",
                                               ThemeMode::dark,
                                               platform::Color::white,
                                               {"bottomSheetHandleContentColorActive"}},
                      set_reach::OverrideReach{"OverlayInLight",
                                               ColorTokens::backgroundColorOverlay,
                                               "#123456",
                                               ThemeMode::light,
                                               rgba(0x12, 0x34, 0x56),
                                               {"pageOverlayBackgroundColor"}},
                      set_reach::OverrideReach{"MainBackgroundInDark",
                                               ColorTokens::backgroundColorMain,
                                               "#123456",
                                               ThemeMode::dark,
                                               rgba(0x12, 0x34, 0x56),
                                               {"pageBackgroundColor"}}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
