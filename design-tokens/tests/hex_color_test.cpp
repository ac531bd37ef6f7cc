#include "design-tokens/hex_color.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "design-tokens/tests/token_test_support.h"
#include "tests/support/row_name.h"

namespace tokenry {
namespace {

using testing::rgba;

struct HexRow {
  std::string name;
  std::string text;
  std::optional<platform::Color> color;  // nullopt: no colour
};

void PrintTo(const HexRow& row, std::ostream* out) {
  *out << row.name;
}

class UIColorFromHexTest : public ::testing::TestWithParam<HexRow> {};

TEST_P(UIColorFromHexTest, ParsesAsTheScannerReads) {
  const auto color = uiColorFromHex(GetParam().text);
  if (!GetParam().color) {
    EXPECT_FALSE(color.has_value());
    return;
  }
  ASSERT_TRUE(color.has_value());
  EXPECT_EQ(platform::Color::fromUIColor(*color), *GetParam().color);
}

// Text that gives no colour makes white through colorFromHex, which every
// constant and override goes through.
TEST_P(UIColorFromHexTest, ColorFromHexIsWhiteWhenNothingParses) {
  EXPECT_EQ(colorFromHex(GetParam().text), GetParam().color.value_or(platform::Color::white));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UIColorFromHexTest,
    ::testing::Values(
        HexRow{"ShortFormDoublesEachCharacter", "#1A2B", rgba(0x11AA22BB)},
        HexRow{"EightDigitsCarryAlpha", "#FF000080", rgba(0xFF000080)},
        HexRow{"SixDigitsAreOpaque", "#00FF00", rgba(0x00FF00FF)},
        HexRow{"LowerCaseDigits", "#0a0d11cc", rgba(0x0A0D11CC)},
        // The scan keeps the digits before the first other character.
        HexRow{"PartialReadKeepsItsValue", "#12G456", rgba(0x000012FF)},
        HexRow{"NoLeadingDigit", "#GG0000", std::nullopt}, HexRow{"NoHash", "FF0000", std::nullopt},
        HexRow{"HashElsewhere", "FF0000#", std::nullopt}, HexRow{"Empty", "", std::nullopt},
        HexRow{"HashAlone", "#", std::nullopt}, HexRow{"ThreeDigits", "#FFF", std::nullopt},
        HexRow{"FiveDigits", "#FFFFF", std::nullopt},
        HexRow{"SevenDigits", "#FFFFFFF", std::nullopt},
        HexRow{"NineDigits", "#FFFFFFFFF", std::nullopt},
        HexRow{"VeryLong", "#" + std::string(100000, 'F'), std::nullopt},
        HexRow{"TrailingNewLineCounts", "#FFFFFF\n", std::nullopt},
        // White space after "#" is a character of the length and skipped by the scan.
        HexRow{"SpaceAfterHash", "# 12345", rgba(0x012345FF)},
        HexRow{"TabAfterHashInEight", "#\t1A2B3C4", rgba(0x01A2B3C4)},
        HexRow{"SpacesOnly", "#      ", std::nullopt},
        // "0x" is taken by the scan as a prefix when a digit follows.
        HexRow{"HexPrefixInSix", "#0x1234", rgba(0x001234FF)},
        HexRow{"HexPrefixInEight", "#0xFFFFFF", rgba(0x00FFFFFF)},
        HexRow{"HexPrefixWithoutDigitsReadsTheZero", "#0xGGGG", rgba(0x000000FF)},
        // Doubled, "0x12" is "00xx1122": the scan stops at the first "x".
        HexRow{"HexPrefixInShortForm", "#0x12", rgba(0x00000000)},
        // Characters as a user sees them: "C" with its mark is one of six,
        // and the scan stops at the mark.
        HexRow{"CombiningMarkIsPartOfItsCharacter", "#1A2B3C\u0301", rgba(0x1A2B3CFF)},
        HexRow{"CombiningMarkMakesNoCharacterOfItsOwn", "#1A2B3\u0301", std::nullopt},
        // Four characters, the second with a mark: doubled character by
        // character, "11A\u0301A\u030122BB" scans as 0x11A.
        HexRow{"ShortFormDoublesWholeCharacters", "#1A\u03012B", rgba(0x0000011A)},
        HexRow{"CarriageReturnLineFeedIsOneCharacter", "#\r\n12345", rgba(0x012345FF)},
        HexRow{"LineFeedCarriageReturnIsTwo", "#\n\r12345", std::nullopt},
        HexRow{"InvalidUTF8", "#\xFF\xFF\xFF\xFF\xFF\xFF", std::nullopt}),
    kit::testing::RowName());

}  // namespace
}  // namespace tokenry
