/*
 * Checks the colours and dimensions of BannerTokens against a grid of names built from role,
 * variant and status. Some tests go through the set_reach helpers, which take the set by its name,
 * and others call the getters of a banner made from a theme in a given mode. The parameterised
 * suite at the end overrides one colour token per row and lists the members that must take the new
 * colour. bannerCells builds the expected names for the grid test and for three of these rows.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/banner_tokens.h"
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

const std::vector<std::string_view> kBannerSets{"BannerTokens"};

// "banner" + role + variant + status, for every role, variant and status.
std::set<std::string> bannerCells(std::initializer_list<std::string_view> roles,
                                  std::initializer_list<std::string_view> variants) {
  // Gives roles times variants times five names, such as bannerBorderColorPrimaryInfo for one role
  // and one variant. Being a set, it compares with the member names whatever order they are
  // declared in.
  std::set<std::string> names;
  for (std::string_view role : roles) {
    for (std::string_view variant : variants) {
      for (std::string_view status : {"Neutral", "Info", "Positive", "Negative", "Warning"}) {
        names.insert("banner" + std::string(role) + std::string(variant) + std::string(status));
      }
    }
  }
  return names;
}

TEST(BannerTokensTest, SetHasItsGetterAndMembers) {
  // The 15 static colours and 35 colour functions add up to the 50 cells of the grid checked
  // below.
  set_reach::expectSetShape("BannerTokens", "banner",
                            {.dimensions = 7, .staticColors = 15, .colorFunctions = 35});
}

// All fifty combinations of role, variant and status exist; the primary
// border and both icon backgrounds are the static ones.
TEST(BannerTokensTest, ColourMembersFormTheGrid) {
  const std::set<std::string> statics =
      set_reach::memberNames("BannerTokens", MemberKind::staticColor);
  // Five border cells and ten icon background cells make the 15 statics. merge moves the names
  // across, and no name is in both sets because the roles differ.
  std::set<std::string> staticCells = bannerCells({"BorderColor"}, {"Primary"});
  staticCells.merge(bannerCells({"IconBackgroundColor"}, {"Primary", "Secondary"}));
  EXPECT_EQ(statics, staticCells);

  // The grid is the union of both kinds: 5 roles by 2 variants by 5 statuses gives 50 names.
  // Together with the counts of 15 and 35 checked above, this leaves no room for a name that is
  // both static and themed.
  std::set<std::string> colours = set_reach::memberNames("BannerTokens", MemberKind::color);
  colours.insert(statics.begin(), statics.end());
  EXPECT_EQ(colours, bannerCells({"BackgroundColor", "BorderColor", "ContentColor",
                                  "IconBackgroundColor", "IconContentColor"},
                                 {"Primary", "Secondary"}));
}

TEST(BannerTokensTest, DimensionsCopyTheirScales) {
  // Compares the whole collection, so a dimension added, removed or renamed fails here as well as
  // a changed value.
  EXPECT_EQ(set_reach::dimensionValues("BannerTokens"), (set_reach::Dimensions{
                                                            {"bannerIconPadding", 0},
                                                            {"bannerIconBorderRadius", 0},
                                                            {"bannerGap", 4},
                                                            {"bannerPadding", 12},
                                                            {"bannerBorderWidth", 1},
                                                            {"bannerBorderRadius", 8},
                                                            {"bannerTextPaddingHorizontal", 4},
                                                        }));
  EXPECT_EQ(BannerTokens::bannerGap(), 4);
}

TEST(BannerTokensTest, WarningBackgroundWithoutOverrides) {
  // backgroundColorWarningSubtleDefault: colorApricot200, colorApricot800.
  EXPECT_EQ(TokensTheme().withMode(ThemeMode::light).banner().bannerBackgroundColorPrimaryWarning(),
            rgba(0xFFEC9DFF));
  EXPECT_EQ(TokensTheme().withMode(ThemeMode::dark).banner().bannerBackgroundColorPrimaryWarning(),
            rgba(0x693518FF));
}

// Every colour of the banner has a colour token as its semantic name, so a
// theme that overrides every token reaches every colour function.
TEST(BannerTokensTest, EveryColourFunctionCanBeOverridden) {
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kBannerSets, ThemeMode::light),
            std::set<std::string>{});
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kBannerSets, ThemeMode::dark),
            std::set<std::string>{});
}

TEST(BannerTokensTest, StaticColoursAreTransparentWhiteWhateverTheTheme) {
  for (const auto& [name, color] : set_reach::staticColors("BannerTokens")) {
    EXPECT_EQ(color, testing::kTransparentWhite) << name;
  }
  // Transparent white and the platform's clear are different values to the comparison, so this
  // static colour cannot become clear without failing here.
  EXPECT_NE(BannerTokens::bannerBorderColorPrimaryInfo(), platform::Color::clear);
}

// Whatever the status, the secondary background is the primary surface and
// the secondary icon colour is the primary one, with or without overrides.
TEST(BannerTokensTest, SecondaryColoursFollowTheirRules) {
  std::vector<TokensTheme> themes = set_reach::themesOverridingEverything();
  // Adds a theme without overrides, so the rules are checked on the default colours too.
  themes.emplace_back();
  for (const TokensTheme& theme : themes) {
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
      const TokensTheme moded = theme.withMode(mode);
      const BannerTokens banner = moded.banner();
      // The expected colour is read from the same theme and mode, so it follows whatever override
      // the theme carries, and the test needs no colour values of its own.
      const platform::Color surface =
          moded.color(ColorTokens::backgroundColorSurfacePrimaryDefault);
      EXPECT_EQ(banner.bannerBackgroundColorSecondaryNeutral(), surface);
      EXPECT_EQ(banner.bannerBackgroundColorSecondaryInfo(), surface);
      EXPECT_EQ(banner.bannerBackgroundColorSecondaryPositive(), surface);
      EXPECT_EQ(banner.bannerBackgroundColorSecondaryNegative(), surface);
      EXPECT_EQ(banner.bannerBackgroundColorSecondaryWarning(), surface);

      // Each secondary icon colour is compared with the primary one of the same status, not with a
      // single shared colour as for the background.
      EXPECT_EQ(banner.bannerIconContentColorSecondaryNeutral(),
                banner.bannerIconContentColorPrimaryNeutral());
      EXPECT_EQ(banner.bannerIconContentColorSecondaryInfo(),
                banner.bannerIconContentColorPrimaryInfo());
      EXPECT_EQ(banner.bannerIconContentColorSecondaryPositive(),
                banner.bannerIconContentColorPrimaryPositive());
      EXPECT_EQ(banner.bannerIconContentColorSecondaryNegative(),
                banner.bannerIconContentColorPrimaryNegative());
      EXPECT_EQ(banner.bannerIconContentColorSecondaryWarning(),
                banner.bannerIconContentColorPrimaryWarning());
    }
  }
}

class BannerOverrideReachTest : public ::testing::TestWithParam<OverrideReach> {};

TEST_P(BannerOverrideReachTest, ChangesExactlyTheMembersOfItsSemanticName) {
  set_reach::expectReach(kBannerSets, GetParam());
}

// Each row holds its name, the token, the override text, the mode, the colour expected and the
// members that take it. "#53565" has five digits and "0A0D11" has no '#', so uiColorFromHex gives
// nullopt for both and the members turn white. The rows with bannerCells expect five, ten and five
// names: one role over one variant, over two, and over one again.
INSTANTIATE_TEST_SUITE_P(
    BannerTokensTest, BannerOverrideReachTest,
    ::testing::Values(
        OverrideReach{
            "SubtleContentInDark",
            ColorTokens::contentColorSubtle,
            "#123456",
            ThemeMode::dark,
            rgba(0x123456FF),
            {"bannerIconContentColorPrimaryNeutral", "bannerIconContentColorSecondaryNeutral"}},
        OverrideReach{
            "UnparsableSubtleContentInLightGivesWhite",
            ColorTokens::contentColorSubtle,
            "#53565",
            ThemeMode::light,
            platform::Color::white,
            {"bannerIconContentColorPrimaryNeutral", "bannerIconContentColorSecondaryNeutral"}},
        // The primary borders are static and stay transparent.
        OverrideReach{"SeparatorInLightReachesTheSecondaryBorders",
                      ColorTokens::borderColorSeparator, "#123456", ThemeMode::light,
                      rgba(0x123456FF), bannerCells({"BorderColor"}, {"Secondary"})},
        OverrideReach{"UnparsableBaseContentInLightGivesWhite", ColorTokens::contentColorBase,
                      "0A0D11", ThemeMode::light, platform::Color::white,
                      bannerCells({"ContentColor"}, {"Primary", "Secondary"})},
        OverrideReach{"PrimarySurfaceInDarkReachesTheSecondaryBackgrounds",
                      ColorTokens::backgroundColorSurfacePrimaryDefault, "#123456", ThemeMode::dark,
                      rgba(0x123456FF), bannerCells({"BackgroundColor"}, {"Secondary"})}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
