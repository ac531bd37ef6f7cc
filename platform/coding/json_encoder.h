#pragma once
// The top-level JSON encoder: encodes a value and writes it as JSON text.
// Numbers: integers keep every digit; a double with an integral value is
// written without a fractional part ("2"), others in the shortest form that
// reads back exactly; NaN and infinities fail with invalid value. Non-ASCII
// text is written as UTF-8; slashes are escaped unless asked not to.

#include <functional>
#include <string>
#include <string_view>

#include "platform/coding/encoder.h"

namespace platform {

class JSONEncoder {
 public:
  OutputFormatting outputFormatting = OutputFormatting::none;
  KeyEncodingStrategy keyEncodingStrategy = KeyEncodingStrategy::useDefaultKeys;
  DateEncodingStrategy dateEncodingStrategy;

  template <class T>
  std::string encodeToString(const T& value) const {
    return run([&](Encoder& root) { encodeValue(value, root); }, "value");
  }
  template <class T>
  Data encode(const T& value) const {
    return Data::fromString(encodeToString(value));
  }

  // Runs `body` with an encoder at the root and writes what it encoded.
  // Fails with invalid value when nothing was encoded.
  std::string run(const std::function<void(Encoder&)>& body, std::string_view typeName) const;
};

}  // namespace platform
