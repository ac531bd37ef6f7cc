#pragma once
// Untyped values: what the platform's JSON reader, the web view's message
// bridge and untyped decoding hand over when no typed model applies.
//
// Booleans read from JSON text and from the bridge arrive as number objects
// that are one of the two boolean singletons; native booleans, integers and
// doubles come from code. Maps have string keys.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "Core/foundation/json.h"
#include "platform/coding/date.h"
#include "platform/coding/uuid.h"
#include "platform/http/url.h"

namespace core {

// A platform number object. The boolean singletons are number objects too;
// identity, not value, tells them apart from a number object holding 1 or 0.
class NumberObject {
 public:
  static NumberObject integer(std::int64_t value) { return NumberObject(value, false); }
  static NumberObject real(double value) { return NumberObject(value, false); }
  // How a script's number reads: an integer when the value is whole and
  // exact as one (within 2^53), else a real.
  static NumberObject wholeOrReal(double value);
  // One of the two boolean singletons.
  static NumberObject boolean(bool value) {
    return NumberObject(std::int64_t{value ? 1 : 0}, true);
  }

  bool isBooleanSingleton() const { return isBoolean_; }
  bool boolValue() const { return doubleValue() != 0; }
  // The value held, converted to the nearest double when it is an integer.
  double doubleValue() const;
  // The integer held, when the object holds an integer.
  std::optional<std::int64_t> integerValue() const;

  bool operator==(const NumberObject&) const = default;

 private:
  NumberObject(std::variant<std::int64_t, double> value, bool isBoolean)
      : value_(value), isBoolean_(isBoolean) {}
  std::variant<std::int64_t, double> value_;
  bool isBoolean_;
};

// The platform null object.
struct NullObject {
  bool operator==(const NullObject&) const = default;
};

// A value of any other kind, known only by its textual description.
struct OpaqueObject {
  std::string description;
  bool operator==(const OpaqueObject&) const = default;
};

class UntypedValue;
using UntypedArray = std::vector<UntypedValue>;
using UntypedMap = std::map<std::string, UntypedValue>;

// A page's array of numbers kept packed, one double each: as an UntypedArray
// a 5 MB image would take close to a gigabyte. It stands for the array of
// the number objects element(i) gives (never boolean singletons), and
// whoever reads untyped arrays reads it as that array.
struct UntypedNumbers {
  std::vector<double> values;

  NumberObject element(std::size_t index) const { return NumberObject::wholeOrReal(values[index]); }
  bool operator==(const UntypedNumbers&) const = default;
};

class UntypedValue {
 public:
  using Storage = std::variant<NullObject, NumberObject, bool, std::int64_t, double, std::string,
                               platform::UUID, platform::Date, platform::URL, UntypedArray,
                               UntypedMap, JSON::Array, JSON::Object, OpaqueObject, UntypedNumbers>;

  UntypedValue() : storage_(NullObject{}) {}
  UntypedValue(NullObject value) : storage_(value) {}
  UntypedValue(NumberObject value) : storage_(value) {}
  UntypedValue(bool value) : storage_(std::in_place_type<bool>, value) {}
  template <IntegerValue I>
  UntypedValue(I value)
      : storage_(std::in_place_type<std::int64_t>, static_cast<std::int64_t>(value)) {}
  UntypedValue(double value) : storage_(std::in_place_type<double>, value) {}
  UntypedValue(const char* value) : storage_(std::in_place_type<std::string>, value) {}
  UntypedValue(std::string value) : storage_(std::in_place_type<std::string>, std::move(value)) {}
  UntypedValue(platform::UUID value) : storage_(value) {}
  UntypedValue(platform::Date value) : storage_(value) {}
  UntypedValue(platform::URL value) : storage_(std::move(value)) {}
  UntypedValue(UntypedArray value) : storage_(std::move(value)) {}
  UntypedValue(UntypedMap value) : storage_(std::move(value)) {}
  UntypedValue(JSON::Array value) : storage_(std::move(value)) {}
  UntypedValue(JSON::Object value) : storage_(std::move(value)) {}
  UntypedValue(OpaqueObject value) : storage_(std::move(value)) {}
  UntypedValue(UntypedNumbers value) : storage_(std::move(value)) {}

  const Storage& storage() const { return storage_; }
  // The value when it is of kind T, else null.
  template <class T>
  const T* get() const {
    return std::get_if<T>(&storage_);
  }
  // Lets an owner move a large member (a page's media) out instead of
  // copying it.
  template <class T>
  T* get() {
    return std::get_if<T>(&storage_);
  }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(storage_);
  }

  // Packed numbers equal the UntypedArray they stand for.
  friend bool operator==(const UntypedValue& a, const UntypedValue& b);

 private:
  Storage storage_;
};

}  // namespace core
