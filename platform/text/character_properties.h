#pragma once
// Unicode properties of single characters.

namespace platform {

// A letter of any script (general category L: Lu, Ll, Lt, Lm, Lo).
bool isLetter(char32_t character);

}  // namespace platform
