/*
 * Pins down the sizes, default colours and override behaviour of the five token sets behind text
 * entry by feeding rows to parameterised tests whose bodies are in token_set_rules_test.cpp.
 * GoogleTest joins rows and bodies by suite name, so both must be linked into the same test
 * program. A row names its sets as strings or carries a function that reads one token; the bodies
 * look up the generated member lists, read them through a TokensTheme and compare with the
 * literals written here. The using declarations are needed because the macro pastes the suite name
 * into identifiers, and ::testing keeps its leading colons because tokenry::testing would
 * otherwise hide GoogleTest's namespace.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design-tokens/field_label_tokens.h"
#include "design-tokens/phone_input_tokens.h"
#include "design-tokens/search_tokens.h"
#include "design-tokens/tests/token_set_probe.h"
#include "design-tokens/text_area_tokens.h"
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

// The search field has no invalid state at all.
template <class Set>
concept SearchHasInvalidState = requires {
  std::declval<const Set&>().searchBorderColorInvalid();
}
|| requires {
  std::declval<const Set&>().searchContentColorInvalid();
};
// Checked while compiling, so adding either function to the search set stops the build here. The
// concept has to be a template: with Set as a parameter a call to a missing member makes the
// requires expression false, whereas outside a template it would be an error. The call goes
// through a const reference, so a non-const member would not be noticed.
static_assert(!SearchHasInvalidState<SearchTokens>);

// Shared by the reach and coverage rows, so an override is checked against all five sets at once
// and a change in a set the row did not expect also fails. Each string must equal a typeName in
// the generated lists, since setMembers throws std::logic_error for a name it cannot find. The
// vector holds string views, which stay valid because they point at string literals.
const testing::SetGroup textFieldSets{"TextInputTokens", "TextAreaTokens", "FieldLabelTokens",
                                      "PhoneInputTokens", "SearchTokens"};

// The four numbers follow the field order of MemberCounts: dimensions, static colours, colour
// functions, chains. The kinds are counted apart, so if one text input colour function became a
// chain, {5, 0, 16, 0} would turn into {5, 0, 15, 1} and the row would fail although the total
// stays 21. With these counts the group has 16 + 11 + 2 + 0 + 11 = 40 colour functions, which are
// what the reach and coverage rows read.
INSTANTIATE_TEST_SUITE_P(
    TextFieldTokens, TokenSetMemberCountTest,
    ::testing::Values(testing::MemberCountRow{"TextInputHasFiveDimensionsAndSixteenColourFunctions",
                                              "TextInputTokens",
                                              "textInput",
                                              {5, 0, 16, 0}},
                      testing::MemberCountRow{"TextAreaHasFiveDimensionsAndElevenColourFunctions",
                                              "TextAreaTokens",
                                              "textArea",
                                              {5, 0, 11, 0}},
                      testing::MemberCountRow{"FieldLabelHasTwoDimensionsAndTwoColourFunctions",
                                              "FieldLabelTokens",
                                              "fieldLabel",
                                              {2, 0, 2, 0}},
                      testing::MemberCountRow{"PhoneInputHasOneDimensionAndNoColour",
                                              "PhoneInputTokens",
                                              "phoneInput",
                                              {1, 0, 0, 0}},
                      testing::MemberCountRow{"SearchHasFiveDimensionsAndElevenColourFunctions",
                                              "SearchTokens",
                                              "search",
                                              {5, 0, 11, 0}}),
    kit::testing::RowName());

// The readers are plain function pointers without a theme argument, so these sizes cannot depend
// on mode or overrides. Values are compared exactly, which is sound because whole numbers of this
// size have an exact double. The rows pin 12 of the 18 dimensions counted above; a new dimension
// fails its count row, but its value is checked only once it gets a row here. The name generator
// must give each row a unique suffix of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    TextFieldTokens, TokenSetDimensionTest,
    ::testing::Values(
        testing::DimensionRow{"SearchBorderRadiusIsTheFullRadius",
                              &SearchTokens::searchBorderRadius, 1000},
        testing::DimensionRow{"TextInputBorderRadiusIs8", &TextInputTokens::textInputBorderRadius,
                              8},
        testing::DimensionRow{"TextAreaBorderRadiusIs8", &TextAreaTokens::textAreaBorderRadius, 8},
        testing::DimensionRow{"FieldLabelPaddingBottomIs4",
                              &FieldLabelTokens::fieldLabelPaddingBottom, 4},
        testing::DimensionRow{"PhoneInputGapIs4", &PhoneInputTokens::phoneInputGap, 4},
        testing::DimensionRow{"SearchGapIs8", &SearchTokens::searchGap, 8},
        testing::DimensionRow{"TextInputGapIs0", &TextInputTokens::textInputGap, 0},
        testing::DimensionRow{"TextAreaGapIs0", &TextAreaTokens::textAreaGap, 0},
        testing::DimensionRow{"FieldLabelGapIs0", &FieldLabelTokens::fieldLabelGap, 0},
        testing::DimensionRow{"TextInputPaddingHorizontalIs16",
                              &TextInputTokens::textInputPaddingHorizontal, 16},
        testing::DimensionRow{"TextAreaPaddingVerticalIs12",
                              &TextAreaTokens::textAreaPaddingVertical, 12},
        testing::DimensionRow{"SearchBorderWidthIs1", &SearchTokens::searchBorderWidth, 1}),
    kit::testing::RowName());

// backgroundColorInputDefault is white in light mode and gray 900 in dark.
INSTANTIATE_TEST_SUITE_P(
    TextFieldTokens, TokenSetDefaultColorTest,
    ::testing::Values(
        testing::DefaultColorRow{"TextInputBackgroundHoverIsTheInputBackground",
                                 [](const TokensTheme& theme) {
                                   // The lambda must capture nothing, as it is converted to the
                                   // plain function pointer in DefaultColorRow. The test calls it
                                   // twice, once per mode, and compares with the numbers split by
                                   // rgba: 0x22262CFF becomes 34/255, 38/255, 44/255 and alpha 1.
                                   return theme.textInput().textInputBackgroundColorHover();
                                 },
                                 0xFFFFFFFF, 0x22262CFF},
        testing::DefaultColorRow{"TextInputBackgroundActiveIsTheInputBackground",
                                 [](const TokensTheme& theme) {
                                   // Equal defaults alone do not show which semantic token was
                                   // asked for: 0xFFFFFFFF is also the dark default of the base
                                   // content. The InputBackgroundInLight reach row settles that by
                                   // overriding the token and listing this function among those
                                   // that change.
                                   return theme.textInput().textInputBackgroundColorActive();
                                 },
                                 0xFFFFFFFF, 0x22262CFF},
        testing::DefaultColorRow{"TextInputBackgroundInvalidIsTheInputBackground",
                                 [](const TokensTheme& theme) {
                                   // No mode is chosen here. The theme passed in has already been
                                   // set to light or dark with withMode, so one reader serves both
                                   // expected colours.
                                   return theme.textInput().textInputBackgroundColorInvalid();
                                 },
                                 0xFFFFFFFF, 0x22262CFF},
        testing::DefaultColorRow{
            "SearchBackgroundIsTheInputBackground",
            [](const TokensTheme& theme) { return theme.search().searchBackgroundColorDefault(); },
            0xFFFFFFFF, 0x22262CFF},
        testing::DefaultColorRow{
            "SearchBorderIsTheInputBorder",
            [](const TokensTheme& theme) { return theme.search().searchBorderColorDefault(); },
            0x92959BFF, 0x6F7277FF},
        testing::DefaultColorRow{
            "SearchContentIsTheBaseContent",
            [](const TokensTheme& theme) { return theme.search().searchContentColorDefault(); },
            0x0A0D11FF, 0xFFFFFFFF},
        testing::DefaultColorRow{
            "SearchPlaceholderIsThePlaceholder",
            [](const TokensTheme& theme) { return theme.search().searchContentColorPlaceholder(); },
            0x63676DFF, 0x92959BFF},
        testing::DefaultColorRow{
            "SearchIconIsThePlaceholderNotTheSubtleContent",
            [](const TokensTheme& theme) { return theme.search().searchIconContentColorDefault(); },
            0x63676DFF, 0x92959BFF},
        testing::DefaultColorRow{
            "SearchActiveBorderIsTheHoverBorder",
            [](const TokensTheme& theme) { return theme.search().searchBorderColorActive(); },
            0x8C8F95FF, 0x75787DFF},
        testing::DefaultColorRow{
            "TextInputActiveBorderIsTheActiveBorder",
            [](const TokensTheme& theme) { return theme.textInput().textInputBorderColorActive(); },
            0x86898FFF, 0x7A7D82FF},
        testing::DefaultColorRow{"FieldLabelHelperIsTheSubtleContent",
                                 [](const TokensTheme& theme) {
                                   // The expected pair differs from the placeholder pair,
                                   // 0x63676DFF and 0x92959BFF, in both modes, so the row fails if
                                   // the helper text is switched to the placeholder token.
                                   return theme.fieldLabel().fieldLabelHelperContentColor();
                                 },
                                 0x53565CFF, 0xD6D8DBFF}),
    kit::testing::RowName());

// A member counts as changed only if its colour differs from the default in the row's mode, so the
// override must not resolve to that default. Bad text gives white, hence those rows use base
// content in light, where the default is 0x0A0D11FF; in dark it is already white and nothing would
// seem to change. "0A0D11" repeats the light default's digits, so accepting it without the hash
// would leave the changed set empty and fail. "#12345680" shows that alpha is kept: 0x80 is
// 128/255. Names are compared as a set, so their order is free.
INSTANTIATE_TEST_SUITE_P(
    TextFieldTokens, TokenSetOverrideReachTest,
    ::testing::Values(
        testing::OverrideReachRow{
            "InputBackgroundInLight",
            textFieldSets,
            ColorTokens::backgroundColorInputDefault,
            "#123456",
            ThemeMode::light,
            {"textInputBackgroundColorDefault", "textInputBackgroundColorHover",
             "textInputBackgroundColorActive", "textInputBackgroundColorInvalid",
             "textAreaBackgroundColorDefault", "searchBackgroundColorDefault"},
            rgba(0x123456FF)},
        testing::OverrideReachRow{"ActiveInputBorderInDarkSkipsTheSearchField",
                                  textFieldSets,
                                  ColorTokens::borderColorInputActive,
                                  "#123456",
                                  ThemeMode::dark,
                                  {"textInputBorderColorActive", "textAreaBorderColorActive"},
                                  rgba(0x123456FF)},
        testing::OverrideReachRow{"HoverInputBorderInLightReachesTheActiveSearchBorder",
                                  textFieldSets,
                                  ColorTokens::borderColorInputHover,
                                  "#123456",
                                  ThemeMode::light,
                                  {"textInputBorderColorHover", "textAreaBorderColorHover",
                                   "searchBorderColorHover", "searchBorderColorActive"},
                                  rgba(0x123456FF)},
        testing::OverrideReachRow{
            "PlaceholderInDarkReachesTheSearchIcon",
            textFieldSets,
            ColorTokens::contentColorPlaceholder,
            "#12345680",
            ThemeMode::dark,
            {"textInputContentColorPlaceholder", "textAreaContentColorPlaceholder",
             "searchContentColorPlaceholder", "searchIconContentColorDefault"},
            rgba(0x12345680)},
        testing::OverrideReachRow{"SubtleContentInDarkReachesOnlyTheHelperText",
                                  textFieldSets,
                                  ColorTokens::contentColorSubtle,
                                  "#123456",
                                  ThemeMode::dark,
                                  {"fieldLabelHelperContentColor"},
                                  rgba(0x123456FF)},
        testing::OverrideReachRow{"SeparatorInLightReachesNothing",
                                  textFieldSets,
                                  ColorTokens::borderColorSeparator,
                                  "#123456",
                                  ThemeMode::light,
                                  {},
                                  rgba(0x123456FF)},
        testing::OverrideReachRow{"UnparsableBaseContentInLightGivesWhite",
                                  textFieldSets,
                                  ColorTokens::contentColorBase,
                                  "#GG0000",
                                  ThemeMode::light,
                                  {"textInputContentColorDefault", "textInputContentColorHover",
                                   "textInputContentColorActive", "textAreaContentColorDefault",
                                   "fieldLabelLabelContentColor", "searchContentColorDefault"},
                                  platform::Color::white},
        testing::OverrideReachRow{"BaseContentWithoutHashInLightGivesWhite",
                                  textFieldSets,
                                  ColorTokens::contentColorBase,
                                  "0A0D11",
                                  ThemeMode::light,
                                  {"textInputContentColorDefault", "textInputContentColorHover",
                                   "textInputContentColorActive", "textAreaContentColorDefault",
                                   "fieldLabelLabelContentColor", "searchContentColorDefault"},
                                  platform::Color::white}),
    kit::testing::RowName());

// Every semantic name of these sets is a colour token.
INSTANTIATE_TEST_SUITE_P(TextFieldTokens, TokenSetOverrideCoverageTest,
                         ::testing::Values(testing::OverrideCoverageRow{
                             "EveryColourFunctionTakesOverrides", textFieldSets, {}}),
                         kit::testing::RowName());

}  // namespace
}  // namespace tokenry
