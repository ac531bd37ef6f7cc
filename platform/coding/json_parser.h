#pragma once
// The one parser for JSON text that comes from outside the kit (servers,
// tokens, files, pages). Every such text is parsed here, so the limits below
// hold everywhere.
//
// Strict JSON: no comments, no trailing commas; invalid UTF-8 fails. In an
// object with a repeated key the last value wins, in the place of the first.
// Parsing costs time linear in the size of the text, however wide its objects.

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace platform {

using JsonValue = nlohmann::ordered_json;

// The deepest nesting of arrays and objects that a text may have. Decoding
// recurses per level; this bound keeps every reader's stack small.
inline constexpr int kMaxJSONNestingDepth = 512;

// Fails with DecodingError dataCorrupted: at the root for text that is not
// JSON; at the path of the array or object that opens one level too many for
// text nested deeper than kMaxJSONNestingDepth.
JsonValue parseJSON(std::string_view text);

}  // namespace platform
