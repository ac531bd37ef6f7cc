/*
 * Checks the leading '#' and the length of a text, scans its digits into one integer and cuts that
 * into byte channels; whatever fails gives nullopt, which colorFromHex turns into white.
 */
#include "design-tokens/hex_color.h"

#include <cstdint>
#include <string>

#include "platform/graphics/hex_scan.h"

namespace tokenry {
namespace {

// Takes the byte that starts at bit shift and maps 0 to 255 onto 0.0 to 1.0: 0x102030 shifted by
// 16 leaves 0x10, so 16 / 255, about 0.063.
double channel(std::uint64_t value, int shift) {
  return static_cast<double>((value >> shift) & 0xFF) / 255.0;
}

platform::UIColor fromRGBA(std::uint64_t value) {
  return {channel(value, 24), channel(value, 16), channel(value, 8), channel(value, 0)};
}

}  // namespace

std::optional<platform::UIColor> uiColorFromHex(std::string_view text) {
  if (text.empty() || text.front() != '#') {
    return std::nullopt;
  }
  const std::string_view digits = text.substr(1);
  switch (platform::userPerceivedLength(digits)) {
    case 6:
      if (const auto value = platform::scanHexadecimal(digits)) {
        return platform::UIColor(channel(*value, 16), channel(*value, 8), channel(*value, 0), 1.0);
      }
      return std::nullopt;
    case 8:
      if (const auto value = platform::scanHexadecimal(digits)) {
        return fromRGBA(*value);
      }
      return std::nullopt;
    case 4: {
      std::string doubled;
      doubled.reserve(digits.size() * 2);
      for (const std::string_view character : platform::userPerceivedCharacters(digits)) {
        // Appending each character twice makes the 8-digit form, so "12AF" becomes "1122AAFF" and
        // fromRGBA serves both lengths.
        doubled.append(character).append(character);
      }
      if (const auto value = platform::scanHexadecimal(doubled)) {
        return fromRGBA(*value);
      }
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

platform::Color colorFromHex(std::string_view text) {
  const auto color = uiColorFromHex(text);
  return color ? platform::Color::fromUIColor(*color) : platform::Color::white;
}

}  // namespace tokenry
