/*
 * Sorts single code points by GLib's general category; the word test falls back to the letter
 * test, so both share one definition of a letter.
 */
#include "platform/text/character_properties.h"

#include <glib.h>

namespace platform {

bool isLetter(char32_t character) {
  return g_unichar_isalpha(static_cast<gunichar>(character)) != FALSE;
}

bool isWordCharacter(char32_t character) {
  if (character == U'_') return true;
  switch (g_unichar_type(static_cast<gunichar>(character))) {
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_OTHER_NUMBER:
      return true;
    default:
      return isLetter(character);
  }
}

bool isWhiteSpace(char32_t character) {
  // These five are control characters by category, so the switch below would miss them.
  if (character >= U'\t' && character <= U'\r') return true;
  switch (g_unichar_type(static_cast<gunichar>(character))) {
    case G_UNICODE_SPACE_SEPARATOR:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
      return true;
    default:
      return false;
  }
}

}  // namespace platform
