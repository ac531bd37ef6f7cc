#pragma once
// Core's two hex colour parsers. Both read their digits with the platform's
// hexadecimal scan, which stops at the first character that is no digit and
// keeps what it read ("12GG56" reads 0x12). They stay apart from the design
// tokens' parser: each accepts other forms.

#include <optional>
#include <string_view>

#include "platform/graphics/color.h"

namespace core {

// Surrounding white space and line breaks are trimmed and every "#" dropped;
// 8 characters are RRGGBBAA, 6 are RRGGBB (opaque). Any other length, or no
// digit at the start, gives `fallback`.
platform::Color colorFromHex(std::string_view text, const platform::Color& fallback);

// "#" and exactly 8 characters, RRGGBBAA; nothing is trimmed. nullopt for
// any other text, and when no digit can be read.
std::optional<platform::UIColor> uiColorFromHex(std::string_view text);

}  // namespace core
