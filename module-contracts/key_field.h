#pragma once
// Field lists keyed by a public key table: the JSON key of a field is the raw
// value of its CodingKeys case, so the key text is written only in the table.

#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace covenary {

template <platform::RawValueEnum Key, class T, class M>
constexpr platform::Field<T, M> keyField(Key key, M T::*member) {
  return platform::field(platform::rawValue(key), member);
}

}  // namespace covenary
