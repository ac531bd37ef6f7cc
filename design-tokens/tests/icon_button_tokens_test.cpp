#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/icon_button_tokens.h"
#include "design-tokens/icon_tile_tokens.h"
#include "design-tokens/tests/token_set_reach.h"
#include "design-tokens/tokens_theme.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using generated::MemberKind;
using portica::ColorTokens;
using portica::ThemeMode;
using set_reach::colorText;
using set_reach::rgba;

const std::vector<std::string_view> kIconSets{"iconButton", "iconTile"};

// "iconButton" + role + variant + state for every role, variant and state
// given.
std::set<std::string> iconButtonCells(std::initializer_list<std::string_view> roles,
                                      std::initializer_list<std::string_view> variants,
                                      std::initializer_list<std::string_view> states = {
                                          "Default", "Hover", "Active", "Disabled"}) {
  std::set<std::string> names;
  for (std::string_view role : roles) {
    for (std::string_view variant : variants) {
      for (std::string_view state : states) {
        names.insert("iconButton" + std::string(role) + std::string(variant) + std::string(state));
      }
    }
  }
  return names;
}

TEST(IconButtonTokens, SetsHaveTheirMembers) {
  set_reach::expectMemberCounts({
      {"iconButton", {.dimensions = 11, .staticColors = 28, .colorFunctions = 56}},
      {"iconTile", {.dimensions = 2, .colorFunctions = 10}},
  });
}

// All 84 cells of role, variant and state exist: the default and disabled
// backgrounds of the four variants without a fill and every border of the
// five variants without one are static, the rest are colour functions.
TEST(IconButtonTokens, ColourMembersFormTheGrid) {
  const std::set<std::string> statics =
      set_reach::memberNames("iconButton", MemberKind::staticColor);
  std::set<std::string> staticCells = iconButtonCells(
      {"BackgroundColor"}, {"Secondary", "SecondaryDestructive", "Tertiary", "TertiaryDestructive"},
      {"Default", "Disabled"});
  staticCells.merge(iconButtonCells({"BorderColor"}, {"Primary", "PrimaryAlt", "PrimaryDestructive",
                                                      "Tertiary", "TertiaryDestructive"}));
  EXPECT_EQ(statics, staticCells);

  std::set<std::string> colours = set_reach::memberNames("iconButton", MemberKind::color);
  colours.insert(statics.begin(), statics.end());
  EXPECT_EQ(colours, iconButtonCells({"BackgroundColor", "BorderColor", "ContentColor"},
                                     {"Primary", "PrimaryAlt", "PrimaryDestructive", "Secondary",
                                      "SecondaryDestructive", "Tertiary", "TertiaryDestructive"}));
}

// No dimension follows the theme's radii: all are constants.
TEST(IconButtonTokens, DimensionsCopyTheirScales) {
  EXPECT_EQ(set_reach::dimensionValues("iconButton"), (set_reach::Dimensions{
                                                          {"iconButtonBorderRadiusNone", 0},
                                                          {"iconButtonBorderRadiusSoft", 6},
                                                          {"iconButtonBorderRadiusDefault", 8},
                                                          {"iconButtonBorderRadiusCircle", 1000},
                                                          {"iconButtonBorderWidth", 1},
                                                          {"iconButtonPaddingHorizontalL", 12},
                                                          {"iconButtonPaddingHorizontalM", 6},
                                                          {"iconButtonPaddingHorizontalS", 0},
                                                          {"iconButtonPaddingVerticalL", 12},
                                                          {"iconButtonPaddingVerticalM", 6},
                                                          {"iconButtonPaddingVerticalS", 0},
                                                      }));
  EXPECT_EQ(set_reach::dimensionValues("iconTile"),
            (set_reach::Dimensions{{"iconTilePadding", 16}, {"iconTileBorderRadius", 1000}}));
  // The full radius is the scale's 1000 points, not half a control's height.
  EXPECT_EQ(IconButtonTokens::iconButtonBorderRadiusCircle(), 1000);
}

TEST(IconButtonTokens, ColoursWithoutOverridesAreTheModesDefaults) {
  const TokensTheme light = TokensTheme().withMode(ThemeMode::light);
  const TokensTheme dark = TokensTheme().withMode(ThemeMode::dark);

  // backgroundColorBrandDefault: colorBlue500 in both modes.
  EXPECT_EQ(colorText(light.iconButton().iconButtonBackgroundColorPrimaryDefault()),
            colorText(rgba(0x44, 0x62, 0xE4)));
  EXPECT_EQ(colorText(dark.iconButton().iconButtonBackgroundColorPrimaryDefault()),
            colorText(rgba(0x44, 0x62, 0xE4)));
  // contentColorSubtle: colorGray700, colorGray300.
  EXPECT_EQ(colorText(light.iconTile().iconTileContentColorNeutral()),
            colorText(rgba(0x53, 0x56, 0x5C)));
  EXPECT_EQ(colorText(dark.iconTile().iconTileContentColorNeutral()),
            colorText(rgba(0xD6, 0xD8, 0xDB)));
}

// Eight icon button colours have semantic names that are no colour token
// names; every other colour function of both sets can be overridden.
TEST(IconButtonTokens, EightColoursAreNeverOverridden) {
  std::set<std::string> neverOverridden = iconButtonCells(
      {"BackgroundColor", "ContentColor"}, {"PrimaryAlt"}, {"Default", "Hover", "Active"});
  neverOverridden.merge(
      iconButtonCells({"BackgroundColor"}, {"PrimaryDestructive"}, {"Hover", "Active"}));
  ASSERT_EQ(neverOverridden.size(), 8u);
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kIconSets, ThemeMode::light), neverOverridden);
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kIconSets, ThemeMode::dark), neverOverridden);

  // backgroundColorNeutralStrongDefault: colorGray900 in light, colorWhite in dark.
  const TokensTheme theme = set_reach::themeOverridingAll("#123456");
  EXPECT_EQ(colorText(theme.withMode(ThemeMode::light)
                          .iconButton()
                          .iconButtonBackgroundColorPrimaryAltDefault()),
            colorText(rgba(0x22, 0x26, 0x2C)));
  EXPECT_EQ(colorText(theme.withMode(ThemeMode::dark)
                          .iconButton()
                          .iconButtonBackgroundColorPrimaryAltDefault()),
            colorText(rgba(0xFF, 0xFF, 0xFF)));
}

TEST(IconButtonTokens, StaticColoursAreTransparentWhiteWhateverTheTheme) {
  for (const auto& [name, text] : set_reach::staticColorTexts("iconButton")) {
    EXPECT_EQ(text, colorText(set_reach::kTransparentWhite)) << name;
  }
  EXPECT_FALSE(IconButtonTokens::iconButtonBorderColorPrimaryDefault() == platform::Color::clear);
}

class IconOverrideReachTest : public ::testing::TestWithParam<set_reach::OverrideReach> {};

TEST_P(IconOverrideReachTest, ChangesExactlyTheMembersOfItsSemanticName) {
  set_reach::expectReach(kIconSets, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    IconButtonTokens, IconOverrideReachTest,
    ::testing::Values(
        set_reach::OverrideReach{"SubtleContentInDark",
                                 ColorTokens::contentColorSubtle,
                                 "#123456",
                                 ThemeMode::dark,
                                 rgba(0x12, 0x34, 0x56),
                                 {"iconTileContentColorNeutral"}},
        set_reach::OverrideReach{"SeparatorInLightReachesNoIcon",
                                 ColorTokens::borderColorSeparator,
                                 "#123456",
                                 ThemeMode::light,
                                 rgba(0x12, 0x34, 0x56),
                                 {}},
        set_reach::OverrideReach{"BaseContentInLight", ColorTokens::contentColorBase, "#123456",
                                 ThemeMode::light, rgba(0x12, 0x34, 0x56),
                                 iconButtonCells({"ContentColor"}, {"Secondary", "Tertiary"},
                                                 {"Default", "Hover", "Active"})},
        set_reach::OverrideReach{"UnparsableBaseContentInLightGivesWhite",
                                 ColorTokens::contentColorBase, "0A0D11", ThemeMode::light,
                                 platform::Color::white,
                                 iconButtonCells({"ContentColor"}, {"Secondary", "Tertiary"},
                                                 {"Default", "Hover", "Active"})},
        set_reach::OverrideReach{"UnparsablePrimarySurfaceHoverInLightGivesWhite",
                                 ColorTokens::backgroundColorSurfacePrimaryHover, "#F5F5F",
                                 ThemeMode::light, platform::Color::white,
                                 iconButtonCells({"BackgroundColor"},
                                                 {"Secondary", "SecondaryDestructive", "Tertiary",
                                                  "TertiaryDestructive"},
                                                 {"Hover"})},
        set_reach::OverrideReach{"BrandBackgroundInDark",
                                 ColorTokens::backgroundColorBrandDefault,
                                 "#123456",
                                 ThemeMode::dark,
                                 rgba(0x12, 0x34, 0x56),
                                 {"iconButtonBackgroundColorPrimaryDefault"}},
        set_reach::OverrideReach{"UnparsableNegativeContentInDarkGivesWhite",
                                 ColorTokens::contentColorNegativeBaseDefault, "#", ThemeMode::dark,
                                 platform::Color::white,
                                 [] {
                                   std::set<std::string> reached = iconButtonCells(
                                       {"ContentColor"},
                                       {"SecondaryDestructive", "TertiaryDestructive"},
                                       {"Default", "Hover", "Active"});
                                   reached.insert("iconTileContentColorNegative");
                                   return reached;
                                 }()},
        set_reach::OverrideReach{
            "DisabledBackgroundInLight", ColorTokens::backgroundColorDisabledDefault, "#123456",
            ThemeMode::light, rgba(0x12, 0x34, 0x56),
            iconButtonCells({"BackgroundColor"}, {"Primary", "PrimaryAlt", "PrimaryDestructive"},
                            {"Disabled"})}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
