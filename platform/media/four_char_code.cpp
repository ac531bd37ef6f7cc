/*
 * Writes a code's bytes as characters, most significant first, falling back to decimal at the
 * first unprintable byte.
 */
#include "platform/media/four_char_code.h"

namespace platform {

std::string fourCharCodeText(FourCharCode code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<char>((code >> shift) & 0xff);
    // The code 32 starts with a zero byte, so it gives "32".
    if (c < 0x20 || c > 0x7e) return std::to_string(code);
    text.push_back(c);
  }
  return text;
}

}  // namespace platform
