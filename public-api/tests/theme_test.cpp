/*
 * Decodes JSON into Theme and ThemeColors, then checks the values, the JSON written back, or the
 * kind and path of the failure. A shared constant fixture serves the larger decode and write-back
 * tests, while small variations sit in two parameter tables. Colour and dimension maps keep just
 * the names that match a known token, and a map left empty by this stays distinct from an absent
 * one. The last tests tie ThemeColors, which has a field per colour, to the names accepted by the
 * maps in Theme.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "public-api/tests/json_test_support.h"
#include "public-api/theme.h"
#include "public-api/theme_colors.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::decoded;
using checks::expectFailure;
using checks::Failure;
using checks::Kind;
using json_checks::expectEncodesAs;
using json_checks::RewriteCase;

// An integrator's theme as it might arrive: a few colour overrides (one of
// them for a token this kit does not know), a corner radius, a replaced icon
// and a custom font.
constexpr std::string_view kThemeFixture = R"({
  "id": "acme-2024",
  "mode": "Dark",
  "branding": {"text": "Acme Bank"},
  "lightColors": {
    "backgroundColorMain": "#FFFFFF",
    "contentColorBase": "#1A1A1A",
    "backgroundColorSparkle": "#FF00FF"
  },
  "darkColors": {
    "backgroundColorMain": "#000000"
  },
  "dimensions": {
    "buttonBorderRadius": 8,
    "cardBorderRadius": 12.5
  },
  "resources": {
    "icons": {
      "Navigation.Close": {
        "location": {"type": "remote", "uri": "https://cdn.acme.test/close.png"},
        "contentDescription": "Close"
      }
    },
    "fonts": [
      {
        "name": "Acme Sans",
        "source": [
          {"location": {"type": "local", "uri": "file:///fonts/AcmeSans.ttf"}, "fontFormat": "ttf"}
        ]
      }
    ]
  },
  "unknownSetting": true
})";

// Compares whole maps, so an unknown name that slipped through would fail the test just as a lost
// override would.
TEST(Theme, DecodesTheFixture) {
  const auto theme = decoded<Theme>(kThemeFixture);
  EXPECT_EQ(theme.id, "acme-2024");
  EXPECT_EQ(theme.mode, ThemeMode::dark);
  ASSERT_TRUE(theme.branding.has_value());
  EXPECT_EQ(theme.branding->text, "Acme Bank");
  // Branding is present with just its text, so its logo must stay unset and not become empty text.
  EXPECT_FALSE(theme.branding->logo.has_value());

  // backgroundColorSparkle from the fixture is missing here on purpose: it matches no token and is
  // dropped without an error.
  const std::map<ColorTokens, std::string> light{{ColorTokens::backgroundColorMain, "#FFFFFF"},
                                                 {ColorTokens::contentColorBase, "#1A1A1A"}};
  EXPECT_EQ(theme.lightColors, light);
  EXPECT_EQ(theme.darkColors,
            (std::map<ColorTokens, std::string>{{ColorTokens::backgroundColorMain, "#000000"}}));
  // Of the two radii in the fixture, cardBorderRadius with 12.5 matches no token and is dropped.
  // The whole number 8 is read as the double 8.0.
  EXPECT_EQ(theme.dimensions,
            (std::map<DimensionTokens, double>{{DimensionTokens::buttonBorderRadius, 8.0}}));

  // Asserted, not just expected, because the lines below dereference the optional and must not run
  // when it is empty.
  ASSERT_TRUE(theme.resources.has_value());
  ASSERT_EQ(theme.resources->icons.size(), 1u);
  // The JSON name "Navigation.Close" maps to navigationExit, so the enumerator's name can't be
  // used to guess the text.
  EXPECT_EQ(theme.resources->icons.at(IconTokens::navigationExit).location,
            ResourceLocation::remote("https://cdn.acme.test/close.png"));
  EXPECT_TRUE(theme.resources->images.empty());
  // Stops the test before fonts[0] would read past the end of an empty list.
  ASSERT_EQ(theme.resources->fonts.size(), 1u);
  EXPECT_EQ(theme.resources->fonts[0],
            (SdkFont{"Acme Sans",
                     {FontSource{ResourceLocation::local("file:///fonts/AcmeSans.ttf"),
                                 FontFormat::ttf}}}));
}

// Writing is not a copy of the input: backgroundColorSparkle, cardBorderRadius and unknownSetting
// are gone. Resources gain empty images, videos and animations, since these are written even when
// the input lacked them, whereas the absent logo is left out.
TEST(Theme, WritesTheFixtureBackWithoutUnknownNames) {
  expectEncodesAs(decoded<Theme>(kThemeFixture), R"({
    "id": "acme-2024",
    "mode": "Dark",
    "branding": {"text": "Acme Bank"},
    "lightColors": {"backgroundColorMain": "#FFFFFF", "contentColorBase": "#1A1A1A"},
    "darkColors": {"backgroundColorMain": "#000000"},
    "dimensions": {"buttonBorderRadius": 8},
    "resources": {
      "icons": {"Navigation.Close": {
        "location": {"type": "remote", "uri": "https://cdn.acme.test/close.png"},
        "contentDescription": "Close"}},
      "images": {}, "videos": {}, "animations": {},
      "fonts": [{"name": "Acme Sans", "source": [
        {"location": {"type": "local", "uri": "file:///fonts/AcmeSans.ttf"}, "fontFormat": "ttf"}]}]
    }
  })");
}

// An empty optional leaves its member out, while an empty map inside one is written as {}. Here
// lightColors appears although it holds nothing, and darkColors doesn't appear.
TEST(Theme, BuiltInCodeEncodesOnlyPresentParts) {
  // The values are matched to members by position, so a change in the order of Theme's members has
  // to be carried over here.
  const Theme theme{
      std::nullopt,
      ThemeMode::light,
      std::nullopt,
      std::map<ColorTokens, std::string>{},
      std::nullopt,
      std::nullopt,
      std::map<DimensionTokens, double>{{DimensionTokens::selectionListItemBorderRadius, 4.5}}};
  expectEncodesAs(theme, R"({"mode": "Light", "lightColors": {},
                             "dimensions": {"selectionListItemBorderRadius": 4.5}})");
}

class ThemeRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

// Checks decoding through what is written again, so a row shows which parts of its input survive.
TEST_P(ThemeRewriteTest, DecodesAndWritesBack) {
  expectEncodesAs(decoded<Theme>(GetParam().json), GetParam().written);
}

// Null members count as absent, so a theme of nulls is written as {}. Names must match exactly: a
// changed capital or a trailing space makes a colour unknown, and "LightColors" is ignored as a
// whole where "lightColors" is read. If just unknown names are given, the map is still written as
// {}. Colour values are kept as plain text, whatever they say. Empty resources come back with four
// empty maps and an empty fonts list.
INSTANTIATE_TEST_SUITE_P(
    Theme, ThemeRewriteTest,
    ::testing::Values(
        RewriteCase{"EmptyObject", "{}", "{}"},
        RewriteCase{"NullMembersAreAbsent",
                    R"({"id": null, "mode": null, "branding": null, "lightColors": null,
                        "darkColors": null, "resources": null, "dimensions": null})",
                    "{}"},
        RewriteCase{"UnknownColourNameDropped",
                    R"({"lightColors": {"backgroundColorMain": "#FFF", "notAToken": "#000"}})",
                    R"({"lightColors": {"backgroundColorMain": "#FFF"}})"},
        RewriteCase{"EmptyColourMapStaysPresent", R"({"darkColors": {}})", R"({"darkColors": {}})"},
        RewriteCase{"OnlyUnknownNamesGiveEmptyMap",
                    R"({"lightColors": {"primary": "#123456"}, "dimensions": {"radius": 3}})",
                    R"({"lightColors": {}, "dimensions": {}})"},
        RewriteCase{"ColourNamesMatchExactly",
                    R"({"lightColors": {"BackgroundColorMain": "#FFF", "backgroundcolormain": "#1",
                                        "backgroundColorMain ": "#2"}})",
                    R"({"lightColors": {}})"},
        RewriteCase{"ColourStringsAreNotValidated",
                    R"({"lightColors": {"contentColorSubtle": "not a colour"}})",
                    R"({"lightColors": {"contentColorSubtle": "not a colour"}})"},
        RewriteCase{"ThemeKeysAreCaseSensitive",
                    R"({"LightColors": {"backgroundColorMain": "#FFF"}, "Mode": "Dark"})", "{}"},
        RewriteCase{"BrandingWithLogo", R"({"branding": {"logo": "https://x/logo.svg"}})",
                    R"({"branding": {"logo": "https://x/logo.svg"}})"},
        RewriteCase{"EmptyResourcesWriteAllMembers", R"({"resources": {}})",
                    R"({"resources": {"icons": {}, "images": {}, "videos": {}, "animations": {},
                                      "fonts": []}})"}),
    kit::testing::RowName());

// Whole and fractional JSON numbers both end up as doubles: 8 reads as 8.0, and 0.25 keeps its
// fraction.
TEST(Theme, DimensionsAreDoubles) {
  const auto theme = decoded<Theme>(R"({"dimensions": {"buttonBorderRadius": 8,
                                         "selectionListItemBorderRadius": 0.25}})");
  ASSERT_TRUE(theme.dimensions.has_value());
  EXPECT_DOUBLE_EQ(theme.dimensions->at(DimensionTokens::buttonBorderRadius), 8.0);
  EXPECT_DOUBLE_EQ(theme.dimensions->at(DimensionTokens::selectionListItemBorderRadius), 0.25);
}

// Three inputs, two outcomes: a map holding just unknown names is present and empty, while a
// missing member and a null one both leave the optional unset.
TEST(Theme, PresentEmptyMapDiffersFromAbsent) {
  const auto empty = decoded<Theme>(R"({"lightColors": {"nope": "#FFF"}})");
  // Guards the dereference on the next line.
  ASSERT_TRUE(empty.lightColors.has_value());
  EXPECT_TRUE(empty.lightColors->empty());
  EXPECT_FALSE(empty.darkColors.has_value());
  EXPECT_FALSE(decoded<Theme>(R"({"lightColors": null})").lightColors.has_value());
}

class ThemeFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(ThemeFailureTest, FailsWithKindAndPath) {
  expectFailure<Theme>(GetParam());
}

// Shows where leniency ends. Null is fine for a whole map but a valueNotFound for a colour inside
// it. Text is required for mode, so 1 is a typeMismatch, while "light" is text but no known mode
// and so dataCorrupted. The path leads to the innermost value, as in
// resources.images.hero.location.type, and such a nested failure rejects the whole theme instead
// of dropping the image.
INSTANTIATE_TEST_SUITE_P(
    Theme, ThemeFailureTest,
    ::testing::Values(
        Failure{"LowerCaseMode", R"({"mode": "light"})", Kind::dataCorrupted, "mode"},
        Failure{"ModeNotText", R"({"mode": 1})", Kind::typeMismatch, "mode"},
        Failure{"ColourNotText", R"({"lightColors": {"backgroundColorMain": 16777215}})",
                Kind::typeMismatch, "lightColors.backgroundColorMain"},
        // The whole object is read before unknown names are dropped.
        Failure{"MalformedColourUnderUnknownName",
                R"({"darkColors": {"backgroundColorMain": "#000", "notAToken": 0}})",
                Kind::typeMismatch, "darkColors.notAToken"},
        Failure{"NullColour", R"({"lightColors": {"backgroundColorMain": null}})",
                Kind::valueNotFound, "lightColors.backgroundColorMain"},
        Failure{"ColoursNotAnObject", R"({"lightColors": "#FFF"})", Kind::typeMismatch,
                "lightColors"},
        Failure{"DimensionNotNumber", R"({"dimensions": {"buttonBorderRadius": "8"}})",
                Kind::typeMismatch, "dimensions.buttonBorderRadius"},
        Failure{"MalformedDimensionUnderUnknownName", R"({"dimensions": {"cardRadius": true}})",
                Kind::typeMismatch, "dimensions.cardRadius"},
        Failure{"IdNotText", R"({"id": 42})", Kind::typeMismatch, "id"},
        Failure{"BrandingTextNotText", R"({"branding": {"text": ["Acme"]}})", Kind::typeMismatch,
                "branding.text"},
        Failure{"ResourcesFailureFailsTheTheme",
                R"({"resources": {"images": {"hero": {"location": {"type": "cloud",
                    "uri": "x"}}}}})",
                Kind::dataCorrupted, "resources.images.hero.location.type"},
        Failure{"NotAnObject", "[]", Kind::typeMismatch, "<root>"}),
    kit::testing::RowName());

// The JSON form rests on these texts and their exact letter case, so renaming a raw value changes
// which themes can be read.
TEST(ThemeTokens, RawValues) {
  EXPECT_EQ(platform::fromRawValue<ThemeMode>("Light"), ThemeMode::light);
  EXPECT_EQ(platform::fromRawValue<ThemeMode>("Dark"), ThemeMode::dark);
  // Near misses and empty text give no mode; there is no fallback to one of the two.
  for (const auto& raw : {"light", "dark", "DARK", ""}) {
    EXPECT_FALSE(platform::fromRawValue<ThemeMode>(raw).has_value()) << raw;
  }
  // The count, together with the first and last case below, pins the extent of the token list. A
  // new colour token has to be matched here and in the map size checked further down.
  EXPECT_EQ(platform::allCases<ColorTokens>().size(), 36u);
  EXPECT_EQ(platform::allCases<ColorTokens>().front(), ColorTokens::backgroundColorBrandActive);
  EXPECT_EQ(platform::allCases<ColorTokens>().back(), ColorTokens::contentColorWarningBaseDefault);
  EXPECT_EQ(platform::rawValue(ColorTokens::borderColorSeparator), "borderColorSeparator");
  EXPECT_FALSE(platform::fromRawValue<ColorTokens>("BorderColorSeparator").has_value());
  EXPECT_EQ(platform::fromRawValue<DimensionTokens>("selectionListItemBorderRadius"),
            DimensionTokens::selectionListItemBorderRadius);
  EXPECT_EQ(platform::allCases<DimensionTokens>().size(), 2u);
}

// An object that sets every colour token to its own name.
std::string everyColour() {
  // Starts as an explicit object because a default nlohmann::json is null and would be dumped as
  // "null" if no token were added.
  nlohmann::json object = nlohmann::json::object();
  for (const auto token : platform::allCases<ColorTokens>()) {
    const std::string name(platform::rawValue(token));
    // With the name as its own value, a colour read into the wrong field or token can be
    // recognised by its text.
    object[name] = name;
  }
  return object.dump();
}

// Feeds the same JSON to ThemeColors and to a theme's colour map, so a token known to one but not
// to the other shows up.
TEST(ThemeColors, HasOneFieldPerColourToken) {
  const std::string json = everyColour();
  const auto colors = decoded<ThemeColors>(json);
  EXPECT_EQ(colors.backgroundColorBrandActive, "backgroundColorBrandActive");
  EXPECT_EQ(colors.contentColorWarningBaseDefault, "contentColorWarningBaseDefault");
  // Goes past the two fields checked above: a colour without a field would be missing from what is
  // written back.
  json_checks::expectRoundTrip<ThemeColors>(json);
  // A theme colour map reads the same member names.
  const auto theme = decoded<Theme>(R"({"lightColors": )" + json + "}");
  ASSERT_TRUE(theme.lightColors.has_value());
  // A smaller size would mean that a name was dropped as unknown.
  EXPECT_EQ(theme.lightColors->size(), 36u);
  expectEncodesAs(*theme.lightColors, json);
}

// ThemeColors ignores unknown names as the maps do, but it has no empty-versus-absent distinction
// per colour map: unset fields are left out, and with none set the result is {}.
TEST(ThemeColors, EmptyObjectHasNoColours) {
  const auto colors = decoded<ThemeColors>(R"({"primary": "#FFF", "BackgroundColorMain": "#1"})");
  EXPECT_FALSE(colors.backgroundColorMain.has_value());
  expectEncodesAs(colors, "{}");
  expectEncodesAs(decoded<ThemeColors>("{}"), "{}");

  // Value initialisation leaves the fields unset, so the single assignment below is the one member
  // written.
  ThemeColors one{};
  one.borderColorInputHover = "#ABCDEF";
  expectEncodesAs(one, R"({"borderColorInputHover": "#ABCDEF"})");
  // ThemeColors is the root here, so the path is the bare member name, without the lightColors
  // prefix that a theme would add.
  expectFailure<ThemeColors>(
      {"ColourNotText", R"({"contentColorBase": 1})", Kind::typeMismatch, "contentColorBase"});
}

}  // namespace
}  // namespace portica
