#pragma once
// Text placed into a script the kit runs in a page: as a JSON string
// literal, never by pasting, so that no quote, backslash or line break in it
// can end the literal and become code.

#include <string>

namespace core {

// A double-quoted literal with JSON's escapes, and the line and paragraph
// separators (which older engines end a literal at) escaped as well. Throws
// the encoder's error for text that is not UTF-8.
std::string javaScriptStringLiteral(const std::string& text);

// The same for JSON text embedded as an expression.
std::string escapingLineSeparators(const std::string& text);

}  // namespace core
