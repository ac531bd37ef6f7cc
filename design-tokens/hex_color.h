#pragma once
// Tokenry's colours from hex texts: palette and static literals and the
// integrator's overrides all go through these two functions.

#include <optional>
#include <string_view>

#include "platform/graphics/color.h"

namespace tokenry {

// "#" then 6 (RRGGBB, opaque), 8 (RRGGBBAA) or 4 (RGBA, each character
// doubled) characters, counted as a user sees them. The characters are read
// by the platform's hexadecimal scan, which stops at the first character that
// is no digit and keeps what it read: "#12G456" is the colour 0x000012.
// nullopt for any other text, and when the scan reads no digit.
std::optional<platform::UIColor> uiColorFromHex(std::string_view text);

// The colour of a hex text, white when it does not parse.
platform::Color colorFromHex(std::string_view text);

}  // namespace tokenry
