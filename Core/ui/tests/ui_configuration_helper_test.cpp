// The report of how the integrator customised the user interface.

#include "Core/analytics/ui_configuration_helper.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "analytics-events/analytics_json_encoder.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::UserInterfaceStyle;
using portica::ColorTokens;

// One row: the theme and device style that go in, and the whole report that must come out, written
// as JSON text.
struct UIConfigurationCase {
  const char* name;
  std::optional<portica::Theme> theme;
  UserInterfaceStyle deviceStyle;
  const char* expected;
};

// Starts from a default theme and lets the row change just the fields it is about, so that what a
// row leaves out keeps its default value.
portica::Theme themeWith(std::function<void(portica::Theme&)> change) {
  portica::Theme theme;
  change(theme);
  return theme;
}

class UIConfigurationHelperTest : public ::testing::TestWithParam<UIConfigurationCase> {};

TEST_P(UIConfigurationHelperTest, SumsUpTheCustomisation) {
  // The device style must be in force before the helper is made and until the report is read, so
  // this object is declared first and lives to the end of the test body.
  platform::ScopedUserInterfaceStyle style(GetParam().deviceStyle);
  const UIConfigurationHelper helper{
      std::make_shared<platform::Screen>(platform::Screen::Size{390, 844}, 3), GetParam().theme};
  // Both sides are parsed before they are compared, so key order and white space do not matter,
  // while a key that is absent, added or of another value still fails the row.
  EXPECT_EQ(nlohmann::json::parse(
                eventline::analyticsJSONEncoder().encodeToString(helper.makeUIConfiguration())),
            nlohmann::json::parse(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Themes, UIConfigurationHelperTest,
    ::testing::Values(
        UIConfigurationCase{"NoThemeOnALightDevice", std::nullopt, UserInterfaceStyle::light,
                            R"({"customUI": false, "textCobrand": false, "logoCobrand": false,
                                "hidePralixLogo": true, "themeConfigured": "Light"})"},
        UIConfigurationCase{"NoThemeOnADarkDevice", std::nullopt, UserInterfaceStyle::dark,
                            R"({"customUI": false, "textCobrand": false, "logoCobrand": false,
                                "hidePralixLogo": true, "themeConfigured": "Dark"})"},
        UIConfigurationCase{"NoThemeUnspecifiedIsAutomatic", std::nullopt,
                            UserInterfaceStyle::unspecified,
                            R"({"customUI": false, "textCobrand": false, "logoCobrand": false,
                                "hidePralixLogo": true, "themeConfigured": "Automatic"})"},
        UIConfigurationCase{
            "EmptyLightColoursAndOneDarkColourAreCustom", themeWith([](auto& theme) {
              // The light map is present but empty and the device is light, so the single dark
              // entry alone has to turn customUI on. It counts although the dark colours are not
              // the ones in use.
              theme.lightColors = std::map<ColorTokens, std::string>{};
              theme.darkColors =
                  std::map<ColorTokens, std::string>{{ColorTokens::contentColorSubtle, "#000000"}};
            }),
            UserInterfaceStyle::light,
            R"({"customUI": true, "textCobrand": false, "logoCobrand": false,
                                "hidePralixLogo": true, "themeConfigured": "Light"})"},
        UIConfigurationCase{"EmptyColourMapsAreNotCustom", themeWith([](auto& theme) {
                              // Both maps are present and hold nothing. The report must look at
                              // their contents: testing just whether the optionals are set would
                              // give customUI true here.
                              theme.lightColors = std::map<ColorTokens, std::string>{};
                              theme.darkColors = std::map<ColorTokens, std::string>{};
                            }),
                            UserInterfaceStyle::light,
                            R"({"customUI": false, "textCobrand": false, "logoCobrand": false,
                                "hidePralixLogo": true, "themeConfigured": "Light"})"},
        UIConfigurationCase{"EmptyBrandingTextIsNoCobrandButAnEmptyLogoIs",
                            themeWith([](auto& theme) {
                              // The first field is the text and the second the logo. Both are
                              // present and empty, yet they are judged differently: an empty text
                              // gives textCobrand false, while a logo counts as soon as it has a
                              // value.
                              theme.branding = portica::Branding{"", ""};
                            }),
                            UserInterfaceStyle::light,
                            R"({"customUI": false, "textCobrand": false, "logoCobrand": true,
                                "hidePralixLogo": true, "themeConfigured": "Light"})"},
        UIConfigurationCase{"DarkModeOnALightDevice", themeWith([](auto& theme) {
                              // The theme's own mode wins over the device: the device is light,
                              // yet the report says Dark. The branding here is the reverse of the
                              // row above, a text with no logo, so the two cobrand flags are seen
                              // to change independently.
                              theme.mode = portica::ThemeMode::dark;
                              theme.branding = portica::Branding{"Acme", std::nullopt};
                            }),
                            UserInterfaceStyle::light,
                            R"({"customUI": false, "textCobrand": true, "logoCobrand": false,
                                "hidePralixLogo": true, "themeConfigured": "Dark"})"},
        UIConfigurationCase{"ThemeWithoutAModeFollowsTheDevice",
                            themeWith([](auto& theme) { theme.id = "brand"; }),
                            UserInterfaceStyle::dark,
                            R"({"customUI": false, "textCobrand": false, "logoCobrand": false,
                                "hidePralixLogo": true, "themeConfigured": "Dark"})"}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
