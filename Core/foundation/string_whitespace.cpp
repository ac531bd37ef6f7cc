/*
 * Decodes UTF-8 text to code points and tests them against the white space set. Both public
 * functions share that test; the trim finds its bounds in code points, then walks the original
 * bytes to turn them into offsets. Text that fails to decode leaves early, so the later steps can
 * rely on valid UTF-8.
 */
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

// The length of the UTF-8 sequence its lead byte starts.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // A continuation byte (0x80 to 0xBF) would count as 2 here, so callers must pass lead bytes.
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

}  // namespace

bool isWhitespace(std::string_view text) {
  if (text.empty()) return false;
  const auto codePoints = platform::unicodeScalars(text);
  return codePoints && std::all_of(codePoints->begin(), codePoints->end(), isWhiteSpaceCodePoint);
}

std::string trimmingWhitespace(std::string_view text) {
  const auto codePoints = platform::unicodeScalars(text);
  if (!codePoints) return std::string(text);
  std::size_t first = 0;
  while (first < codePoints->size() && isWhiteSpaceCodePoint((*codePoints)[first])) ++first;
  std::size_t last = codePoints->size();
  while (last > first && isWhiteSpaceCodePoint((*codePoints)[last - 1])) --last;
  // From characters to bytes: valid UTF-8, so lead bytes give the lengths.
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t offset = 0;
  // Goes one step past the last code point, so a bound equal to the size is still set. For "é "
  // the bounds 0 and 1 become bytes 0 and 2.
  for (std::size_t i = 0; i <= codePoints->size(); ++i) {
    if (i == first) begin = offset;
    if (i == last) end = offset;
    if (i < codePoints->size()) offset += sequenceLength(static_cast<unsigned char>(text[offset]));
  }
  return std::string(text.substr(begin, end - begin));
}

}  // namespace core
