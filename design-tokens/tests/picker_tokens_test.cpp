/*
 * Checks the tokens of the combobox, select and country select against fixed values, against
 * overridden themes and against one another. Most checks are rows given to shared parameterised
 * suites, where many sets and members go by their names as strings, so a rename in a token set has
 * to be repeated here. The twin test reads the colour functions of two sets, strips each set's
 * prefix and compares what is left, by name and by colour. The last test compares the country
 * select's backgrounds with its own default.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design-tokens/combobox_tokens.h"
#include "design-tokens/country_select_tokens.h"
#include "design-tokens/search_tokens.h"
#include "design-tokens/select_tokens.h"
#include "design-tokens/tests/token_set_probe.h"
#include "design-tokens/text_input_tokens.h"
#include "design-tokens/tokens_theme.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using portica::ColorTokens;
using portica::ThemeMode;
using testing::rgba;
using testing::TokenSetDefaultColorTest;
using testing::TokenSetDimensionTest;
using testing::TokenSetMemberCountTest;
using testing::TokenSetOverrideCoverageTest;
using testing::TokenSetOverrideReachTest;

// The country select colours no icon.
template <class Set>
concept CountrySelectHasIcon = requires {
  std::declval<const Set&>().countrySelectIconContentColorDefault();
};
// Checked at compile time: the concept is satisfied only if the call on a const set is well
// formed, so a getter of that name added to CountrySelectTokens stops the build here. The icon
// members listed further down therefore belong to the combobox and the select alone.
static_assert(!CountrySelectHasIcon<CountrySelectTokens>);

// The sets the override rows below look at. The text input set is outside it, so a row need not
// list its members even when the overridden token colours them too.
const testing::SetGroup pickerSets{"ComboboxTokens", "SelectTokens", "CountrySelectTokens"};

// The first and third numbers in the braces are the dimensions and the colour functions, as the
// row names say, so adding a getter means changing the number and the name together. With sixteen
// colour functions against fourteen, the country select cannot be the combobox's twin further
// down, where both name lists must match.
INSTANTIATE_TEST_SUITE_P(
    PickerTokens, TokenSetMemberCountTest,
    ::testing::Values(testing::MemberCountRow{"ComboboxHasFiveDimensionsAndFourteenColourFunctions",
                                              "ComboboxTokens",
                                              "combobox",
                                              {5, 0, 14, 0}},
                      testing::MemberCountRow{"SelectHasFiveDimensionsAndFourteenColourFunctions",
                                              "SelectTokens",
                                              "select",
                                              {5, 0, 14, 0}},
                      testing::MemberCountRow{
                          "CountrySelectHasFiveDimensionsAndSixteenColourFunctions",
                          "CountrySelectTokens",
                          "countrySelect",
                          {5, 0, 16, 0}}),
    kit::testing::RowName());

// The three pickers share gap 8, paddings 16 and 12, radius 8 and width 1.
INSTANTIATE_TEST_SUITE_P(
    PickerTokens, TokenSetDimensionTest,
    ::testing::Values(
        testing::DimensionRow{"ComboboxGap", &ComboboxTokens::comboboxGap, 8},
        testing::DimensionRow{"ComboboxPaddingHorizontal",
                              &ComboboxTokens::comboboxPaddingHorizontal, 16},
        testing::DimensionRow{"ComboboxPaddingVertical", &ComboboxTokens::comboboxPaddingVertical,
                              12},
        testing::DimensionRow{"ComboboxBorderRadius", &ComboboxTokens::comboboxBorderRadius, 8},
        testing::DimensionRow{"ComboboxBorderWidth", &ComboboxTokens::comboboxBorderWidth, 1},
        testing::DimensionRow{"SelectGap", &SelectTokens::selectGap, 8},
        testing::DimensionRow{"SelectPaddingHorizontal", &SelectTokens::selectPaddingHorizontal,
                              16},
        testing::DimensionRow{"SelectPaddingVertical", &SelectTokens::selectPaddingVertical, 12},
        testing::DimensionRow{"SelectBorderRadius", &SelectTokens::selectBorderRadius, 8},
        testing::DimensionRow{"SelectBorderWidth", &SelectTokens::selectBorderWidth, 1},
        testing::DimensionRow{"CountrySelectGap", &CountrySelectTokens::countrySelectGap, 8},
        testing::DimensionRow{"CountrySelectPaddingHorizontal",
                              &CountrySelectTokens::countrySelectPaddingHorizontal, 16},
        testing::DimensionRow{"CountrySelectPaddingVertical",
                              &CountrySelectTokens::countrySelectPaddingVertical, 12},
        testing::DimensionRow{"CountrySelectBorderRadius",
                              &CountrySelectTokens::countrySelectBorderRadius, 8},
        testing::DimensionRow{"CountrySelectBorderWidth",
                              &CountrySelectTokens::countrySelectBorderWidth, 1}),
    kit::testing::RowName());

// The pickers' default icon is the subtle content (gray 700, gray 300), where
// the search field's is the placeholder (gray 600, gray 400).
INSTANTIATE_TEST_SUITE_P(
    PickerTokens, TokenSetDefaultColorTest,
    ::testing::Values(
        testing::DefaultColorRow{"ComboboxIconIsTheSubtleContent",
                                 [](const TokensTheme& theme) {
                                   return theme.combobox().comboboxIconContentColorDefault();
                                 },
                                 0x53565CFF, 0xD6D8DBFF},
        testing::DefaultColorRow{
            "SelectIconIsTheSubtleContent",
            [](const TokensTheme& theme) { return theme.select().selectIconContentColorDefault(); },
            0x53565CFF, 0xD6D8DBFF},
        testing::DefaultColorRow{
            "SearchIconIsThePlaceholder",
            [](const TokensTheme& theme) { return theme.search().searchIconContentColorDefault(); },
            0x63676DFF, 0x92959BFF},
        testing::DefaultColorRow{"ComboboxInvalidIconIsTheNegativeContent",
                                 [](const TokensTheme& theme) {
                                   return theme.combobox().comboboxIconContentColorInvalid();
                                 },
                                 0xD31127FF, 0xFEC9C4FF},
        testing::DefaultColorRow{"SelectDisabledIconIsTheDisabledContent",
                                 [](const TokensTheme& theme) {
                                   return theme.select().selectIconContentColorDisabled();
                                 },
                                 0x92959BFF, 0x6F7277FF},
        testing::DefaultColorRow{"CountrySelectHoverBackgroundIsTheInputBackground",
                                 [](const TokensTheme& theme) {
                                   return theme.countrySelect().countrySelectBackgroundColorHover();
                                 },
                                 0xFFFFFFFF, 0x22262CFF}),
    kit::testing::RowName());

// Each row overrides one token in one mode, then gives the members that must follow and the colour
// they take. The strings also cover parsing: #123456 has no alpha and becomes 0x123456FF, #1A2B
// doubles each digit into 0x11AA22BB, and #12345 with its five digits is no colour and gives white
// instead of leaving the default. An empty list, as in the separator row, says that no picker
// colour follows the token.
INSTANTIATE_TEST_SUITE_P(
    PickerTokens, TokenSetOverrideReachTest,
    ::testing::Values(
        testing::OverrideReachRow{
            "SubtleContentInDarkReachesTheDefaultIcons",
            pickerSets,
            ColorTokens::contentColorSubtle,
            "#123456",
            ThemeMode::dark,
            {"comboboxIconContentColorDefault", "selectIconContentColorDefault"},
            rgba(0x123456FF)},
        testing::OverrideReachRow{
            "SubtleContentInLightReachesTheDefaultIcons",
            pickerSets,
            ColorTokens::contentColorSubtle,
            "#1A2B",
            ThemeMode::light,
            {"comboboxIconContentColorDefault", "selectIconContentColorDefault"},
            rgba(0x11AA22BB)},
        testing::OverrideReachRow{
            "InputBackgroundInDarkReachesEveryEnabledCountryBackground",
            pickerSets,
            ColorTokens::backgroundColorInputDefault,
            "#123456",
            ThemeMode::dark,
            {"comboboxBackgroundColorDefault", "selectBackgroundColorDefault",
             "countrySelectBackgroundColorDefault", "countrySelectBackgroundColorHover",
             "countrySelectBackgroundColorActive", "countrySelectBackgroundColorInvalid"},
            rgba(0x123456FF)},
        testing::OverrideReachRow{"NegativeContentInLightReachesContentAndIcon",
                                  pickerSets,
                                  ColorTokens::contentColorNegativeBaseDefault,
                                  "#123456",
                                  ThemeMode::light,
                                  {"comboboxContentColorInvalid", "comboboxIconContentColorInvalid",
                                   "selectContentColorInvalid", "selectIconContentColorInvalid",
                                   "countrySelectContentColorInvalid"},
                                  rgba(0x123456FF)},
        testing::OverrideReachRow{"SeparatorInLightReachesNothing",
                                  pickerSets,
                                  ColorTokens::borderColorSeparator,
                                  "#123456",
                                  ThemeMode::light,
                                  {},
                                  rgba(0x123456FF)},
        testing::OverrideReachRow{
            "UnparsableBaseContentInLightGivesWhite",
            pickerSets,
            ColorTokens::contentColorBase,
            "#12345",
            ThemeMode::light,
            {"comboboxContentColorDefault", "selectContentColorDefault",
             "countrySelectContentColorDefault", "countrySelectContentColorHover",
             "countrySelectContentColorActive"},
            platform::Color::white}),
    kit::testing::RowName());

// Every semantic name of these sets is a colour token.
INSTANTIATE_TEST_SUITE_P(PickerTokens, TokenSetOverrideCoverageTest,
                         ::testing::Values(testing::OverrideCoverageRow{
                             "EveryColourFunctionTakesOverrides", pickerSets, {}}),
                         kit::testing::RowName());

// A set's colour functions keyed by their names less the set's prefix.
std::map<std::string, platform::Color> pickerColorsByRoleAndState(std::string_view typeName,
                                                                  std::string_view prefix,
                                                                  const TokensTheme& theme) {
  // Sorted by key, so two sets that declare their getters in different orders still give lists
  // that can be compared one to one.
  std::map<std::string, platform::Color> colors;
  for (auto& reading : testing::readColorFunctions({typeName}, theme)) {
    // A non-fatal check, since the ASSERT macros return without a value and cannot be used in a
    // function that returns a map. A name with another prefix is reported and the loop carries on.
    EXPECT_TRUE(reading.name.starts_with(prefix)) << reading.name;
    // comboboxIconContentColorDefault less combobox and selectIconContentColorDefault less select
    // both become IconContentColorDefault, the key under which the twins meet. If a key came up
    // twice, emplace would keep the first colour.
    colors.emplace(reading.name.substr(prefix.size()), reading.color);
  }
  return colors;
}

// One pair of sets to compare. Type name and prefix are both written out because a set is looked
// up by its type while its getters begin with the prefix, as in CountrySelectTokens and
// countrySelect.
struct PickerTwinRow {
  const char* name;
  const char* typeName;
  const char* prefix;
  const char* twinTypeName;
  const char* twinPrefix;
};

// googletest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the row. Without it a failure would print the bytes of the struct, which are mere pointers.
void PrintTo(const PickerTwinRow& row, std::ostream* out) {
  *out << row.name;
}

class PickerTwinTest : public ::testing::TestWithParam<PickerTwinRow> {};

// With every colour token overridden by a colour of its own, equal colours
// mean equal semantic names.
TEST_P(PickerTwinTest, GivesTheTwinsColourForEveryRoleAndState) {
  const auto& row = GetParam();
  // Two themes in two modes make four comparisons per row. The plain theme checks the default
  // colours; the second is needed because different semantic names can share a default shade and
  // would then pass as equal.
  for (const auto& theme : {TokensTheme(), testing::themeOverridingEachTokenApart()}) {
    for (const auto mode : {ThemeMode::light, ThemeMode::dark}) {
      SCOPED_TRACE(platform::rawValue(mode));
      const auto colors =
          pickerColorsByRoleAndState(row.typeName, row.prefix, theme.withMode(mode));
      const auto twinColors =
          pickerColorsByRoleAndState(row.twinTypeName, row.twinPrefix, theme.withMode(mode));
      // The keys are compared as whole lists so that a role or state found in one set only is
      // reported. Looking up one set's keys in the other would miss extras on the twin's side.
      std::vector<std::string> rolesAndStates;
      std::vector<std::string> twinRolesAndStates;
      for (const auto& [roleAndState, color] : colors) rolesAndStates.push_back(roleAndState);
      for (const auto& [roleAndState, color] : twinColors)
        twinRolesAndStates.push_back(roleAndState);
      EXPECT_EQ(rolesAndStates, twinRolesAndStates);
      for (const auto& [roleAndState, color] : colors) {
        const auto twin = twinColors.find(roleAndState);
        // A key without a twin has already failed in the list comparison above. Skipping it here
        // avoids reading through end() and lets the shared keys still be compared.
        if (twin != twinColors.end()) {
          EXPECT_EQ(color, twin->second) << roleAndState;
        }
      }
    }
  }
}

// A colour function added to one set of a pair has to be added to the other. With sixteen required
// of the country select above, the text input must have sixteen as well.
INSTANTIATE_TEST_SUITE_P(PickerTokens, PickerTwinTest,
                         ::testing::Values(PickerTwinRow{"SelectIsTheCombobox", "SelectTokens",
                                                         "select", "ComboboxTokens", "combobox"},
                                           PickerTwinRow{"CountrySelectIsTheTextInput",
                                                         "CountrySelectTokens", "countrySelect",
                                                         "TextInputTokens", "textInput"}),
                         kit::testing::RowName());

TEST(PickerTokens, CountrySelectBackgroundsOfEnabledStatesAreTheDefaultBackground) {
  // The getters are compared with each other rather than with a literal, so the check holds for
  // whatever background a theme gives, the default one or the overridden one.
  const auto overridden = testing::themeOverriding(ColorTokens::backgroundColorInputDefault,
                                                   "#123456", ThemeMode::light);
  for (const auto& theme : {TokensTheme(), overridden}) {
    for (const auto mode : {ThemeMode::light, ThemeMode::dark}) {
      const auto tokens = theme.withMode(mode).countrySelect();
      const auto background = tokens.countrySelectBackgroundColorDefault();
      EXPECT_EQ(tokens.countrySelectBackgroundColorHover(), background);
      EXPECT_EQ(tokens.countrySelectBackgroundColorActive(), background);
      EXPECT_EQ(tokens.countrySelectBackgroundColorInvalid(), background);
    }
  }
}

}  // namespace
}  // namespace tokenry
