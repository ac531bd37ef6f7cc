#pragma once
// Unicode case mapping of UTF-8 text: the full mappings, so one character may
// become several ("ß" upper-cased is "SS").
//
// ASCII letters always map as in English, also when the process runs under
// a Turkish or Lithuanian locale (where GLib maps "i" to "İ"), so keys and
// identifiers convert the same everywhere; under those locales other
// letters follow the language's rules. Bytes of text that is not valid
// UTF-8 are kept, except ASCII letters, which are mapped.

#include <string>
#include <string_view>

namespace platform {

std::string uppercased(std::string_view text);
std::string lowercased(std::string_view text);

}  // namespace platform
