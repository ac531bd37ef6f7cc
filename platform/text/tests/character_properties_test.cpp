#include "platform/text/character_properties.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(CharacterPropertiesTest, LettersOfAnyScriptAreLetters) {
  for (char32_t letter : {U'a', U'Z', U'é', U'ß', U'Ж', U'中', U'ǅ'}) {
    EXPECT_TRUE(isLetter(letter)) << static_cast<unsigned>(letter);
  }
  for (char32_t other : {U'0', U'_', U'-', U' ', U'٣', U'\u0301', char32_t{0x110000}}) {
    EXPECT_FALSE(isLetter(other)) << static_cast<unsigned>(other);
  }
}

}  // namespace
}  // namespace platform
