#pragma once
// The top-level JSON decoder: parses text and decodes a value from its root.
// Invalid JSON, invalid UTF-8 or nesting deeper than kMaxJSONNestingDepth is a
// data-corrupted error; in an object with a repeated key the last value wins
// (json_parser.h).

#include <functional>
#include <optional>
#include <string_view>

#include "platform/coding/decoder.h"

namespace platform {

class JSONDecoder {
 public:
  KeyDecodingStrategy keyDecodingStrategy = KeyDecodingStrategy::useDefaultKeys;
  DateDecodingStrategy dateDecodingStrategy;

  template <class T>
  T decode(std::string_view json) const {
    std::optional<T> result;
    withRoot(json, [&](const Decoder& root) { result.emplace(decodeValue<T>(root)); });
    return std::move(*result);
  }
  template <class T>
  T decode(const Data& json) const {
    return decode<T>(
        std::string_view(reinterpret_cast<const char*>(json.bytes.data()), json.bytes.size()));
  }

  // Parses the text and hands a decoder at its root to `body`.
  void withRoot(std::string_view json, const std::function<void(const Decoder&)>& body) const;
};

}  // namespace platform
