/*
 * Converts keys between snake case and camel case, one way by splitting at underscores and the
 * other by a regular expression.
 */
#include "Core/analytics/key_case.h"

#include <vector>

#include "platform/text/case_mapping.h"
#include "platform/text/regular_expression.h"

namespace core {

namespace {

// The result is never empty: text without "_" gives one component, and "a_" gives "a" and "". The
// views point into the text.
std::vector<std::string_view> components(std::string_view text) {
  std::vector<std::string_view> result;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find('_', start);
    if (end == std::string_view::npos) {
      result.push_back(text.substr(start));
      return result;
    }
    result.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// The bytes of the first character: one UTF-8 sequence (a stray byte alone).
std::size_t firstCharacterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  std::size_t taken = 1;
  // Stops early at the end of the text or at a byte that does not continue the sequence.
  while (taken < length && taken < text.size() &&
         (static_cast<unsigned char>(text[taken]) & 0xC0) == 0x80) {
    ++taken;
  }
  return taken;
}

}  // namespace

std::string camelCased(std::string_view text) {
  const auto parts = components(text);
  if (parts.size() < 2) return std::string(text);
  std::string result;
  for (const auto part : parts) {
    if (part.empty()) {
      result += '_';
    } else if (result.empty() || result == "_") {
      // "_id" stays "_id", while "a__b" becomes "a_B".
      result += part;
    } else {
      const auto first = firstCharacterLength(part);
      result += platform::uppercased(part.substr(0, first));
      result += part.substr(first);
    }
  }
  return result;
}

std::string snakeCased(std::string_view text) {
  static const auto boundary = platform::RegularExpression::make("([a-z0-9])([A-Z])");
  // Without a compiled pattern the text comes back unchanged, not even lower-cased.
  if (!boundary) return std::string(text);
  // "type2Url" becomes "type2_Url", then "type2_url".
  return platform::lowercased(boundary->replacingMatches(text, "$1_$2"));
}

}  // namespace core
