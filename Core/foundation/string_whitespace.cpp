#include "Core/foundation/string_whitespace.h"

#include <algorithm>

#include "platform/text/unicode.h"

namespace core {

namespace {

// The Unicode White_Space property.
bool isWhiteSpaceCodePoint(char32_t cp) {
  if ((cp >= 0x09 && cp <= 0x0D) || (cp >= 0x2000 && cp <= 0x200A)) return true;
  switch (cp) {
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool isWhitespace(std::string_view text) {
  if (text.empty()) return false;
  const auto codePoints = platform::unicodeScalars(text);
  return codePoints && std::all_of(codePoints->begin(), codePoints->end(), isWhiteSpaceCodePoint);
}

}  // namespace core
