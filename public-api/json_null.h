#pragma once
// JSON null inside an any-JSON value. All nulls are equal and hash to 0.

#include <cstddef>
#include <functional>

#include "platform/coding/coding_fwd.h"

namespace portica {

class JSONNull {
 public:
  JSONNull() = default;

  // Fails with a type mismatch ("Wrong type for JSONNull") unless the value is null.
  static JSONNull decode(const platform::Decoder& decoder);
  void encode(platform::Encoder& encoder) const;

  bool operator==(const JSONNull&) const { return true; }
};

}  // namespace portica

template <>
struct std::hash<portica::JSONNull> {
  std::size_t operator()(const portica::JSONNull&) const noexcept { return 0; }
};
