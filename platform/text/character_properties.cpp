#include "platform/text/character_properties.h"

#include <glib.h>

namespace platform {

bool isLetter(char32_t character) {
  return g_unichar_isalpha(static_cast<gunichar>(character)) != FALSE;
}

}  // namespace platform
