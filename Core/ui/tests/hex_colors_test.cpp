// Core's two hex colour parsers.

#include "Core/ui/theme/hex_colors.h"

#include <gtest/gtest.h>

#include "tests/support/row_name.h"

namespace core {
namespace {

using platform::Color;
using platform::UIColor;

// Runs two table-driven suites over colorFromHex and uiColorFromHex, each row pairing a text with
// the exact result expected. The first parser is handed a fallback colour and returns it for text
// it can't use; the second answers such text with an empty optional. Expected channels are a byte
// divided by 255 and are compared for equality, so the parsers must arrive at the same doubles.
constexpr double hexByte(int value) {
  return value / 255.0;
}

// No channel here is a whole byte over 255 (0.25 would be 63.75), so no parsed text can give this
// colour by accident.
const Color kHexFallback{0.25, 0.5, 0.75, 0.5};
const Color kHexOpaque{hexByte(0x36), hexByte(0x40), hexByte(0xF5), 1};

struct ColorCase {
  const char* name;
  const char* text;
  Color expected;
};

class ColorFromHexTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorFromHexTest, ParsesOrFallsBack) {
  EXPECT_EQ(colorFromHex(GetParam().text, kHexFallback), GetParam().expected);
}

// Length is checked on the characters, the value comes from the digits scanned. "12GG56" passes as
// six characters but reads only 0x12, which as 0x000012 fills blue alone. "0x123456" passes as
// eight, reads 0x00123456, and so ends in opacity 0x56 with red 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ColorFromHexTest,
    ::testing::Values(
        ColorCase{"SixDigits", "3640F5", kHexOpaque}, ColorCase{"WithAHash", "#3640F5", kHexOpaque},
        ColorCase{"LowerCase", "#3640f5", kHexOpaque},
        ColorCase{"BetweenBlanksAndLineBreaks", " \t#3640F5\r\n ", kHexOpaque},
        ColorCase{"EveryHashIsDropped", "#36#40#F5#", kHexOpaque},
        ColorCase{"EightDigitsCarryOpacity", "#3640F580",
                  Color{hexByte(0x36), hexByte(0x40), hexByte(0xF5), hexByte(0x80)}},
        ColorCase{"ThreeDigits", "#364", kHexFallback},
        ColorCase{"FiveDigits", "#3640F", kHexFallback},
        ColorCase{"SevenDigits", "#3640F58", kHexFallback},
        ColorCase{"NoHexDigitAtTheStart", "GG3640", kHexFallback},
        ColorCase{"Empty", "", kHexFallback}, ColorCase{"OnlyHashes", "##", kHexFallback},
        ColorCase{"BlanksOnly", "  \n", kHexFallback},
        // The scan keeps the digits before the first other character.
        ColorCase{"APartialReadKeepsTheDigitsRead", "12GG56", Color{0, 0, hexByte(0x12), 1}},
        ColorCase{"AHexPrefixCountsAsCharacters", "0x123456",
                  Color{0, hexByte(0x12), hexByte(0x34), hexByte(0x56)}},
        // An inner blank is no digit but counts as a character.
        ColorCase{"AnInnerBlankStopsTheScan", "#12 456", Color{0, 0, hexByte(0x12), 1}}),
    kit::testing::RowName());

struct UIColorCase {
  const char* name;
  const char* text;
  std::optional<UIColor> expected;
};

class UIColorFromHexTest : public ::testing::TestWithParam<UIColorCase> {};

// One comparison covers both outcomes: an empty optional equals only another empty one, so a
// rejected text can't pass as black or clear.
TEST_P(UIColorFromHexTest, TakesOnlyAHashAndEightCharacters) {
  EXPECT_EQ(uiColorFromHex(GetParam().text), GetParam().expected);
}

// Nothing is trimmed here, unlike in the first parser. A short scan fills the low byte, which is
// alpha: "#12zzzzzz" reads 0x00000012, black at 18/255. The combining accent adds two bytes but no
// character, so that row still counts eight.
INSTANTIATE_TEST_SUITE_P(
    Texts, UIColorFromHexTest,
    ::testing::Values(
        UIColorCase{"RedAtHalfAlpha", "#FF000080", UIColor(1, 0, 0, hexByte(0x80))},
        UIColorCase{"OpaqueBlack", "#000000FF", UIColor(0, 0, 0, 1)},
        UIColorCase{"SixDigits", "#FF0000", std::nullopt},
        UIColorCase{"ThreeDigits", "#FFF", std::nullopt},
        UIColorCase{"TenDigits", "#FF000080FF", std::nullopt},
        UIColorCase{"NoDigits", "#", std::nullopt},
        UIColorCase{"EightDigitsWithoutAHash", "FF000080", std::nullopt},
        UIColorCase{"ABlankBeforeTheHash", " #FF000080", std::nullopt},
        UIColorCase{"TheScanStopsAtTheFirstOtherCharacter", "#12zzzzzz",
                    UIColor(0, 0, 0, hexByte(0x12))},
        UIColorCase{"APartialReadInTheMiddle", "#12GG5678", UIColor(0, 0, 0, hexByte(0x12))},
        UIColorCase{"AHexPrefixGivesTheLow24Bits", "#0x123456",
                    UIColor(0, hexByte(0x12), hexByte(0x34), hexByte(0x56))},
        UIColorCase{"NoHexDigitAtAll", "#zzzzzzzz", std::nullopt},
        // Characters are counted as a user sees them: "e" with a combining
        // accent is one.
        UIColorCase{"ACombiningMarkCountsWithItsLetter", "#1234567e\xCC\x81",
                    UIColor(hexByte(0x12), hexByte(0x34), hexByte(0x56), hexByte(0x7E))}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
