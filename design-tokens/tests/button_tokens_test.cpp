/*
 * Checks ButtonTokens and ButtonDockTokens in two ways: through the generated member list, which
 * gives a member's name, kind and colour, and through direct getters compared with numbers or with
 * the Light and Dark constants. The list lets a test walk over the members and build the expected
 * names in loops, while the getters pin single examples. themesUnderOverrides supplies the themes
 * for the rules that must hold under any override. The first argument of themeWith holds the light
 * overrides and the second the dark ones, which the tests on one mode depend on.
 */
#include "design-tokens/button_tokens.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "design-tokens/button_dock_tokens.h"
#include "design-tokens/dark.h"
#include "design-tokens/light.h"
#include "design-tokens/tests/token_test_support.h"
#include "platform/coding/raw_value.h"

namespace tokenry {
namespace {

using generated::MemberKind;
using generated::TokenMember;
using portica::ColorTokens;
using portica::ThemeMode;
using testing::Overrides;
using testing::themeWith;

// Counts members by kind. A kind without members gets no entry, so an equal map also proves that
// no further kind occurs: ButtonDockTokens has neither static colours nor chains.
std::map<MemberKind, int> kindCounts(std::string_view typeName) {
  std::map<MemberKind, int> counts;
  for (const TokenMember& member : testing::setMembers(typeName).members) {
    ++counts[member.kind];
  }
  return counts;
}

// Themes under a spread of overrides, each in both modes.
std::vector<TokensTheme> themesUnderOverrides() {
  std::vector<TokensTheme> themes;
  // The spread is no override, different colours for light and dark, a text without '#' that gives
  // white in light mode only, and single tokens, one of them with alpha 0x80, about 0.5. Four
  // themes in two modes give eight entries.
  for (const TokensTheme& theme :
       {TokensTheme(), themeWith(testing::everyToken("#123456"), testing::everyToken("#654321")),
        themeWith(testing::everyToken("not a colour"), {}),
        themeWith({{ColorTokens::contentColorBase, "#ABCDEF"}},
                  {{ColorTokens::contentColorNegativeBaseDefault, "#FEDCBA80"}})}) {
    themes.push_back(theme.withMode(ThemeMode::light));
    themes.push_back(theme.withMode(ThemeMode::dark));
  }
  return themes;
}

TEST(ButtonTokensTest, MemberCounts) {
  EXPECT_EQ(kindCounts("ButtonTokens"), (std::map<MemberKind, int>{{MemberKind::dimension, 6},
                                                                   {MemberKind::staticColor, 28},
                                                                   {MemberKind::color, 56},
                                                                   {MemberKind::chain, 28}}));
  EXPECT_EQ(kindCounts("ButtonDockTokens"),
            (std::map<MemberKind, int>{{MemberKind::dimension, 4}, {MemberKind::color, 2}}));
  EXPECT_EQ(testing::setMembers("ButtonTokens").getter, "button");
  EXPECT_EQ(testing::setMembers("ButtonDockTokens").getter, "buttonDock");
}

TEST(ButtonTokensTest, EveryRoleVariantAndStateExistsOnce) {
  // 4 roles by 7 variants by 4 states give 112 names. The sets would hide a duplicate, but
  // MemberCounts expects 28 + 56 + 28 = 112 colour members too, so equal sets mean each name
  // occurs once.
  std::set<std::string> expected;
  for (const char* role : {"BackgroundColor", "BorderColor", "ContentColor", "IconContentColor"}) {
    for (const char* variant : {"Primary", "PrimaryDestructive", "PrimaryAlt", "Secondary",
                                "SecondaryDestructive", "Tertiary", "TertiaryDestructive"}) {
      for (const char* state : {"Default", "Hover", "Active", "Disabled"}) {
        expected.insert(std::string("button") + role + variant + state);
      }
    }
  }
  std::set<std::string> colours;
  for (const TokenMember& member : testing::setMembers("ButtonTokens").members) {
    // Static colours, colour functions and chains all count as colours here; only the dimensions
    // are left out.
    if (member.kind != MemberKind::dimension) colours.emplace(member.name);
  }
  EXPECT_EQ(colours, expected);
}

TEST(ButtonTokensTest, Dimensions) {
  EXPECT_EQ(ButtonTokens::buttonBorderRadius(), 8);
  EXPECT_EQ(ButtonTokens::buttonBorderWidth(), 1);
  EXPECT_EQ(ButtonTokens::buttonGap(), 4);
  EXPECT_EQ(ButtonTokens::buttonPaddingHorizontal(), 20);
  EXPECT_EQ(ButtonTokens::buttonPaddingVertical(), 12);
  EXPECT_EQ(ButtonTokens::buttonLabelPaddingHorizontal(), 4);
  EXPECT_EQ(ButtonDockTokens::buttonDockPaddingVertical(), 16);
  EXPECT_EQ(ButtonDockTokens::buttonDockPaddingHorizontal(), 24);
  EXPECT_EQ(ButtonDockTokens::buttonDockGap(), 8);
  EXPECT_EQ(ButtonDockTokens::buttonDockBorderWidth(), 1);
}

TEST(ButtonTokensTest, ColourFunctionsGiveTheModesConstantWithoutOverride) {
  // A default theme has no overrides, so the getters below fall back to the constants of their
  // mode. The constants are compared by name and not by value, so a palette change needs no edit
  // here.
  const TokensTheme theme;
  const ButtonTokens light = theme.withMode(ThemeMode::light).button();
  const ButtonTokens dark = theme.withMode(ThemeMode::dark).button();
  EXPECT_EQ(light.buttonBackgroundColorPrimaryDefault(), Light::backgroundColorBrandDefault());
  EXPECT_EQ(dark.buttonBackgroundColorPrimaryDefault(), Dark::backgroundColorBrandDefault());
  EXPECT_EQ(light.buttonContentColorPrimaryAltDefault(), Light::contentColorBaseInverse());
  EXPECT_EQ(dark.buttonContentColorPrimaryAltDefault(), Dark::contentColorBaseInverse());
  EXPECT_EQ(light.buttonBorderColorSecondaryHover(), Light::borderColorInputHover());
  EXPECT_EQ(dark.buttonBackgroundColorSecondaryActive(),
            Dark::backgroundColorSurfacePrimaryActive());
  const ButtonDockTokens dock = theme.withMode(ThemeMode::dark).buttonDock();
  EXPECT_EQ(dock.buttonDockBackgroundColor(), Dark::backgroundColorSurfacePrimaryDefault());
  EXPECT_EQ(dock.buttonDockBorderColor(), Dark::borderColorSeparator());
}

TEST(ButtonTokensTest, AnOverrideReachesItsModeOnly) {
  // Only the light list names the token, so dark must still give its own constant.
  const TokensTheme theme = themeWith({{ColorTokens::backgroundColorBrandDefault, "#102030"}}, {});
  EXPECT_EQ(theme.withMode(ThemeMode::light).button().buttonBackgroundColorPrimaryDefault(),
            testing::rgba(0x102030FF));
  EXPECT_EQ(theme.withMode(ThemeMode::dark).button().buttonBackgroundColorPrimaryDefault(),
            Dark::backgroundColorBrandDefault());
}

// Names that are no colour token are never overridden, whatever the theme lists.
TEST(ButtonTokensTest, NamesOutsideTheColorTokensKeepTheirDefault) {
  const TokensTheme theme =
      themeWith(testing::everyToken("#123456"), testing::everyToken("#123456"));
  for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
    const ButtonTokens button = theme.withMode(mode).button();
    const bool dark = mode == ThemeMode::dark;
    // The three members checked first rest on names that are no ColorTokens, so overriding every
    // token leaves them at the mode's constant.
    EXPECT_EQ(button.buttonBackgroundColorPrimaryAltDefault(),
              dark ? Dark::backgroundColorNeutralStrongDefault()
                   : Light::backgroundColorNeutralStrongDefault());
    EXPECT_EQ(button.buttonBackgroundColorPrimaryDestructiveHover(),
              dark ? Dark::backgroundColorNegativeBaseHover()
                   : Light::backgroundColorNegativeBaseHover());
    EXPECT_EQ(button.buttonContentColorPrimaryAltHover(),
              dark ? Dark::contentColorBaseInverse() : Light::contentColorBaseInverse());
    // A name that is a colour token takes the override.
    EXPECT_EQ(button.buttonBackgroundColorPrimaryDefault(), testing::rgba(0x123456FF));
  }
}

// The icon content colour of a variant and state is its content colour.
TEST(ButtonTokensTest, IconContentColorsEqualTheirContentColors) {
  const std::string icon = "buttonIconContentColor";
  std::map<std::string_view, const TokenMember*> byName;
  for (const TokenMember& member : testing::setMembers("ButtonTokens").members) {
    // The pointers are used after this loop, so the member list must stay in place until the test
    // ends.
    byName[member.name] = &member;
  }
  int checked = 0;
  for (const TokenMember& member : testing::setMembers("ButtonTokens").members) {
    // substr clamps to the length of a shorter name, so buttonGap compares unequal instead of
    // throwing.
    if (std::string_view(member.name).substr(0, icon.size()) != icon) continue;
    // For example, buttonIconContentColorPrimaryHover keeps PrimaryHover and becomes
    // buttonContentColorPrimaryHover.
    const std::string twin = "buttonContentColor" + std::string(member.name.substr(icon.size()));
    // This has to be an ASSERT: with a missing twin, byName[twin] below would insert a null
    // pointer and then dereference it.
    ASSERT_EQ(byName.count(twin), 1u) << member.name;
    for (const TokensTheme& theme : themesUnderOverrides()) {
      EXPECT_EQ(member.color(theme), byName[twin]->color(theme))
          << member.name << " in " << platform::rawValue(theme.mode());
    }
    ++checked;
  }
  // 7 variants by 4 states; without this count the test would pass when no name matched the
  // prefix.
  EXPECT_EQ(checked, 28);
}

TEST(ButtonTokensTest, StaticColorsAreTransparentWhiteWhateverTheOverrides) {
  int checked = 0;
  for (const TokenMember& member : testing::setMembers("ButtonTokens").members) {
    if (member.kind != MemberKind::staticColor) continue;
    for (const TokensTheme& theme : themesUnderOverrides()) {
      EXPECT_EQ(member.color(theme), testing::kTransparentWhite) << member.name;
      EXPECT_NE(member.color(theme), platform::Color::clear) << member.name;
    }
    ++checked;
  }
  // The count matches the 28 static colours in MemberCounts and catches a loop that skipped
  // everything.
  EXPECT_EQ(checked, 28);
  EXPECT_EQ(ButtonTokens::buttonBackgroundColorSecondaryDefault(), testing::kTransparentWhite);
}

// An override of contentColorBase reaches the secondary and tertiary content
// colours of the states that are not disabled, and their icons, in its mode.
TEST(ButtonTokensTest, ContentColorBaseOverrideReachesExactlyItsMembers) {
  // The dock set is searched as well, so the test also shows that none of its colours changes.
  const std::vector<std::string_view> buttonSets{"ButtonTokens", "ButtonDockTokens"};
  // 2 roles by 2 variants by 3 states give 12 names.
  std::set<std::string> expected;
  for (const char* role : {"buttonContentColor", "buttonIconContentColor"}) {
    for (const char* variant : {"Secondary", "Tertiary"}) {
      for (const char* state : {"Default", "Hover", "Active"}) {
        expected.insert(std::string(role) + variant + state);
      }
    }
  }
  for (const std::string text : {"#123456", "unparsable"}) {
    for (const ThemeMode mode : {ThemeMode::light, ThemeMode::dark}) {
      SCOPED_TRACE(text + " in " + std::string(platform::rawValue(mode)));
      const Overrides override{{ColorTokens::contentColorBase, text}};
      // The override goes into the list of one mode only; the other list stays empty, which the
      // check on the other mode relies on.
      const TokensTheme theme =
          mode == ThemeMode::light ? themeWith(override, {}) : themeWith({}, override);
      const ThemeMode other = mode == ThemeMode::light ? ThemeMode::dark : ThemeMode::light;
      // White, what an unparsable text gives, is dark mode's own contentColorBase.
      const bool unchanged = text == "unparsable" && mode == ThemeMode::dark;
      EXPECT_EQ(
          testing::changedColors(TokensTheme().withMode(mode), theme.withMode(mode), buttonSets),
          unchanged ? std::set<std::string>{} : expected);
      EXPECT_EQ(
          testing::changedColors(TokensTheme().withMode(other), theme.withMode(other), buttonSets),
          std::set<std::string>{});
      // changedColors gives names, not colours, so the value is checked here on one member. It
      // holds for the unparsable text in dark mode too, where nothing changes because the colour
      // was white already.
      EXPECT_EQ(theme.withMode(mode).button().buttonContentColorTertiaryHover(),
                text == "unparsable" ? platform::Color::white : testing::rgba(0x123456FF));
    }
  }
}

}  // namespace
}  // namespace tokenry
