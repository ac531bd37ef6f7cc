#pragma once
// What the platform's text scanner offers the colour parsers: its scan of a
// hexadecimal number and the count of characters a user sees.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

// Skips leading ASCII white space (space, tab, LF, VT, FF, CR), takes an
// optional "0x" or "0X", then reads hexadecimal digits of either case up to
// the first other character; what follows is ignored, so "12G456" gives 0x12.
// nullopt only when no digit was read. "0x" counts as a prefix only when a
// digit follows it: otherwise its "0" is the number read, so "0x" and "0xG"
// give 0. A value past 64 bits (more than 16 significant digits) saturates
// at UINT64_MAX.
std::optional<std::uint64_t> scanHexadecimal(std::string_view text);

// The number of user-perceived characters (extended grapheme clusters) of
// UTF-8 text: "e" with a combining acute accent, CR LF and an emoji joined
// by zero-width joiners are one each. A byte that starts no valid UTF-8
// sequence is one character of its own.
std::size_t userPerceivedLength(std::string_view utf8);

// The same characters as views into `utf8`, in order: "#e\u0301" gives "#"
// and "e\u0301". Together they are the whole text.
std::vector<std::string_view> userPerceivedCharacters(std::string_view utf8);

}  // namespace platform
