/*
 * Builds JavaScript literals in two passes: the JSON encoder quotes and escapes, then a byte scan
 * replaces the two separators JSON permits raw inside strings.
 */
#include "Core/web-bridge/javascript_literal.h"

#include "platform/coding/json_encoder.h"

namespace core {

std::string escapingLineSeparators(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8.
    if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xE2 &&
        static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
         static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      escaped += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
      continue;
    }
    escaped.push_back(text[i]);
  }
  return escaped;
}

std::string javaScriptStringLiteral(const std::string& text) {
  return escapingLineSeparators(platform::JSONEncoder().encodeToString(text));
}

}  // namespace core
