/*
 * Holds the three predicates to sample characters on both sides of their borders; each failure
 * prints the code point as a number.
 */
#include "platform/text/character_properties.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CharacterPropertiesTest, LettersOfAnyScriptAreLetters) {
  for (char32_t letter : {U'a', U'Z', U'é', U'ß', U'Ж', U'中', U'ǅ'}) {
    EXPECT_TRUE(isLetter(letter)) << static_cast<unsigned>(letter);
  }
  // "٣" is a digit and U+0301 a combining mark, so neither is a letter; 0x110000 lies one past the
  // last code point.
  for (char32_t other : {U'0', U'_', U'-', U' ', U'٣', U'\u0301', char32_t{0x110000}}) {
    EXPECT_FALSE(isLetter(other)) << static_cast<unsigned>(other);
  }
}

TEST(CharacterPropertiesTest, WordCharactersAreLettersNumbersAndLowLine) {
  // "Ⅻ" is a letter number and "½" an other number, so the three number categories are covered.
  for (char32_t word : {U'a', U'中', U'0', U'٣', U'Ⅻ', U'½', U'_'}) {
    EXPECT_TRUE(isWordCharacter(word)) << static_cast<unsigned>(word);
  }
  for (char32_t other : {U'-', U' ', U'<', U'"', U'\u0301', U'\u200D', char32_t{0x110000}}) {
    EXPECT_FALSE(isWordCharacter(other)) << static_cast<unsigned>(other);
  }
}

TEST(CharacterPropertiesTest, WhiteSpaceIsSeparatorsAndTheAsciiControls) {
  for (char32_t space :
       {U' ', U'\t', U'\n', U'\v', U'\f', U'\r', U'\u00A0', U'\u2028', U'\u2029', U'\u3000'}) {
    EXPECT_TRUE(isWhiteSpace(space)) << static_cast<unsigned>(space);
  }
  // U+0085 is a control outside the tab to CR range, and U+200B is a format character despite its
  // name of zero width space.
  for (char32_t other : {U'a', U'_', U'\u0085', U'\u200B', U'\0', char32_t{0x110000}}) {
    EXPECT_FALSE(isWhiteSpace(other)) << static_cast<unsigned>(other);
  }
}

}  // namespace
}  // namespace platform
