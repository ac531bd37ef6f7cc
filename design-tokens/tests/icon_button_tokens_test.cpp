/*
 * Pins down the icon button and icon tile sets: how many members they have, what those are called,
 * their values, and which colour override reaches which member. Expected names of icon button
 * colours are not written out but built as a product of role, variant and state, then compared as
 * whole sets with what the set_reach helpers report, so a missing member fails as surely as an
 * extra one. Colours are read by giving a TokensTheme a mode, taking the set from it and calling
 * the getter, while dimensions and static colours need no theme. The override rows at the end run
 * through one parameterised test, which looks for changes in both sets at once.
 */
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
#include "design-tokens/tests/token_test_support.h"
#include "design-tokens/tokens_theme.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using generated::MemberKind;
using portica::ColorTokens;
using portica::ThemeMode;
using set_reach::OverrideReach;
using testing::rgba;

// Both sets are searched together, so an expected set of reached names must list the members of
// either set that change. The strings have to match the names the set_reach helpers know.
const std::vector<std::string_view> kIconSets{"IconButtonTokens", "IconTileTokens"};

// "iconButton" + role + variant + state for every role, variant and state
// given.
std::set<std::string> iconButtonCells(std::initializer_list<std::string_view> roles,
                                      std::initializer_list<std::string_view> variants,
                                      std::initializer_list<std::string_view> states = {
                                          "Default", "Hover", "Active", "Disabled"}) {
  // The result has one name for each combination, so its size is the product of the three list
  // lengths as long as no entry is repeated; a repeated one collapses in the set. For example
  // {"BorderColor"}, {"Primary"}, {"Hover"} gives the single name
  // "iconButtonBorderColorPrimaryHover".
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

// The counts tie in with the grid test below: 28 static colours and 56 colour functions make its
// 84 cells. A new member has to be counted here as well as named there.
TEST(IconButtonTokensTest, SetsHaveTheirGettersAndMembers) {
  set_reach::expectSetShape("IconButtonTokens", "iconButton",
                            {.dimensions = 11, .staticColors = 28, .colorFunctions = 56});
  set_reach::expectSetShape("IconTileTokens", "iconTile", {.dimensions = 2, .colorFunctions = 10});
}

// All 84 cells of role, variant and state exist: the default and disabled
// backgrounds of the four variants without a fill and every border of the
// five variants without one are static, the rest are colour functions.
TEST(IconButtonTokensTest, ColourMembersFormTheGrid) {
  const std::set<std::string> statics =
      set_reach::memberNames("IconButtonTokens", MemberKind::staticColor);
  // One role, four variants and two states give 8 names. Hover and active are left out because
  // those backgrounds are colour functions in these variants.
  std::set<std::string> staticCells = iconButtonCells(
      {"BackgroundColor"}, {"Secondary", "SecondaryDestructive", "Tertiary", "TertiaryDestructive"},
      {"Default", "Disabled"});
  // One role, five variants and the four default states give 20 more names, 28 in all. Both
  // Secondary variants are absent because their borders are colour functions.
  staticCells.merge(iconButtonCells({"BorderColor"}, {"Primary", "PrimaryAlt", "PrimaryDestructive",
                                                      "Tertiary", "TertiaryDestructive"}));
  EXPECT_EQ(statics, staticCells);

  // Not const, because the static names are added to it. The comparison below is on the union, and
  // as 56 and 28 names can only fill 84 cells without overlap, no cell is both static and a
  // function.
  std::set<std::string> colours = set_reach::memberNames("IconButtonTokens", MemberKind::color);
  colours.insert(statics.begin(), statics.end());
  EXPECT_EQ(colours, iconButtonCells({"BackgroundColor", "BorderColor", "ContentColor"},
                                     {"Primary", "PrimaryAlt", "PrimaryDestructive", "Secondary",
                                      "SecondaryDestructive", "Tertiary", "TertiaryDestructive"}));
}

// No dimension follows the theme's radii: all are constants.
TEST(IconButtonTokensTest, DimensionsCopyTheirScales) {
  // The whole collection is compared, not single entries, so a dimension that is added, dropped or
  // renamed fails here just as a changed value does.
  EXPECT_EQ(set_reach::dimensionValues("IconButtonTokens"),
            (set_reach::Dimensions{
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
  EXPECT_EQ(set_reach::dimensionValues("IconTileTokens"),
            (set_reach::Dimensions{{"iconTilePadding", 16}, {"iconTileBorderRadius", 1000}}));
  // The full radius is the scale's 1000 points, not half a control's height.
  EXPECT_EQ(IconButtonTokens::iconButtonBorderRadiusCircle(), 1000);
}

// Samples one semantic name whose colour is the same in both modes and one whose colour differs,
// so a set that ignored the mode would fail on the second pair.
TEST(IconButtonTokensTest, ColoursWithoutOverridesAreTheModesDefaults) {
  const TokensTheme light = TokensTheme().withMode(ThemeMode::light);
  const TokensTheme dark = TokensTheme().withMode(ThemeMode::dark);

  // backgroundColorBrandDefault: colorBlue500 in both modes.
  EXPECT_EQ(light.iconButton().iconButtonBackgroundColorPrimaryDefault(), rgba(0x4462E4FF));
  EXPECT_EQ(dark.iconButton().iconButtonBackgroundColorPrimaryDefault(), rgba(0x4462E4FF));
  // contentColorSubtle: colorGray700, colorGray300.
  EXPECT_EQ(light.iconTile().iconTileContentColorNeutral(), rgba(0x53565CFF));
  EXPECT_EQ(dark.iconTile().iconTileContentColorNeutral(), rgba(0xD6D8DBFF));
}

// Eight icon button colours have semantic names that are no colour token
// names; every other colour function of both sets can be overridden.
TEST(IconButtonTokensTest, EightColoursAreNeverOverridden) {
  // Two roles, one variant and three states give 6 names. The disabled state is left out since an
  // override does reach it, as the row DisabledBackgroundInLight shows.
  std::set<std::string> neverOverridden = iconButtonCells(
      {"BackgroundColor", "ContentColor"}, {"PrimaryAlt"}, {"Default", "Hover", "Active"});
  neverOverridden.merge(
      iconButtonCells({"BackgroundColor"}, {"PrimaryDestructive"}, {"Hover", "Active"}));
  // Guards the hand-built expectation itself: 6 names plus 2 make 8 only if the two groups share
  // none, because a set keeps one copy of a name.
  ASSERT_EQ(neverOverridden.size(), 8u);
  // The comparison is exact in both directions: a listed colour that became overridable fails, and
  // so does any other colour function that stopped taking overrides. Each mode is asked separately
  // because an override belongs to one mode.
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kIconSets, ThemeMode::light), neverOverridden);
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kIconSets, ThemeMode::dark), neverOverridden);

  // backgroundColorNeutralStrongDefault: colorGray900 in light, colorWhite in dark.
  for (const TokensTheme& theme : set_reach::themesOverridingEverything()) {
    // Checks the value as well as the name: even under a theme that overrides every token, the
    // colour must still be the mode's own default.
    EXPECT_EQ(
        theme.withMode(ThemeMode::light).iconButton().iconButtonBackgroundColorPrimaryAltDefault(),
        rgba(0x22262CFF));
    EXPECT_EQ(
        theme.withMode(ThemeMode::dark).iconButton().iconButtonBackgroundColorPrimaryAltDefault(),
        rgba(0xFFFFFFFF));
  }
}

TEST(IconButtonTokensTest, StaticColoursAreTransparentWhiteWhateverTheTheme) {
  // The loop checks whatever staticColors returns; that there are 28 of them is held by the shape
  // test above. The name is streamed because all iterations fail at the same line.
  for (const auto& [name, color] : set_reach::staticColors("IconButtonTokens")) {
    EXPECT_EQ(color, testing::kTransparentWhite) << name;
  }
  // Transparent white and Color::clear are unequal values, so replacing one with the other would
  // not go unnoticed.
  EXPECT_NE(IconButtonTokens::iconButtonBorderColorPrimaryDefault(), platform::Color::clear);
}

// Empty on purpose: the fixture only gives the override rows a suite of their own, apart from the
// plain tests.
class IconOverrideReachTest : public ::testing::TestWithParam<OverrideReach> {};

TEST_P(IconOverrideReachTest, ChangesExactlyTheMembersOfItsSemanticName) {
  set_reach::expectReach(kIconSets, GetParam());
}

// A row reads as name, overridden token, override text, mode, expected colour and the members that
// must take it. "#123456" has six digits and so becomes opaque 0x123456FF. "0A0D11" lacks the
// hash, "#F5F5F" has five digits and "#" has none, so these give white instead of leaving the
// default in place. An empty set of members means that nothing in either set may change.
INSTANTIATE_TEST_SUITE_P(
    IconButtonTokensTest, IconOverrideReachTest,
    ::testing::Values(
        OverrideReach{"SubtleContentInDark",
                      ColorTokens::contentColorSubtle,
                      "#123456",
                      ThemeMode::dark,
                      rgba(0x123456FF),
                      {"iconTileContentColorNeutral"}},
        OverrideReach{"SeparatorInLightReachesNoIcon",
                      ColorTokens::borderColorSeparator,
                      "#123456",
                      ThemeMode::light,
                      rgba(0x123456FF),
                      {}},
        OverrideReach{"BaseContentInLight", ColorTokens::contentColorBase, "#123456",
                      ThemeMode::light, rgba(0x123456FF),
                      iconButtonCells({"ContentColor"}, {"Secondary", "Tertiary"},
                                      {"Default", "Hover", "Active"})},
        OverrideReach{"UnparsableBaseContentInLightGivesWhite", ColorTokens::contentColorBase,
                      "0A0D11", ThemeMode::light, platform::Color::white,
                      iconButtonCells({"ContentColor"}, {"Secondary", "Tertiary"},
                                      {"Default", "Hover", "Active"})},
        OverrideReach{"UnparsablePrimarySurfaceHoverInLightGivesWhite",
                      ColorTokens::backgroundColorSurfacePrimaryHover, "#F5F5F", ThemeMode::light,
                      platform::Color::white,
                      iconButtonCells({"BackgroundColor"},
                                      {"Secondary", "SecondaryDestructive", "Tertiary",
                                       "TertiaryDestructive"},
                                      {"Hover"})},
        OverrideReach{"BrandBackgroundInDark",
                      ColorTokens::backgroundColorBrandDefault,
                      "#123456",
                      ThemeMode::dark,
                      rgba(0x123456FF),
                      {"iconButtonBackgroundColorPrimaryDefault"}},
        OverrideReach{"UnparsableNegativeContentInDarkGivesWhite",
                      ColorTokens::contentColorNegativeBaseDefault, "#", ThemeMode::dark,
                      platform::Color::white,
                      [] {
                        // Built in a lambda that is called on the spot, because the expected set
                        // mixes grid cells with a name from the other set: 2 variants by 3 states
                        // give 6 names, and the tile's makes 7.
                        std::set<std::string> reached = iconButtonCells(
                            {"ContentColor"}, {"SecondaryDestructive", "TertiaryDestructive"},
                            {"Default", "Hover", "Active"});
                        reached.insert("iconTileContentColorNegative");
                        return reached;
                      }()},
        OverrideReach{
            "DisabledBackgroundInLight", ColorTokens::backgroundColorDisabledDefault, "#123456",
            ThemeMode::light, rgba(0x123456FF),
            iconButtonCells({"BackgroundColor"}, {"Primary", "PrimaryAlt", "PrimaryDestructive"},
                            {"Disabled"})}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
