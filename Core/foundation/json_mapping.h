#pragma once
// Conversions between typed values and JSON through a pair of coders: the
// encoder's settings decide the keys and forms written, the decoder's how
// they are read back. Coder errors pass on unchanged.

#include "Core/foundation/json.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"

namespace core {

template <class T>
JSON mapToJSON(const T& value, const platform::JSONEncoder& encoder,
               const platform::JSONDecoder& decoder) {
  return decoder.decode<JSON>(encoder.encode(value));
}

template <class T>
T mapToCodable(const JSON& json, const platform::JSONEncoder& encoder,
               const platform::JSONDecoder& decoder) {
  return decoder.decode<T>(encoder.encode(json));
}

}  // namespace core
