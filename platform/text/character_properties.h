#pragma once
// Unicode properties of single characters.

namespace platform {

// A letter of any script (general category L: Lu, Ll, Lt, Lm, Lo).
bool isLetter(char32_t character);

// A letter, a number of any kind (general category N) or "_": what `\w`
// matches in a Unicode-aware regular expression.
bool isWordCharacter(char32_t character);

// A separator (general category Z) or one of tab, LF, VT, FF and CR: what
// `\s` matches in a Unicode-aware regular expression.
bool isWhiteSpace(char32_t character);

}  // namespace platform
