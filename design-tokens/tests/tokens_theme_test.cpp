/*
 * Checks how TokensTheme resolves an integrator's theme into a mode, colours and border radii, and
 * how CustomerTokens looks up override texts by name. Colour themes come from themeWith, which
 * takes the light overrides, the dark overrides and an optional mode. A mode that neither the
 * theme nor withMode fixes comes from the interface style, which ScopedUserInterfaceStyle sets
 * until the end of its block, so the order of scopes and reads matters. Expected colours are
 * written as 0xRRGGBBAA.
 */
#include "design-tokens/tokens_theme.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "design-tokens/button_tokens.h"
#include "design-tokens/customer_tokens.h"
#include "design-tokens/tests/token_test_support.h"
#include "platform/coding/raw_value.h"
#include "platform/graphics/user_interface_style.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using platform::ScopedUserInterfaceStyle;
using platform::UserInterfaceStyle;
using portica::ColorTokens;
using portica::ThemeMode;
using testing::Overrides;
using testing::rgba;
using testing::themeWith;

// ---- Mode ----

struct ModeRow {
  std::string name;
  // False builds the TokensTheme without any theme; themeMode is then not looked at.
  bool hasTheme;
  std::optional<ThemeMode> themeMode;
  // Empty leaves withMode uncalled, so the theme or the style decides.
  std::optional<ThemeMode> withMode;
  UserInterfaceStyle style;
  ThemeMode mode;
};

// GoogleTest finds this function through the row's namespace and prints the name in failures
// instead of the row's bytes.
void PrintTo(const ModeRow& row, std::ostream* out) {
  *out << row.name;
}

class TokensThemeModeTest : public ::testing::TestWithParam<ModeRow> {};

TEST_P(TokensThemeModeTest, OverrideOverThemeOverInterfaceStyle) {
  const ModeRow& row = GetParam();
  // Has to live until the last read below, since the mode is worked out at each call and not when
  // the theme is made.
  const ScopedUserInterfaceStyle style(row.style);
  TokensTheme theme = row.hasTheme ? themeWith({}, {}, row.themeMode) : TokensTheme();
  if (row.withMode) {
    theme = theme.withMode(*row.withMode);
  }
  EXPECT_EQ(theme.mode(), row.mode);
  // The set made by button() has to carry the mode the theme had at that moment.
  EXPECT_EQ(theme.button().themeMode(), row.mode);
}

// Rows about precedence give the lower source the opposite mode, so the result shows which one
// answered. In OverrideBeatsThemeMode theme and style are both dark, and only the override can
// give light. LightThemeModeBeatsDarkStyle shows that a theme's light mode is not taken for a
// missing one.
INSTANTIATE_TEST_SUITE_P(
    Modes, TokensThemeModeTest,
    ::testing::Values(
        ModeRow{
            "NoThemeFollowsDarkStyle", false, {}, {}, UserInterfaceStyle::dark, ThemeMode::dark},
        ModeRow{
            "NoThemeFollowsLightStyle", false, {}, {}, UserInterfaceStyle::light, ThemeMode::light},
        ModeRow{"UnspecifiedStyleIsLight",
                false,
                {},
                {},
                UserInterfaceStyle::unspecified,
                ThemeMode::light},
        ModeRow{"ThemeWithoutModeFollowsStyle",
                true,
                {},
                {},
                UserInterfaceStyle::dark,
                ThemeMode::dark},
        ModeRow{"ThemeModeBeatsStyle",
                true,
                ThemeMode::dark,
                {},
                UserInterfaceStyle::light,
                ThemeMode::dark},
        ModeRow{"LightThemeModeBeatsDarkStyle",
                true,
                ThemeMode::light,
                {},
                UserInterfaceStyle::dark,
                ThemeMode::light},
        ModeRow{"OverrideBeatsThemeMode", true, ThemeMode::dark, ThemeMode::light,
                UserInterfaceStyle::dark, ThemeMode::light},
        ModeRow{"OverrideBeatsStyle",
                false,
                {},
                ThemeMode::dark,
                UserInterfaceStyle::light,
                ThemeMode::dark}),
    kit::testing::RowName());

TEST(TokensThemeTest, ModeIsReadOnEveryAccess) {
  // No mode is given, so each read below follows the style in force at that time.
  const TokensTheme theme = themeWith({}, {});
  const ScopedUserInterfaceStyle light(UserInterfaceStyle::light);
  EXPECT_EQ(theme.mode(), ThemeMode::light);
  const ButtonTokens before = theme.button();
  {
    const ScopedUserInterfaceStyle dark(UserInterfaceStyle::dark);
    EXPECT_EQ(theme.mode(), ThemeMode::dark);
    EXPECT_EQ(theme.button().themeMode(), ThemeMode::dark);
    // A set keeps the mode it was made with.
    EXPECT_EQ(before.themeMode(), ThemeMode::light);
    EXPECT_EQ(theme.color(ColorTokens::contentColorBase), rgba(0xFFFFFFFF));
  }
  // The inner scope has ended and light is back. The colour has to follow from white to
  // 0x0A0D11FF, so nothing of the dark reads may be kept.
  EXPECT_EQ(theme.mode(), ThemeMode::light);
  EXPECT_EQ(theme.color(ColorTokens::contentColorBase), rgba(0x0A0D11FF));
}

TEST(TokensThemeTest, WithModeKeepsTheOverrides) {
  // With a light style, the dark results below can come only from the theme's mode or from
  // withMode.
  const ScopedUserInterfaceStyle lightStyle(UserInterfaceStyle::light);
  const TokensTheme dark =
      themeWith({}, {{ColorTokens::contentColorBase, "#123456"}}, ThemeMode::dark);
  EXPECT_EQ(dark.color(ColorTokens::contentColorBase), rgba(0x123456FF));
  const TokensTheme light = dark.withMode(ThemeMode::light);
  EXPECT_EQ(light.mode(), ThemeMode::light);
  EXPECT_EQ(light.color(ColorTokens::contentColorBase), rgba(0x0A0D11FF));
  // Going back to dark finds the override again, so the copy made for light still carries the dark
  // texts. Six digits mean full opacity: #123456 reads as 0x123456FF.
  EXPECT_EQ(light.withMode(ThemeMode::dark).color(ColorTokens::contentColorBase), rgba(0x123456FF));
}

// ---- color(for:) without overrides ----

struct DefaultColorRow {
  ColorTokens token;
  // The last byte is the alpha, so 0x0A0D11CC is the colour 0A0D11 with alpha CC.
  std::uint32_t light;
  std::uint32_t dark;
};

// What each colour token gives without an override, written apart from the
// semantic tables; zero stands for clear.
const DefaultColorRow kDefaultColors[] = {
    {ColorTokens::backgroundColorBrandActive, 0x3F5AD2FF, 0x3F5AD2FF},
    {ColorTokens::backgroundColorBrandDefault, 0x4462E4FF, 0x4462E4FF},
    {ColorTokens::backgroundColorBrandHover, 0x415EDBFF, 0x415EDBFF},
    {ColorTokens::backgroundColorDisabledDefault, 0xE9EBEFFF, 0x53565CFF},
    {ColorTokens::backgroundColorInfoSubtleDefault, 0xE3EBFFFF, 0x2E407DFF},
    {ColorTokens::backgroundColorInputDefault, 0xFFFFFFFF, 0x22262CFF},
    {ColorTokens::backgroundColorMain, 0xF3F5F9FF, 0x0A0D11FF},
    {ColorTokens::backgroundColorNegativeBaseDefault, 0xD31127FF, 0xD31127FF},
    {ColorTokens::backgroundColorNegativeSubtleDefault, 0xFFE4E1FF, 0x942C2CFF},
    {ColorTokens::backgroundColorNeutralSubtleDefault, 0xE9EBEFFF, 0x3F454FFF},
    {ColorTokens::backgroundColorOverlay, 0x0A0D11CC, 0x0A0D11CC},
    {ColorTokens::backgroundColorPositiveSubtleDefault, 0xD7F6C8FF, 0x225123FF},
    {ColorTokens::backgroundColorSurfacePrimaryActive, 0xEBEBEBFF, 0x34373DFF},
    {ColorTokens::backgroundColorSurfacePrimaryDefault, 0xFFFFFFFF, 0x22262CFF},
    {ColorTokens::backgroundColorSurfacePrimaryHover, 0xF5F5F5FF, 0x2B2F35FF},
    {ColorTokens::backgroundColorSurfaceSecondaryDefault, 0, 0},
    {ColorTokens::backgroundColorWarningSubtleDefault, 0xFFEC9DFF, 0x693518FF},
    {ColorTokens::borderColorBrandActive, 0x3F5AD2FF, 0x3F5AD2FF},
    {ColorTokens::borderColorBrandDefault, 0x4462E4FF, 0x4462E4FF},
    {ColorTokens::borderColorBrandHover, 0x415EDBFF, 0x415EDBFF},
    {ColorTokens::borderColorDisabledDefault, 0xE9EBEFFF, 0x53565CFF},
    {ColorTokens::borderColorInputActive, 0x86898FFF, 0x7A7D82FF},
    {ColorTokens::borderColorInputDefault, 0x92959BFF, 0x6F7277FF},
    {ColorTokens::borderColorInputHover, 0x8C8F95FF, 0x75787DFF},
    {ColorTokens::borderColorNegativeBaseDefault, 0xD31127FF, 0xD31127FF},
    {ColorTokens::borderColorSeparator, 0xE9EBEFFF, 0x53565CFF},
    {ColorTokens::contentColorBase, 0x0A0D11FF, 0xFFFFFFFF},
    {ColorTokens::contentColorBrandOnBrand, 0xFFFFFFFF, 0xFFFFFFFF},
    {ColorTokens::contentColorDisabledDefault, 0x92959BFF, 0x6F7277FF},
    {ColorTokens::contentColorInfoBaseDefault, 0x4462E4FF, 0xC8D7FEFF},
    {ColorTokens::contentColorNegativeBaseDefault, 0xD31127FF, 0xFEC9C4FF},
    {ColorTokens::contentColorNegativeOnNegative, 0xFFFFFFFF, 0xFFFFFFFF},
    {ColorTokens::contentColorPlaceholder, 0x63676DFF, 0x92959BFF},
    {ColorTokens::contentColorPositiveBaseDefault, 0x36860FFF, 0xB2ED73FF},
    {ColorTokens::contentColorSubtle, 0x53565CFF, 0xD6D8DBFF},
    {ColorTokens::contentColorWarningBaseDefault, 0xB44F09FF, 0xFFD25CFF},
};

TEST(TokensThemeTest, EveryColorTokenWithoutOverrideGivesItsDefaultInBothModes) {
  // A case added to ColorTokens without a row here changes the count and stops the test before the
  // loop.
  ASSERT_EQ(std::size(kDefaultColors), platform::allCases<ColorTokens>().size());
  // Overrides of the other mode never answer.
  const Overrides everything = testing::everyToken("#123456");
  // Each theme has #123456 for the tokens of the opposite mode and nothing for its own. A lookup
  // in the wrong map would give 0x123456FF, which no row expects.
  for (const auto& [mode, theme] :
       {std::pair{ThemeMode::light, themeWith({}, everything, ThemeMode::light)},
        std::pair{ThemeMode::dark, themeWith(everything, {}, ThemeMode::dark)}}) {
    for (const DefaultColorRow& row : kDefaultColors) {
      SCOPED_TRACE(std::string(platform::rawValue(row.token)) + " in " +
                   std::string(platform::rawValue(mode)));
      EXPECT_EQ(theme.color(row.token), rgba(mode == ThemeMode::dark ? row.dark : row.light));
    }
  }
}

// ---- color(for:) with overrides ----

TEST(TokensThemeTest, OverrideOfTheCurrentModeIsParsed) {
  // The theme has no mode of its own; withMode picks the map to read. Eight digits bring their own
  // alpha, so #FF000080 keeps 80.
  const TokensTheme theme = themeWith({{ColorTokens::borderColorSeparator, "#FF000080"}},
                                      {{ColorTokens::borderColorSeparator, "#0F0"}});
  EXPECT_EQ(theme.withMode(ThemeMode::light).color(ColorTokens::borderColorSeparator),
            rgba(0xFF000080));
  // "#0F0" has three digits: white, not the default.
  EXPECT_EQ(theme.withMode(ThemeMode::dark).color(ColorTokens::borderColorSeparator),
            platform::Color::white);
}

TEST(TokensThemeTest, UnparsableOverridesGiveWhiteNeverTheDefault) {
  // The texts miss the form of # and six or eight hex digits in different ways: no #, too few
  // digits, letters beyond F, a space at either end, a 0x prefix. The last has eight characters
  // after the #, so counting them is not enough; the line end must be refused as no hex digits.
  for (const std::string text :
       {"", "FF0000", "#FFF", "#GG0000", " #FF0000", "#FF0000 ", "0x123456", "#FFFFFF\r\n"}) {
    SCOPED_TRACE(text);
    const TokensTheme theme =
        themeWith({{ColorTokens::contentColorBase, text}}, {{ColorTokens::contentColorBase, text}});
    // The light pass tells white from the default, which is 0x0A0D11FF there; in dark mode the
    // default is 0xFFFFFFFF as well.
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
      EXPECT_EQ(theme.withMode(mode).color(ColorTokens::contentColorBase), platform::Color::white);
    }
  }
}

// This token's default is clear in both modes, and an override given for light must not show up in
// dark.
TEST(TokensThemeTest, SurfaceSecondaryDefaultIsClearUnlessOverridden) {
  const TokensTheme theme =
      themeWith({{ColorTokens::backgroundColorSurfaceSecondaryDefault, "#123456"}}, {});
  EXPECT_EQ(
      theme.withMode(ThemeMode::light).color(ColorTokens::backgroundColorSurfaceSecondaryDefault),
      rgba(0x123456FF));
  EXPECT_EQ(
      theme.withMode(ThemeMode::dark).color(ColorTokens::backgroundColorSurfaceSecondaryDefault),
      platform::Color::clear);
  // Clear must compare unequal to transparent white, though neither can be seen, or the check
  // above could not tell the two apart.
  EXPECT_NE(platform::Color::clear, testing::kTransparentWhite);
}

// ---- CustomerTokens ----

TEST(CustomerTokensTest, GetTokenAnswersExactColorTokenNamesOfItsModeOnly) {
  // The first map holds light texts and the second dark ones, each with a token the other lacks.
  const CustomerTokens tokens({{ColorTokens::borderColorSeparator, "#111111"}},
                              {{ColorTokens::contentColorBase, "#222222"}});
  struct Case {
    std::string name;
    ThemeMode mode;
    const char* text;
  };
  // The name is taken as it stands: a changed capital or a trailing space makes the lookup miss.
  // The name of a button token misses in both modes, since only ColorTokens names are known.
  for (const Case& c :
       {Case{"contentColorBase", ThemeMode::dark, "#222222"},
        Case{"contentColorBase", ThemeMode::light, nullptr},
        Case{"borderColorSeparator", ThemeMode::light, "#111111"},
        Case{"borderColorSeparator", ThemeMode::dark, nullptr},
        Case{"ContentColorBase", ThemeMode::dark, nullptr},
        Case{"contentcolorbase", ThemeMode::dark, nullptr},
        Case{"contentColorBase ", ThemeMode::dark, nullptr}, Case{"", ThemeMode::dark, nullptr},
        Case{"buttonBackgroundColorPrimaryDefault", ThemeMode::light, nullptr},
        Case{"buttonBackgroundColorPrimaryDefault", ThemeMode::dark, nullptr}}) {
    SCOPED_TRACE(c.name + " in " + std::string(platform::rawValue(c.mode)));
    const std::string* text = tokens.getToken(c.name, c.mode);
    if (c.text == nullptr) {
      EXPECT_EQ(text, nullptr);
    } else {
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(*text, c.text);
    }
  }
}

// The text is no colour, yet getToken returns it with its spaces and line end. Parsing belongs to
// the colour lookup, which gives white for such texts.
TEST(CustomerTokensTest, TextsAreKeptAsGiven) {
  const std::string text = " not a colour \r\n";
  const CustomerTokens tokens({{ColorTokens::contentColorBase, text}}, {});
  ASSERT_NE(tokens.getToken("contentColorBase", ThemeMode::light), nullptr);
  EXPECT_EQ(*tokens.getToken("contentColorBase", ThemeMode::light), text);
}

// ---- Border radii ----

struct RadiusRow {
  std::string name;
  bool hasTheme;
  // No value and an empty map are separate cases with the same outcome, 8 for both radii.
  std::optional<std::map<portica::DimensionTokens, double>> dimensions;
  double button;
  double selectionListItem;
};

void PrintTo(const RadiusRow& row, std::ostream* out) {
  *out << row.name;
}

class BorderRadiusTest : public ::testing::TestWithParam<RadiusRow> {};

// The theme is built for every row but left out when hasTheme is false. Radii are passed on
// without arithmetic, so doubles can be compared exactly.
TEST_P(BorderRadiusTest, IntegratorRadiiWithFallbacks) {
  const RadiusRow& row = GetParam();
  portica::Theme theme;
  theme.dimensions = row.dimensions;
  const BorderRadiusTokens radii =
      (row.hasTheme ? TokensTheme(theme) : TokensTheme()).borderRadius();
  EXPECT_EQ(radii.button(), row.button);
  EXPECT_EQ(radii.selectionListItem(), row.selectionListItem);
}

using portica::DimensionTokens;

INSTANTIATE_TEST_SUITE_P(
    Radii, BorderRadiusTest,
    ::testing::Values(
        RadiusRow{"NoTheme", false, std::nullopt, 8, 8},
        RadiusRow{"ThemeWithoutDimensions", true, std::nullopt, 8, 8},
        RadiusRow{"EmptyDimensions", true, std::map<DimensionTokens, double>{}, 8, 8},
        RadiusRow{"ButtonOnlyReachesTheItems", true,
                  std::map<DimensionTokens, double>{{DimensionTokens::buttonBorderRadius, 20}}, 20,
                  20},
        RadiusRow{
            "ItemOnly", true,
            std::map<DimensionTokens, double>{{DimensionTokens::selectionListItemBorderRadius, 4}},
            8, 4},
        RadiusRow{
            "Both", true,
            std::map<DimensionTokens, double>{{DimensionTokens::buttonBorderRadius, 20},
                                              {DimensionTokens::selectionListItemBorderRadius, 4}},
            20, 4},
        RadiusRow{"NegativeAndHugePassUnchecked", true,
                  std::map<DimensionTokens, double>{
                      {DimensionTokens::buttonBorderRadius, -3.5},
                      {DimensionTokens::selectionListItemBorderRadius, 1e300}},
                  -3.5, 1e300}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
