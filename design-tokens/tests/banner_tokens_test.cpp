#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/banner_tokens.h"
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

const std::vector<std::string_view> kBannerSets{"banner"};
constexpr std::string_view kBannerStatuses[] = {"Neutral", "Info", "Positive", "Negative",
                                                "Warning"};

// "banner" + role + variant + status for every status.
std::set<std::string> bannerRow(std::string_view role, std::string_view variant) {
  std::set<std::string> names;
  for (std::string_view status : kBannerStatuses) {
    names.insert("banner" + std::string(role) + std::string(variant) + std::string(status));
  }
  return names;
}

// The rows of every role in `roles` and variant in `variants`.
std::set<std::string> bannerRows(std::initializer_list<std::string_view> roles,
                                 std::initializer_list<std::string_view> variants) {
  std::set<std::string> names;
  for (std::string_view role : roles) {
    for (std::string_view variant : variants) names.merge(bannerRow(role, variant));
  }
  return names;
}

TEST(BannerTokens, SetHasItsMembers) {
  set_reach::expectMemberCounts(
      {{"banner", {.dimensions = 7, .staticColors = 15, .colorFunctions = 35}}});
}

// All fifty combinations of role, variant and status exist; the primary
// border and both icon backgrounds are the static ones.
TEST(BannerTokens, ColourMembersFormTheGrid) {
  std::set<std::string> colours = set_reach::memberNames("banner", MemberKind::color);
  const std::set<std::string> statics = set_reach::memberNames("banner", MemberKind::staticColor);
  std::set<std::string> staticRows =
      bannerRows({"BorderColor", "IconBackgroundColor"}, {"Primary"});
  staticRows.merge(bannerRow("IconBackgroundColor", "Secondary"));
  EXPECT_EQ(statics, staticRows);
  colours.insert(statics.begin(), statics.end());
  EXPECT_EQ(colours, bannerRows({"BackgroundColor", "BorderColor", "ContentColor",
                                 "IconBackgroundColor", "IconContentColor"},
                                {"Primary", "Secondary"}));
}

TEST(BannerTokens, DimensionsCopyTheirScales) {
  EXPECT_EQ(set_reach::dimensionValues("banner"), (set_reach::Dimensions{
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

TEST(BannerTokens, WarningBackgroundWithoutOverrides) {
  // backgroundColorWarningSubtleDefault: colorApricot200, colorApricot800.
  EXPECT_EQ(
      colorText(
          TokensTheme().withMode(ThemeMode::light).banner().bannerBackgroundColorPrimaryWarning()),
      colorText(rgba(0xFF, 0xEC, 0x9D)));
  EXPECT_EQ(
      colorText(
          TokensTheme().withMode(ThemeMode::dark).banner().bannerBackgroundColorPrimaryWarning()),
      colorText(rgba(0x69, 0x35, 0x18)));
}

// Every colour of the banner has a colour token as its semantic name, so a
// theme that overrides every token reaches every colour function.
TEST(BannerTokens, EveryColourFunctionCanBeOverridden) {
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kBannerSets, ThemeMode::light),
            std::set<std::string>{});
  EXPECT_EQ(set_reach::colorFunctionsNeverOverridden(kBannerSets, ThemeMode::dark),
            std::set<std::string>{});
}

TEST(BannerTokens, StaticColoursAreTransparentWhiteWhateverTheTheme) {
  for (const auto& [name, text] : set_reach::staticColorTexts("banner")) {
    EXPECT_EQ(text, colorText(set_reach::kTransparentWhite)) << name;
  }
  EXPECT_FALSE(BannerTokens::bannerBorderColorPrimaryInfo() == platform::Color::clear);
}

// Whatever the status, the secondary background is the primary surface and
// the secondary icon colour is the primary one, with or without overrides.
TEST(BannerTokens, SecondaryColoursFollowTheirRules) {
  for (const TokensTheme& theme : {TokensTheme(), set_reach::themeOverridingAll("#123456")}) {
    for (ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
      const TokensTheme moded = theme.withMode(mode);
      const BannerTokens banner = moded.banner();
      const std::string surface =
          colorText(moded.color(ColorTokens::backgroundColorSurfacePrimaryDefault));
      EXPECT_EQ(colorText(banner.bannerBackgroundColorSecondaryNeutral()), surface);
      EXPECT_EQ(colorText(banner.bannerBackgroundColorSecondaryInfo()), surface);
      EXPECT_EQ(colorText(banner.bannerBackgroundColorSecondaryPositive()), surface);
      EXPECT_EQ(colorText(banner.bannerBackgroundColorSecondaryNegative()), surface);
      EXPECT_EQ(colorText(banner.bannerBackgroundColorSecondaryWarning()), surface);

      EXPECT_EQ(colorText(banner.bannerIconContentColorSecondaryNeutral()),
                colorText(banner.bannerIconContentColorPrimaryNeutral()));
      EXPECT_EQ(colorText(banner.bannerIconContentColorSecondaryInfo()),
                colorText(banner.bannerIconContentColorPrimaryInfo()));
      EXPECT_EQ(colorText(banner.bannerIconContentColorSecondaryPositive()),
                colorText(banner.bannerIconContentColorPrimaryPositive()));
      EXPECT_EQ(colorText(banner.bannerIconContentColorSecondaryNegative()),
                colorText(banner.bannerIconContentColorPrimaryNegative()));
      EXPECT_EQ(colorText(banner.bannerIconContentColorSecondaryWarning()),
                colorText(banner.bannerIconContentColorPrimaryWarning()));
    }
  }
}

class BannerOverrideReachTest : public ::testing::TestWithParam<set_reach::OverrideReach> {};

TEST_P(BannerOverrideReachTest, ChangesExactlyTheMembersOfItsSemanticName) {
  set_reach::expectReach(kBannerSets, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    BannerTokens, BannerOverrideReachTest,
    ::testing::Values(set_reach::OverrideReach{"SubtleContentInDark",
                                               ColorTokens::contentColorSubtle,
                                               "#123456",
                                               ThemeMode::dark,
                                               rgba(0x12, 0x34, 0x56),
                                               {"bannerIconContentColorPrimaryNeutral",
                                                "bannerIconContentColorSecondaryNeutral"}},
                      set_reach::OverrideReach{"UnparsableSubtleContentInLightGivesWhite",
                                               ColorTokens::contentColorSubtle,
                                               "#53565",
                                               ThemeMode::light,
                                               platform::Color::white,
                                               {"bannerIconContentColorPrimaryNeutral",
                                                "bannerIconContentColorSecondaryNeutral"}},
                      // The primary borders are static and stay transparent.
                      set_reach::OverrideReach{"SeparatorInLightReachesTheSecondaryBorders",
                                               ColorTokens::borderColorSeparator, "#123456",
                                               ThemeMode::light, rgba(0x12, 0x34, 0x56),
                                               bannerRow("BorderColor", "Secondary")},
                      set_reach::OverrideReach{
                          "UnparsableBaseContentInLightGivesWhite", ColorTokens::contentColorBase,
                          "0A0D11", ThemeMode::light, platform::Color::white,
                          bannerRows({"ContentColor"}, {"Primary", "Secondary"})},
                      set_reach::OverrideReach{"PrimarySurfaceInDarkReachesTheSecondaryBackgrounds",
                                               ColorTokens::backgroundColorSurfacePrimaryDefault,
                                               "#123456", ThemeMode::dark, rgba(0x12, 0x34, 0x56),
                                               bannerRow("BackgroundColor", "Secondary")}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
