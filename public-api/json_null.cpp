/*
 * Reads and writes JSON null as a value of its own; JSONNull holds no state, so reading comes down
 * to checking that the input is null.
 */
#include "public-api/json_null.h"

#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"

namespace portica {

JSONNull JSONNull::decode(const platform::Decoder& decoder) {
  if (!decoder.singleValueContainer().decodeNil()) {
    throw platform::DecodingError::typeMismatch(
        "JSONNull", {decoder.codingPath(), "Wrong type for JSONNull", nullptr});
  }
  return JSONNull();
}

void JSONNull::encode(platform::Encoder& encoder) const {
  encoder.singleValueContainer().encodeNil();
}

}  // namespace portica
