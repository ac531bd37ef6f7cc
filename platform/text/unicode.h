#pragma once
// Unicode text in UTF-8: decoding to code points and canonical equivalence.
// Valid UTF-8 here is the standard's: no overlong forms, no surrogates,
// nothing above U+10FFFF; U+0000 is an ordinary character.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whether the text is valid UTF-8 (NUL characters included).
bool isValidUtf8(std::string_view text);

// The text with each byte that starts no valid sequence replaced by U+FFFD;
// valid text comes back unchanged.
std::string validUtf8(std::string_view text);

// The code points of the text; none when it is not valid UTF-8.
std::optional<std::u32string> unicodeScalars(std::string_view utf8);

// The text in UTF-16; none when it is not valid UTF-8.
std::optional<std::u16string> utf16(std::string_view utf8);
// The text in UTF-8; none when it holds a surrogate without its pair.
std::optional<std::string> utf8(std::u16string_view utf16);

// The text in normalisation form D (canonical decomposition, marks in
// canonical order). Text that is not valid UTF-8 comes back unchanged, so it
// compares byte by byte.
std::string canonicalDecomposition(std::string_view utf8);

// Equal under canonical equivalence: the canonical decompositions are equal.
bool canonicallyEqual(std::string_view a, std::string_view b);

}  // namespace platform
