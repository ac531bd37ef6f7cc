#pragma once

#include <string>
#include <string_view>

namespace core {

// False for the empty text; otherwise true when every character is white
// space in the Unicode sense (line breaks included). Text that is not valid
// UTF-8 is not white space.
bool isWhitespace(std::string_view text);

// The text without the white space (line breaks included) at both ends.
// Text that is not valid UTF-8 comes back unchanged.
std::string trimmingWhitespace(std::string_view text);

}  // namespace core
