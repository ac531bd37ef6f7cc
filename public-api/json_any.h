#pragma once
// One arbitrary JSON value, carried through public payloads and written back
// unchanged in meaning. It is only ever made by decoding.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/coding/coding_fwd.h"
#include "public-api/json_null.h"

namespace portica {

class JSONAny {
 public:
  struct Value;
  using List = std::vector<Value>;
  using Map = std::map<std::string, Value>;

  // A number is an integer whenever it reads as a signed 64-bit integer, and
  // a double otherwise. Elements of lists and maps are plain values.
  struct Value : std::variant<bool, std::int64_t, double, std::string, JSONNull, List, Map> {
    using variant::variant;
  };

  // Reads arrays, objects and scalars (boolean, integer, double, string, null
  // in that order); fails with a type mismatch "Cannot decode JSONAny".
  static JSONAny decode(const platform::Decoder& decoder);
  void encode(platform::Encoder& encoder) const;

  // Copies share the one immutable value.
  const Value& value() const { return *value_; }

 private:
  explicit JSONAny(Value value);
  std::shared_ptr<const Value> value_;
};

}  // namespace portica
