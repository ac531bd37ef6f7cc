#pragma once
// Untyped JSON documents: maps, arrays, strings, numbers, booleans and null
// to and from JSON text, for payloads without a typed model.

#include <stdexcept>
#include <string>

#include "Core/foundation/untyped_value.h"
#include "platform/coding/data.h"

namespace core {

class JSONSerializationError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JSONSerialization {
  enum class WritingOptions : unsigned { none = 0, prettyPrinted = 1, sortedKeys = 2 };

  // A map or an array whose contents, at every depth, are maps, arrays,
  // strings, finite numbers, booleans or null. Dates, UUIDs, URLs and other
  // objects are not JSON.
  static bool isValidJSONObject(const UntypedValue& object);

  // Compact unless pretty printed; keys sorted when asked. Fails for
  // anything that is not a valid JSON object.
  static platform::Data data(const UntypedValue& object,
                             WritingOptions options = WritingOptions::none);

  // Objects become maps, numbers number objects, booleans the boolean
  // singletons, null the null object. The top level must be an object or an
  // array; invalid JSON fails.
  static UntypedValue jsonObject(const platform::Data& data);
};

constexpr JSONSerialization::WritingOptions operator|(JSONSerialization::WritingOptions a,
                                                      JSONSerialization::WritingOptions b) {
  return static_cast<JSONSerialization::WritingOptions>(static_cast<unsigned>(a) |
                                                        static_cast<unsigned>(b));
}

}  // namespace core
