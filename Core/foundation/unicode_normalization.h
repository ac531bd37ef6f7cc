#pragma once
// Canonical equivalence of texts: two texts are equal as Unicode strings when
// their canonical decompositions (normalisation form D) are equal.

#include <optional>
#include <string>
#include <string_view>

namespace core::unicode {

// The code points of UTF-8 text; none when the text is not valid UTF-8
// (overlong forms and surrogates included).
std::optional<std::u32string> decodeUtf8(std::string_view text);

// The text in normalisation form D. Text that is not valid UTF-8 is returned
// unchanged, so it compares byte by byte.
std::string canonicallyDecomposed(std::string_view text);

// Equality under canonical equivalence.
bool canonicallyEqual(std::string_view a, std::string_view b);

}  // namespace core::unicode
