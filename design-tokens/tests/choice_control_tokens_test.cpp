/*
 * Checks the checkbox, radio and switch sets together, since one override can reach members of all
 * three. The absence of certain members is settled at compile time by concepts; the rest is mostly
 * rows for parameterised suites. Those rows cover the member counts, dimensions, the reach of an
 * override, the functions no override reaches, and the default colours. The functions listed as
 * ignoring overrides appear again in the default colour rows, so their colours are pinned too. The
 * last test builds sets directly with a mode, without a theme.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "design-tokens/checkbox_tokens.h"
#include "design-tokens/radio_tokens.h"
#include "design-tokens/switch_tokens.h"
#include "design-tokens/tests/token_set_probe.h"
#include "design-tokens/tokens_theme.h"
#include "platform/graphics/user_interface_style.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using platform::ScopedUserInterfaceStyle;
using platform::UserInterfaceStyle;
using portica::ColorTokens;
using portica::ThemeMode;
using testing::rgba;
using testing::TokenSetDefaultColorTest;
using testing::TokenSetDimensionTest;
using testing::TokenSetMemberCountTest;
using testing::TokenSetOverrideCoverageTest;
using testing::TokenSetOverrideReachTest;

// The radio button has no border radius of its own and no border colour for
// the selected state; the switch has no invalid state.
template <class Set>
concept RadioHasBorderRadius = requires {
  Set::radioBorderRadius();
};
// The concept takes the set as a template parameter so that a missing member makes it false; the
// same requires expression written outside a template would be a compile error. Adding the member
// to RadioTokens stops the build at this line.
static_assert(!RadioHasBorderRadius<RadioTokens>);
template <class Set>
concept RadioHasSelectedBorder = requires {
  std::declval<const Set&>().radioBorderColorSelectedDefault();
};
static_assert(!RadioHasSelectedBorder<RadioTokens>);
// Either half is enough to make this true, so the assertion after it requires both the track and
// the icon member to be absent.
template <class Set>
concept SwitchHasInvalidState = requires {
  std::declval<const Set&>().switchTrackBackgroundColorSelectedInvalid();
}
|| requires {
  std::declval<const Set&>().switchIconContentColorInvalid();
};
static_assert(!SwitchHasInvalidState<SwitchTokens>);

// Each reach row searches all three sets, so its list must hold the members of the checkbox, the
// radio and the switch that take the colour, not just those of one control.
const testing::SetGroup choiceControlSets{"CheckboxTokens", "RadioTokens", "SwitchTokens"};

// In the four counts the first is the dimensions and the third the colour functions, as the row
// names say; the zeros are kinds these sets lack. The third text is the theme's getter, which for
// the switch is switch_ because switch is a C++ keyword. A member added to a set needs its count
// changed here.
INSTANTIATE_TEST_SUITE_P(
    ChoiceControlTokens, TokenSetMemberCountTest,
    ::testing::Values(testing::MemberCountRow{"CheckboxHasSevenDimensionsAnd39ColourFunctions",
                                              "CheckboxTokens",
                                              "checkbox",
                                              {7, 0, 39, 0}},
                      testing::MemberCountRow{"RadioHasSixDimensionsAnd21ColourFunctions",
                                              "RadioTokens",
                                              "radio",
                                              {6, 0, 21, 0}},
                      testing::MemberCountRow{"SwitchHasSevenDimensionsAnd21ColourFunctions",
                                              "SwitchTokens",
                                              "switch_",
                                              {7, 0, 21, 0}}),
    kit::testing::RowName());

// Rows point to the getters themselves and not to their names, so a renamed getter stops the
// build. The controls' own borders are 2 wide while the switch container's is 1, and the container
// radius is 8 for all three controls.
INSTANTIATE_TEST_SUITE_P(
    ChoiceControlTokens, TokenSetDimensionTest,
    ::testing::Values(
        testing::DimensionRow{"SwitchBorderRadiusIsTheFullRadius",
                              &SwitchTokens::switchBorderRadius, 1000},
        testing::DimensionRow{"CheckboxBorderRadiusIs4", &CheckboxTokens::checkboxBorderRadius, 4},
        testing::DimensionRow{"CheckboxBorderWidthIsThick", &CheckboxTokens::checkboxBorderWidth,
                              2},
        testing::DimensionRow{"RadioBorderWidthIsThick", &RadioTokens::radioBorderWidth, 2},
        testing::DimensionRow{"SwitchBorderWidthIsThick", &SwitchTokens::switchBorderWidth, 2},
        testing::DimensionRow{"CheckboxContainerBorderRadiusIs8",
                              &CheckboxTokens::checkboxContainerBorderRadius, 8},
        testing::DimensionRow{"RadioContainerBorderRadiusIs8",
                              &RadioTokens::radioContainerBorderRadius, 8},
        testing::DimensionRow{"SwitchContainerBorderRadiusIs8",
                              &SwitchTokens::switchContainerBorderRadius, 8},
        testing::DimensionRow{"SwitchContainerBorderWidthIs1",
                              &SwitchTokens::switchContainerBorderWidth, 1},
        testing::DimensionRow{"CheckboxPaddingHorizontalIs12",
                              &CheckboxTokens::checkboxPaddingHorizontal, 12},
        testing::DimensionRow{"RadioGapIs8", &RadioTokens::radioGap, 8},
        testing::DimensionRow{"SwitchPaddingVerticalIs12", &SwitchTokens::switchPaddingVertical,
                              12}),
    kit::testing::RowName());

// A row holds its name, the sets, the token, the override text, the mode, the members that take
// the colour and the colour itself. "#GG0000" has the right length, but the scan reads no digit,
// so colorFromHex gives white; "#123456" is opaque and so equals rgba(0x123456FF). The lists cross
// the controls: the separator row expects five checkbox members, one of the radio and one of the
// switch. A member's name need not resemble its token: the radio dot's disabled background follows
// the disabled content colour.
INSTANTIATE_TEST_SUITE_P(
    ChoiceControlTokens, TokenSetOverrideReachTest,
    ::testing::Values(
        testing::OverrideReachRow{
            "SeparatorInLightReachesEveryContainerBorder",
            choiceControlSets,
            ColorTokens::borderColorSeparator,
            "#123456",
            ThemeMode::light,
            {"checkboxContainerBorderColorDefault", "checkboxContainerBorderColorHover",
             "checkboxContainerBorderColorActive", "checkboxContainerBorderColorInvalid",
             "checkboxContainerBorderColorDisabled", "radioContainerBorderColorDefault",
             "switchContainerBorderColor"},
            rgba(0x123456FF)},
        testing::OverrideReachRow{
            "SubtleContentInDarkReachesTheDescriptions",
            choiceControlSets,
            ColorTokens::contentColorSubtle,
            "#123456",
            ThemeMode::dark,
            {"checkboxDescriptionContentColorDefault", "radioDescriptionContentColorDefault",
             "switchDescriptionContentColorDefault"},
            rgba(0x123456FF)},
        testing::OverrideReachRow{
            "UnparsableBaseContentInLightGivesWhiteLabels",
            choiceControlSets,
            ColorTokens::contentColorBase,
            "#GG0000",
            ThemeMode::light,
            {"checkboxLabelContentColorDefault", "radioLabelContentColorDefault",
             "switchLabelContentColorDefault"},
            platform::Color::white},
        testing::OverrideReachRow{
            "InputBackgroundInDarkReachesTheUnselectedBoxes",
            choiceControlSets,
            ColorTokens::backgroundColorInputDefault,
            "#123456",
            ThemeMode::dark,
            {"checkboxBackgroundColorUnselectedDefault", "checkboxBackgroundColorUnselectedHover",
             "checkboxBackgroundColorUnselectedActive", "checkboxBackgroundColorUnselectedInvalid",
             "checkboxBackgroundColorUnselectedDisabled", "checkboxContainerBackgroundColorInvalid",
             "checkboxContainerBackgroundColorDisabled", "radioBackgroundColorUnselected"},
            rgba(0x123456FF)},
        testing::OverrideReachRow{
            "DisabledContentInLightReachesTheRadioDot",
            choiceControlSets,
            ColorTokens::contentColorDisabledDefault,
            "#123456",
            ThemeMode::light,
            {"checkboxLabelContentColorDisabled", "checkboxDescriptionContentColorDisabled",
             "checkboxIconContentColorDisabled", "radioLabelContentColorDisabled",
             "radioDescriptionContentColorDisabled", "radioDotBackgroundColorDisabled",
             "switchLabelContentColorDisabled", "switchDescriptionContentColorDisabled"},
            rgba(0x123456FF)}),
    kit::testing::RowName());

// Nine semantic names here are no colour token, so the ten colour functions on
// them keep their default whatever the integrator overrides.
INSTANTIATE_TEST_SUITE_P(
    ChoiceControlTokens, TokenSetOverrideCoverageTest,
    ::testing::Values(testing::OverrideCoverageRow{
        "OnlyNamesThatAreNoColourTokenIgnoreOverrides",
        choiceControlSets,
        {"radioDotBackgroundColorDefault", "switchTrackBackgroundColorUnselectedDefault",
         "switchTrackBackgroundColorUnselectedHover", "switchTrackBackgroundColorUnselectedActive",
         "switchHandleBackgroundColorDefault", "switchHandleBackgroundColorDisabled",
         "switchIconContentColorDefault", "switchIconContentColorHover",
         "switchIconContentColorActive", "switchIconContentColorDisabled"}}),
    kit::testing::RowName());

// The two numbers are the default colours in light and in dark mode, written as RRGGBBAA, so a
// trailing FF is opaque. Each lambda picks one getter from the theme it is given. Apart from the
// radio border, the rows are the ten functions of the coverage row above, whose colours an
// integrator cannot change.
INSTANTIATE_TEST_SUITE_P(
    ChoiceControlTokens, TokenSetDefaultColorTest,
    ::testing::Values(
        testing::DefaultColorRow{"RadioBorderIsTheInputBorder",
                                 [](const TokensTheme& theme) {
                                   return theme.radio().radioBorderColorUnselectedDefault();
                                 },
                                 0x92959BFF, 0x6F7277FF},
        testing::DefaultColorRow{
            "RadioDotIsAlwaysLight",
            [](const TokensTheme& theme) { return theme.radio().radioDotBackgroundColorDefault(); },
            0xFFFFFFFF, 0xFFFFFFFF},
        testing::DefaultColorRow{"SwitchHandleIsAlwaysLight",
                                 [](const TokensTheme& theme) {
                                   return theme.switch_().switchHandleBackgroundColorDefault();
                                 },
                                 0xFFFFFFFF, 0xFFFFFFFF},
        testing::DefaultColorRow{"SwitchDisabledHandleIsTheDisabledOnDisabledBackground",
                                 [](const TokensTheme& theme) {
                                   // Light and dark differ here, unlike the enabled handle:
                                   // 0x92959B against 0x6F7277, the same pair as the radio border
                                   // in the first row.
                                   return theme.switch_().switchHandleBackgroundColorDisabled();
                                 },
                                 0x92959BFF, 0x6F7277FF},
        testing::DefaultColorRow{"SwitchDisabledIconIsTheDisabledOnDisabledContent",
                                 [](const TokensTheme& theme) {
                                   // The icon is lighter than the disabled handle in light mode,
                                   // 0xE9EBEF on 0x92959B, and darker in dark mode, 0x53565C on
                                   // 0x6F7277.
                                   return theme.switch_().switchIconContentColorDisabled();
                                 },
                                 0xE9EBEFFF, 0x53565CFF},
        testing::DefaultColorRow{"SwitchIconIsTheBrandContent",
                                 [](const TokensTheme& theme) {
                                   // The icon does not depend on the mode, and the next two rows
                                   // darken it step by step: the red byte goes from 0x44 to 0x41
                                   // on hover and 0x3F when active.
                                   return theme.switch_().switchIconContentColorDefault();
                                 },
                                 0x4462E4FF, 0x4462E4FF},
        testing::DefaultColorRow{
            "SwitchHoverIconIsTheBrandHoverContent",
            [](const TokensTheme& theme) { return theme.switch_().switchIconContentColorHover(); },
            0x415EDBFF, 0x415EDBFF},
        testing::DefaultColorRow{
            "SwitchActiveIconIsTheBrandActiveContent",
            [](const TokensTheme& theme) { return theme.switch_().switchIconContentColorActive(); },
            0x3F5AD2FF, 0x3F5AD2FF},
        testing::DefaultColorRow{
            "SwitchUnselectedTrackIsTheNeutralBase",
            [](const TokensTheme& theme) {
              return theme.switch_().switchTrackBackgroundColorUnselectedDefault();
            },
            0x6F7277FF, 0x6F7277FF},
        testing::DefaultColorRow{
            "SwitchUnselectedHoverTrackIsTheNeutralBaseHover",
            [](const TokensTheme& theme) {
              // From 0x6F7277, shared by both modes, the hover colour goes darker in light mode,
              // to 0x6A6D72, and lighter in dark mode, to 0x75787D, so the two values must not be
              // swapped.
              return theme.switch_().switchTrackBackgroundColorUnselectedHover();
            },
            0x6A6D72FF, 0x75787DFF},
        testing::DefaultColorRow{
            "SwitchUnselectedActiveTrackIsTheNeutralBaseActive",
            [](const TokensTheme& theme) {
              // Active moves further the same way as hover, to 0x66 and 0x7A in the red byte.
              return theme.switch_().switchTrackBackgroundColorUnselectedActive();
            },
            0x66696EFF, 0x7A7D82FF}),
    kit::testing::RowName());

// The mode is fixed when the set is made, whatever the device shows later.
TEST(ChoiceControlTokens, SetMadeForOneModeKeepsItUnderTheOtherAppearance) {
  // Both sets are built once, with empty overrides, before the loop sets any appearance, so a
  // colour that changed between passes could only come from the appearance.
  const RadioTokens dark(ThemeMode::dark, CustomerTokens({}, {}));
  const RadioTokens light(ThemeMode::light, CustomerTokens({}, {}));
  for (const auto style :
       {UserInterfaceStyle::light, UserInterfaceStyle::dark, UserInterfaceStyle::unspecified}) {
    // This needs a name: an unnamed temporary would be destroyed at the end of the statement,
    // before the checks run.
    const ScopedUserInterfaceStyle appearance(style);
    // Every pass repeats both checks, so each set is also read under the opposite style and under
    // unspecified.
    EXPECT_EQ(dark.radioBorderColorUnselectedDefault(), rgba(0x6F7277FF));
    EXPECT_EQ(light.radioBorderColorUnselectedDefault(), rgba(0x92959BFF));
  }
}

}  // namespace
}  // namespace tokenry
