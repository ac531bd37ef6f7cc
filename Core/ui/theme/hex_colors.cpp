/*
 * Parses hex text into colours by scanning it to one integer and cutting that into byte-wide
 * channels.
 */
#include "Core/ui/theme/hex_colors.h"

#include <cstdint>
#include <string>

#include "platform/graphics/hex_scan.h"

namespace core {

namespace {

constexpr std::string_view kWhiteSpaceAndLineBreaks = " \t\n\v\f\r";

// For 0x3640F5, shift 16 leaves 0x36, or 54 / 255, about 0.21.
double channel(std::uint64_t value, int shift) {
  return static_cast<double>((value >> shift) & 0xFF) / 255.0;
}

}  // namespace

platform::Color colorFromHex(std::string_view text, const platform::Color& fallback) {
  const auto first = text.find_first_not_of(kWhiteSpaceAndLineBreaks);
  if (first == std::string_view::npos) return fallback;
  // The last-character search cannot fail here, since a character to keep was already found.
  text = text.substr(first, text.find_last_not_of(kWhiteSpaceAndLineBreaks) - first + 1);
  std::string digits;
  digits.reserve(text.size());
  for (const char c : text) {
    if (c != '#') digits.push_back(c);
  }
  const auto value = platform::scanHexadecimal(digits);
  if (!value) return fallback;
  // Counts the characters, not the digits scanned: "12GG56" has six and scans to 0x12, giving red
  // 0, green 0, blue 18 / 255.
  switch (platform::userPerceivedLength(digits)) {
    case 8:
      return {channel(*value, 24), channel(*value, 16), channel(*value, 8), channel(*value, 0)};
    case 6:
      return {channel(*value, 16), channel(*value, 8), channel(*value, 0), 1};
    default:
      return fallback;
  }
}

std::optional<platform::UIColor> uiColorFromHex(std::string_view text) {
  if (!text.starts_with('#')) return std::nullopt;
  text.remove_prefix(1);
  if (platform::userPerceivedLength(text) != 8) return std::nullopt;
  const auto value = platform::scanHexadecimal(text);
  if (!value) return std::nullopt;
  return platform::UIColor(channel(*value, 24), channel(*value, 16), channel(*value, 8),
                           channel(*value, 0));
}

}  // namespace core
