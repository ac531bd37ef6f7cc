/*
 * Tests the UTF-8 helpers by table: decoding to code points, repair of broken bytes, canonical
 * decomposition and equality, and conversion to and from UTF-16. Decoding and conversion give none
 * for malformed input, repair replaces the bad bytes, and decomposition leaves such text as it is.
 * Several tables include NUL characters, written with the `s` suffix or an explicit length so that
 * the string does not end there.
 */
#include "platform/text/unicode.h"
#include "tests/support/row_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform {
namespace {

using namespace std::string_literals;

struct ScalarsCase {
  std::string name;
  std::string text;
  // None for text that is not valid UTF-8, which differs from the empty string that empty text
  // gives.
  std::optional<std::u32string> expected;
};

class UnicodeScalarsTest : public ::testing::TestWithParam<ScalarsCase> {};

TEST_P(UnicodeScalarsTest, DecodesValidTextOnly) {
  EXPECT_EQ(unicodeScalars(GetParam().text), GetParam().expected);
}

// The refused rows cover the ways UTF-8 goes wrong: C0 AF spells "/" in two bytes where one is
// enough, ED A0 80 would be the surrogate U+D800, and F4 90 80 80 would be U+110000, one past the
// highest code point. The last row shows that checking goes on after a NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnicodeScalarsTest,
    ::testing::Values(ScalarsCase{"empty", "", U""}, ScalarsCase{"ascii", "ab", U"ab"},
                      ScalarsCase{"everyLength", "a\u00e9\u20ac\U0001F600",
                                  U"a\u00e9\u20ac\U0001F600"},
                      ScalarsCase{"nulIsACharacter", "a\0\u00e9\0"s, U"a\0\u00e9\0"s},
                      ScalarsCase{"nonCharacterIsValid", "\uffff", U"\uffff"},
                      ScalarsCase{"highestCodePoint", "\U0010FFFF", U"\U0010FFFF"},
                      ScalarsCase{"overlongSlash", "\xC0\xAF", std::nullopt},
                      ScalarsCase{"overlongNul", "\xC0\x80", std::nullopt},
                      ScalarsCase{"surrogate", "\xED\xA0\x80", std::nullopt},
                      ScalarsCase{"aboveHighest", "\xF4\x90\x80\x80", std::nullopt},
                      ScalarsCase{"truncated", "a\xE2\x82", std::nullopt},
                      ScalarsCase{"strayContinuation", "\x80", std::nullopt},
                      ScalarsCase{"invalidAfterNul", "a\0\xFF"s, std::nullopt}),
    kit::testing::RowName());

struct RepairCase {
  std::string name;
  std::string text;
  std::string expected;
};

class ValidUtf8Test : public ::testing::TestWithParam<RepairCase> {};

TEST_P(ValidUtf8Test, ReplacesEachBrokenByte) {
  const std::string repaired = validUtf8(GetParam().text);
  EXPECT_EQ(repaired, GetParam().expected);
  // Repaired text must itself pass the validity check, whatever the table expects.
  EXPECT_TRUE(isValidUtf8(repaired));
}

// U+FFFD takes three bytes in UTF-8, so a repaired text can be longer than its source.
const std::string kReplacement = "\uFFFD";

// Replacement goes by byte, not by broken sequence: the three bytes of an encoded surrogate give
// three U+FFFD, and a euro sign cut after two bytes gives two. The bytes around a NUL are repaired
// while the NUL stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValidUtf8Test,
    ::testing::Values(
        RepairCase{"validUnchanged", "a\u00e9\u20ac\U0001F600", "a\u00e9\u20ac\U0001F600"},
        RepairCase{"nulIsACharacter", "a\0b"s, "a\0b"s},
        RepairCase{"strayByte",
                   "a\xFF"
                   "z",
                   "a" + kReplacement + "z"},
        RepairCase{"overlong", "\xC0\xAF", kReplacement + kReplacement},
        RepairCase{"surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
        RepairCase{"truncatedAtTheEnd", "a\xE2\x82", "a" + kReplacement + kReplacement},
        RepairCase{"brokenAroundNul", "\xFF\0\xFF"s, kReplacement + "\0"s + kReplacement}),
    kit::testing::RowName());

struct DecompositionCase {
  std::string name;
  std::string text;
  std::string expected;
};

class CanonicalDecompositionTest : public ::testing::TestWithParam<DecompositionCase> {};

TEST_P(CanonicalDecompositionTest, Decomposes) {
  EXPECT_EQ(canonicalDecomposition(GetParam().text), GetParam().expected);
}

// U+1E69 decomposes in two steps, to U+1E63 and U+0307 and then to "s", U+0323 and U+0307. Marks
// are sorted by combining class: U+0323 (220) moves ahead of U+0301 (230), while U+0301 and U+0300
// share a class and keep their order. For the Hangul syllable, 0xD55C - 0xAC00 = 10588 = 18 * 588
// + 0 * 28 + 4, which gives U+1112, U+1161 and U+11AB. Ligatures and superscripts have
// compatibility mappings alone, so they stay.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanonicalDecompositionTest,
    ::testing::Values(DecompositionCase{"asciiUnchanged", "plain text", "plain text"},
                      DecompositionCase{"empty", "", ""},
                      DecompositionCase{"precomposedLetter", "caf\u00e9", "cafe\u0301"},
                      DecompositionCase{"decomposedStays", "cafe\u0301", "cafe\u0301"},
                      DecompositionCase{"singletonMapping", "\u212b", "A\u030a"},
                      DecompositionCase{"repeatedDecomposition", "\u1e69", "s\u0323\u0307"},
                      DecompositionCase{"marksInCanonicalOrder", "a\u0301\u0323", "a\u0323\u0301"},
                      DecompositionCase{"sameClassMarksKeepOrder", "a\u0301\u0300",
                                        "a\u0301\u0300"},
                      DecompositionCase{"hangulSyllable", "\ud55c", "\u1112\u1161\u11ab"},
                      DecompositionCase{"compatibilityLigatureStays", "\ufb01", "\ufb01"},
                      DecompositionCase{"superscriptStays", "x\u00b2", "x\u00b2"},
                      DecompositionCase{"aroundNul", "\u00e9\0\u00e9"s, "e\u0301\0e\u0301"s},
                      DecompositionCase{"invalidUnchanged", "caf\xC3\xA9\xFF", "caf\xC3\xA9\xFF"}),
    kit::testing::RowName());

struct EqualityCase {
  std::string name;
  std::string a;
  std::string b;
  bool equal;
};

class CanonicallyEqualTest : public ::testing::TestWithParam<EqualityCase> {};

// Both argument orders are tried, as equality must be symmetric.
TEST_P(CanonicallyEqualTest, ComparesBothWays) {
  EXPECT_EQ(canonicallyEqual(GetParam().a, GetParam().b), GetParam().equal);
  EXPECT_EQ(canonicallyEqual(GetParam().b, GetParam().a), GetParam().equal);
}

// Text with an invalid byte equals just its own bytes, so "é" and "e" with an accent differ after
// \xFF. That literal is split because a hex escape would otherwise take the following "e" as
// another digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanonicallyEqualTest,
    ::testing::Values(EqualityCase{"sameAscii", "abc", "abc", true},
                      EqualityCase{"differentAscii", "abc", "abd", false},
                      EqualityCase{"precomposedAndDecomposed", "caf\u00e9", "cafe\u0301", true},
                      EqualityCase{"accentMatters", "e", "\u00e9", false},
                      EqualityCase{"compatibilityIsNotCanonical", "\ufb01", "fi", false},
                      EqualityCase{"nulsCount", "\u00e9\0"s, "e\u0301"s, false},
                      EqualityCase{"equalAcrossNul", "\u00e9\0a"s, "e\u0301\0a"s, true},
                      EqualityCase{"invalidEqualsItsOwnBytes", "\xFF\xC3\xA9", "\xFF\xC3\xA9",
                                   true},
                      EqualityCase{"invalidIsNotNormalised", "\xFF\xC3\xA9",
                                   "\xFF"
                                   "e\xCC\x81",
                                   false}),
    kit::testing::RowName());

struct Utf16Case {
  std::string name;
  std::string utf8;
  std::u16string utf16;
};

class Utf16Test : public ::testing::TestWithParam<Utf16Case> {};

// The same row serves both directions, so its UTF-8 and UTF-16 forms must be exact counterparts.
TEST_P(Utf16Test, ConvertsBothWays) {
  EXPECT_EQ(utf16(GetParam().utf8), GetParam().utf16);
  EXPECT_EQ(utf8(GetParam().utf16), GetParam().utf8);
}

// U+1F600 lies above U+FFFF and becomes the pair D83D DE00, two units for four UTF-8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf16Test,
    ::testing::Values(Utf16Case{"empty", "", u""}, Utf16Case{"ascii", "ab", u"ab"},
                      Utf16Case{"basicPlane", "\u00e9\u20ac", u"\u00e9\u20ac"},
                      Utf16Case{"surrogatePair", "a\U0001F600", u"a\U0001F600"},
                      Utf16Case{"nulIsACharacter", std::string("a\0b", 3),
                                std::u16string(u"a\0b", 3)}),
    kit::testing::RowName());

TEST(Utf16ConversionTest, RefusesWhatCannotBeConverted) {
  EXPECT_EQ(utf16("\xC0\xAF"), std::nullopt);
  // A high surrogate with nothing after it, then a low one with no high one before it: neither
  // stands for a character.
  EXPECT_EQ(utf8(std::u16string(1, char16_t(0xD800))), std::nullopt);
  EXPECT_EQ(utf8(std::u16string{char16_t(0xDC00), u'a'}), std::nullopt);
}

}  // namespace
}  // namespace platform
