// The theme, font family and button radius every kit view reads from its
// environment, and pinning a subtree to one mode.

#include "Core/ui/theme/theme_environment.h"

#include <gtest/gtest.h>

#include "Core/assembly/shared_container.h"
#include "design-tokens/dark.h"
#include "design-tokens/font_tokens.h"
#include "design-tokens/light.h"
#include "platform/ui/environment_keys.h"
#include "platform/ui/stacks.h"
#include "platform/ui/state.h"
#include "platform/ui/tests/view_test_support.h"
#include "platform/ui/text.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

namespace ui = platform::ui;
using portica::ColorTokens;

// Checks where the theme, font family and button radius come from when a view reads them: from the
// registered run, from the design tokens when the run has nothing to offer, or from an ancestor
// that set them. Tests register a theme and a font name, then either ask a key for its default
// value directly or mount a small tree whose probes record the environment they were given. The
// registrations live in a container shared by the whole process, so they would carry over into
// later tests if they were not put back.
portica::SdkFont sdkFont(std::string name) {
  return portica::SdkFont{std::move(name), {}};
}

// `resources` is optional and has to be filled before its fonts can be assigned. An empty list
// thus gives a theme that has resources but no fonts, which is a different case from a plain
// Theme{} with no resources at all.
portica::Theme themeWithFonts(std::vector<portica::SdkFont> fonts) {
  portica::Theme theme;
  theme.resources = portica::Resources{};
  theme.resources->fonts = std::move(fonts);
  return theme;
}

// The defaults read the process's container: each test registers what a run
// would and puts the no-run answers back afterwards.
class ThemeEnvironmentTest : public ::testing::Test {
 protected:
  // This does not remove the closures but replaces them with ones returning nullopt, the same
  // answer both factories give when nothing was registered.
  void TearDown() override { registerRun(std::nullopt, std::nullopt); }

  static void registerRun(std::optional<portica::Theme> theme,
                          std::optional<std::string> resolvedFontName) {
    const auto container = SharedContainer::shared();
    // Both closures own copies of their values, since they stay registered after the arguments are
    // gone.
    container->theme().registerClosure([theme] { return theme; });
    container->resolvedFontName().registerClosure([resolvedFontName] { return resolvedFontName; });
  }
};

struct FontFamilyCase {
  const char* name;
  std::optional<portica::Theme> theme;
  std::optional<std::string> resolvedFontName;
  std::string expected;
};

// Deriving from the fixture gives every row its TearDown, so one row's registrations do not reach
// the next.
class FontFamilyDefaultTest : public ThemeEnvironmentTest,
                              public ::testing::WithParamInterface<FontFamilyCase> {};

TEST_P(FontFamilyDefaultTest, TakesTheFirstThatIsPresent) {
  // The order of preference is the resolved name, then the theme's first font, then the tokens'
  // family. With fonts "Brand Sans" and "Other", a resolved "BrandSans-Regular" wins; without it
  // the answer is "Brand Sans", and "Other" is not considered.
  registerRun(GetParam().theme, GetParam().resolvedFontName);
  EXPECT_EQ(FontFamilyKey::defaultValue(), GetParam().expected);
}

// Three rows expect "SF Pro" for different reasons: no theme, a theme with an empty font list, and
// a theme without resources. Each guards a separate check, for instance against taking the first
// element of an empty list. The last argument names the rows, and gtest requires such names to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Runs, FontFamilyDefaultTest,
    ::testing::Values(FontFamilyCase{"NoRunGivesTheTokensSansFamily", std::nullopt, std::nullopt,
                                     "SF Pro"},
                      FontFamilyCase{"TheRegisteredPostScriptNameWins",
                                     themeWithFonts({sdkFont("Brand Sans"), sdkFont("Other")}),
                                     "BrandSans-Regular", "BrandSans-Regular"},
                      FontFamilyCase{"AFailedDownloadLeavesTheDeclaredName",
                                     themeWithFonts({sdkFont("Brand Sans"), sdkFont("Other")}),
                                     std::nullopt, "Brand Sans"},
                      FontFamilyCase{"AThemeWithoutFontsGivesTheTokensFamily", themeWithFonts({}),
                                     std::nullopt, "SF Pro"},
                      FontFamilyCase{"AThemeWithoutResourcesGivesTheTokensFamily", portica::Theme{},
                                     std::nullopt, "SF Pro"}),
    kit::testing::RowName());

TEST_F(ThemeEnvironmentTest, BeforeAnyRunTheTokensOwnDefaultsApply) {
  // Holds the interface style at light for this scope, so the expected light mode does not depend
  // on the setting of the machine.
  platform::ScopedUserInterfaceStyle light(platform::UserInterfaceStyle::light);
  const auto theme = TokensThemeKey::defaultValue();
  EXPECT_EQ(theme.mode(), portica::ThemeMode::light);
  EXPECT_EQ(theme.color(ColorTokens::contentColorBase), tokenry::Light::contentColorBase());
  EXPECT_EQ(FontFamilyKey::defaultValue(), std::string(tokenry::FontTokens::fontFamilySans()));
  EXPECT_EQ(ButtonBorderRadiusKey::defaultValue(),
            tokenry::BorderRadiusTokens(std::nullopt).button());
}

TEST_F(ThemeEnvironmentTest, DefaultsFollowTheRunsTheme) {
  portica::Theme theme;
  theme.mode = portica::ThemeMode::dark;
  // Only the dark map is filled, so finding this colour also shows that the theme's mode picked
  // the map. "#102030" splits into 0x10, 0x20 and 0x30, that is 16, 32 and 48 out of 255, with an
  // alpha of 1.
  theme.darkColors = std::map<ColorTokens, std::string>{{ColorTokens::contentColorBase, "#102030"}};
  theme.dimensions = std::map<portica::DimensionTokens, double>{
      {portica::DimensionTokens::buttonBorderRadius, 20}};
  registerRun(theme, std::nullopt);

  const auto tokensTheme = TokensThemeKey::defaultValue();
  EXPECT_EQ(tokensTheme.mode(), portica::ThemeMode::dark);
  EXPECT_EQ(tokensTheme.color(ColorTokens::contentColorBase),
            (platform::Color{0x10 / 255.0, 0x20 / 255.0, 0x30 / 255.0, 1}));
  EXPECT_EQ(ButtonBorderRadiusKey::defaultValue(), 20);

  // Computed on every read: a new run's theme shows at once.
  registerRun(std::nullopt, std::nullopt);
  EXPECT_EQ(ButtonBorderRadiusKey::defaultValue(),
            tokenry::BorderRadiusTokens(std::nullopt).button());
}

// What a body sees of the environment, kept for the test to read.
struct EnvironmentProbe {
  // Held through a shared pointer so that copies of the probe record into one vector, and so that
  // the const body() can still append to it.
  std::shared_ptr<std::vector<ui::EnvironmentValues>> seen;
  ui::View body() const {
    seen->push_back(ui::useEnvironmentValues());
    return ui::Text("probe");
  }
};

TEST_F(ThemeEnvironmentTest, ADarkPinChangesTheTokenColoursOnly) {
  platform::ScopedUserInterfaceStyle light(platform::UserInterfaceStyle::light);
  auto seen = std::make_shared<std::vector<ui::EnvironmentValues>>();
  ui::testing::TestTree tree(ui::VStack({
      ui::View(EnvironmentProbe{seen}),
      tokensColorScheme(EnvironmentProbe{seen}, portica::ThemeMode::dark),
  }));
  // An assertion that ends the test, because the indexing below needs both entries. The exact
  // count also shows that each probe's body ran once, and the entries follow the order of the
  // children in the stack.
  ASSERT_EQ(seen->size(), 2u);
  const auto& outside = seen->at(0);
  const auto& pinned = seen->at(1);

  EXPECT_EQ(outside.get<TokensThemeKey>().color(ColorTokens::contentColorBase),
            tokenry::Light::contentColorBase());
  EXPECT_EQ(pinned.get<TokensThemeKey>().color(ColorTokens::contentColorBase),
            tokenry::Dark::contentColorBase());
  EXPECT_EQ(pinned.get<TokensThemeKey>().mode(), portica::ThemeMode::dark);
  // The platform's own scheme, which system controls follow, stays light.
  EXPECT_EQ(pinned.get<ui::ColorSchemeKey>(), ui::ColorScheme::light);
  // The light scheme read above is therefore the key's fallback and not something the pin wrote
  // into the subtree.
  EXPECT_FALSE(pinned.contains<ui::ColorSchemeKey>());
}

TEST_F(ThemeEnvironmentTest, AnAncestorsValuesOverrideTheDefaultsForItsSubtree) {
  // Gives the run a font name of its own, so that the first probe shows the registered value while
  // its sibling shows the overrides.
  registerRun(themeWithFonts({sdkFont("Brand Sans")}), "BrandSans-Regular");
  portica::Theme dark;
  dark.mode = portica::ThemeMode::dark;
  auto seen = std::make_shared<std::vector<ui::EnvironmentValues>>();
  ui::testing::TestTree tree(ui::VStack({
      ui::View(EnvironmentProbe{seen}),
      ui::View(EnvironmentProbe{seen})
          .environment<TokensThemeKey>(tokenry::TokensTheme(dark))
          .environment<FontFamilyKey>(std::nullopt)
          .environment<ButtonBorderRadiusKey>(3),
  }));
  ASSERT_EQ(seen->size(), 2u);
  EXPECT_EQ(seen->at(0).get<FontFamilyKey>(), "BrandSans-Regular");
  // A nullopt set by an ancestor counts as a value: the lookup stops there and does not fall back
  // to the registered "BrandSans-Regular".
  EXPECT_EQ(seen->at(1).get<FontFamilyKey>(), std::nullopt);
  EXPECT_EQ(seen->at(1).get<ButtonBorderRadiusKey>(), 3);
  EXPECT_EQ(seen->at(1).get<TokensThemeKey>().mode(), portica::ThemeMode::dark);
}

}  // namespace
}  // namespace core
