#pragma once

#include <string_view>

namespace core {

// False for the empty text; otherwise true when every character is white
// space in the Unicode sense (line breaks included). Text that is not valid
// UTF-8 is not white space.
bool isWhitespace(std::string_view text);

}  // namespace core
