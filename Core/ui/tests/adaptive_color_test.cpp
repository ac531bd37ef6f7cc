// Light and dark colour pairs: which of the two each resolution picks, the
// named pairs and the palette they are built from.

#include "Core/ui/theme/adaptive_color.h"

#include <gtest/gtest.h>

#include <thread>

#include "Core/ui/theme/palette.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::Color;
using platform::UserInterfaceStyle;
using portica::ThemeMode;

// Checks which half of a light and dark pair is chosen for a theme mode, a colour scheme or a
// system style, then which channel values the named pairs and some palette entries hold. The
// resolution tests share kPair, whose halves are pure red and pure blue, so a wrong pick cannot
// compare equal. The token tests build their expected colours from hex numbers through opaqueRGB
// and rgbWithAlpha, independently of the palette. Tokens and palette entries are also compared by
// address, because being made once is part of what is checked.
const Color kPairLight{1, 0, 0, 1};
const Color kPairDark{0, 0, 1, 1};
const AdaptiveColor kPair{kPairLight, kPairDark};

// A row with nullopt as its mode leaves the choice to systemStyle; a row with a mode expects that
// mode to win whatever the system says.
struct ModeCase {
  const char* name;
  std::optional<ThemeMode> mode;
  UserInterfaceStyle systemStyle;
  Color expected;
};

class ResolveWithModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ResolveWithModeTest, TheModeDecidesElseTheSystemStyle) {
  // The system style has to be in force before resolve runs, because resolve falls back on it when
  // the row has no mode.
  platform::ScopedUserInterfaceStyle style(GetParam().systemStyle);
  // This overload yields the platform's colour type, so the expected Color goes through uiColor()
  // before the comparison.
  EXPECT_EQ(kPair.resolve(GetParam().mode), GetParam().expected.uiColor());
}

// With no mode, an unspecified system style counts as light: of the three styles, dark alone
// selects the dark half.
INSTANTIATE_TEST_SUITE_P(
    Modes, ResolveWithModeTest,
    ::testing::Values(
        ModeCase{"NoModeOnADarkSystem", std::nullopt, UserInterfaceStyle::dark, kPairDark},
        ModeCase{"NoModeOnALightSystem", std::nullopt, UserInterfaceStyle::light, kPairLight},
        ModeCase{"NoModeUnspecifiedSystem", std::nullopt, UserInterfaceStyle::unspecified,
                 kPairLight},
        ModeCase{"LightOnADarkSystem", ThemeMode::light, UserInterfaceStyle::dark, kPairLight},
        ModeCase{"DarkOnALightSystem", ThemeMode::dark, UserInterfaceStyle::light, kPairDark},
        ModeCase{"DarkOnADarkSystem", ThemeMode::dark, UserInterfaceStyle::dark, kPairDark}),
    kit::testing::RowName());

TEST(AdaptiveColor, SchemesAndStylesPickWithoutTheSystemStyle) {
  // The system stays dark for the whole test, so the light results below show that the argument
  // decided and not the system.
  platform::ScopedUserInterfaceStyle dark(UserInterfaceStyle::dark);
  EXPECT_EQ(kPair.resolve(platform::ui::ColorScheme::dark), kPairDark);
  EXPECT_EQ(kPair.resolve(platform::ui::ColorScheme::light), kPairLight);
  EXPECT_EQ(kPair.resolvedUIColor(UserInterfaceStyle::dark), kPairDark.uiColor());
  EXPECT_EQ(kPair.resolvedUIColor(UserInterfaceStyle::light), kPairLight.uiColor());
  // Unlike a missing mode, the unspecified style never asks the system.
  EXPECT_EQ(kPair.resolvedUIColor(UserInterfaceStyle::unspecified), kPairLight.uiColor());
}

// Maps a channel from 0..255 to 0..1. The divisor is 255.0 because an integer division would give
// 0 for every value from 0 to 254; 0x36 is 54 and becomes about 0.212.
constexpr double pairByte(int value) {
  return value / 255.0;
}
// Splits a number laid out as 0xRRGGBB: 0x3640F5 gives 0x36, 0x40 and 0xF5, that is 54, 64 and
// 245. Red is shifted but not masked, so the number must have no bits above the low 24, or red
// would come out above 1.
Color opaqueRGB(int rgb) {
  return {pairByte(rgb >> 16), pairByte((rgb >> 8) & 0xFF), pairByte(rgb & 0xFF), 1};
}
// The alpha is a fraction and not a byte: 0.1 means a tenth opaque.
Color rgbWithAlpha(int rgb, double alpha) {
  Color color = opaqueRGB(rgb);
  color.alpha = alpha;
  return color;
}

struct TokenCase {
  const char* name;
  // The accessor returns a reference, which lets the test call it twice and compare the two
  // addresses.
  const AdaptiveColor& (*token)();
  Color light;
  Color dark;
};

class AdaptiveColorTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(AdaptiveColorTokenTest, HoldsItsPair) {
  // Bound by reference on purpose: a copy would have an address of its own and the last check
  // would fail.
  const AdaptiveColor& token = GetParam().token();
  EXPECT_EQ(token.light, GetParam().light);
  EXPECT_EQ(token.dark, GetParam().dark);
  EXPECT_EQ(&GetParam().token(), &token) << "made once";
}

// Each half carries its own alpha: BackgroundNegativeSubtle goes from 0.1 in light to 0.3 in dark,
// with another colour as well, while DragHandle is the same opaque colour in both.
INSTANTIATE_TEST_SUITE_P(
    Tokens, AdaptiveColorTokenTest,
    ::testing::Values(TokenCase{"BackgroundAction", AdaptiveColor::backgroundAction,
                                opaqueRGB(0x3640F5), opaqueRGB(0x3640F5)},
                      TokenCase{"ContentAction", AdaptiveColor::contentAction, opaqueRGB(0x3640F5),
                                opaqueRGB(0xF7F9FA)},
                      TokenCase{"BackgroundSurface", AdaptiveColor::backgroundSurface,
                                opaqueRGB(0xFCFCFD), opaqueRGB(0x2B2D33)},
                      TokenCase{"ContentMain", AdaptiveColor::contentMain, opaqueRGB(0x2B2D33),
                                opaqueRGB(0xF7F9FA)},
                      TokenCase{"ContentNegative", AdaptiveColor::contentNegative,
                                opaqueRGB(0xC32F2F), opaqueRGB(0xFFB9B9)},
                      TokenCase{"BackgroundNegativeSubtle", AdaptiveColor::backgroundNegativeSubtle,
                                rgbWithAlpha(0xC32F2F, 0.1), rgbWithAlpha(0x985D61, 0.3)},
                      TokenCase{"BackgroundInfoSubtle", AdaptiveColor::backgroundInfoSubtle,
                                rgbWithAlpha(0x3640F5, 0.1), rgbWithAlpha(0x828FFF, 0.2)},
                      TokenCase{"BackgroundWarningSubtle", AdaptiveColor::backgroundWarningSubtle,
                                rgbWithAlpha(0xE38519, 0.1), rgbWithAlpha(0xFBC27F, 0.2)},
                      TokenCase{"ContentWarning", AdaptiveColor::contentWarning,
                                opaqueRGB(0x9E4B08), opaqueRGB(0xFDA846)},
                      TokenCase{"BackgroundSpinner", AdaptiveColor::backgroundSpinner,
                                rgbWithAlpha(0x636670, 0.15), rgbWithAlpha(0xD5DAE0, 0.15)},
                      TokenCase{"BorderInverseAction", AdaptiveColor::borderInverseAction,
                                Color::white, Color::white},
                      TokenCase{"BackgroundVerificationSpinner",
                                AdaptiveColor::backgroundVerificationSpinner,
                                rgbWithAlpha(0x0A0D11, 0.8), rgbWithAlpha(0x0A0D11, 0.8)},
                      TokenCase{"BackgroundActionSubtleHover",
                                AdaptiveColor::backgroundActionSubtleHover,
                                rgbWithAlpha(0x3640F5, 0.05), rgbWithAlpha(0x3640F5, 0.05)},
                      TokenCase{"DragHandle", AdaptiveColor::dragHandle, opaqueRGB(0xB4BAC5),
                                opaqueRGB(0xB4BAC5)}),
    kit::testing::RowName());

TEST(Palette, TheSharedColoursAreMadeOnceAndOpaque) {
  EXPECT_EQ(Palette::neutralWhite(), Color::white);
  EXPECT_EQ(Palette::error300(), opaqueRGB(0xFC7B7B));
  EXPECT_EQ(Palette::primary500(), Palette::info500());
  // Equal in value but at different addresses: the two names are separate objects, and neither is
  // an alias of the other.
  EXPECT_NE(&Palette::primary500(), &Palette::info500());

  const Color* first = nullptr;
  const Color* second = nullptr;
  {
    // The block around the threads matters: a jthread joins in its destructor, so both pointers
    // are written by the time they are compared. Each thread writes its own variable, so no lock
    // is needed.
    std::jthread a([&] { first = &Palette::success300(); });
    std::jthread b([&] { second = &Palette::success300(); });
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(*first, opaqueRGB(0x51D17B));
}

}  // namespace
}  // namespace core
