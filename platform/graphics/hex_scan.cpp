/*
 * Reads one hexadecimal number from the front of a text in a single pass: white space, prefix,
 * then digits until a character fails to convert.
 */
#include "platform/graphics/hex_scan.h"

#include <limits>

namespace platform {
namespace {

// Compares the characters directly, so the locale has no say, as it would with std::isspace.
bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::optional<unsigned> hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> scanHexadecimal(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && isWhiteSpace(text[at])) ++at;
  // A "0x" with no digit after it is no prefix: its "0" is then the number.
  if (text.size() - at > 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X') &&
      hexDigit(text[at + 2])) {
    at += 2;
  }
  constexpr auto maximum = std::numeric_limits<std::uint64_t>::max();
  // Stays empty until a digit is read, which keeps "GG" apart from "0".
  std::optional<std::uint64_t> value;
  for (; at < text.size(); ++at) {
    const auto digit = hexDigit(text[at]);
    if (!digit) break;
    const std::uint64_t sofar = value.value_or(0);
    // With any of the top four bits in use, a further shift would lose them, so the value goes to
    // the maximum and stays there. Below that, 0x12 followed by the digit 3 gives 0x123.
    value = sofar > (maximum >> 4) ? maximum : (sofar << 4) | *digit;
  }
  return value;
}

}  // namespace platform
