#pragma once
// JSON: an immutable JSON value for data whose shape is not fixed in advance
// (module configuration, input and output, the remote configuration, events).
//
// Seven cases: number (every number is a double), string, boolean, date,
// array, object (string keys, no member order) and null. Array and object
// payloads are shared between copies, so copying is cheap; no operation
// changes a value in place.
//
// Contents are reached by matching on the case: `kind()`, then the `as...`
// accessor of that case (null for any other case).
//
//   JSON config = JSON::object({{"title", "Hello"}, {"retries", 3}});
//   if (const auto* members = config.asObject()) { ... }

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/date.h"

namespace core {

class UntypedValue;

// Integer types that stand for numbers: not bool, not characters.
template <class I>
concept IntegerValue =
    std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char> &&
    !std::is_same_v<I, char8_t> && !std::is_same_v<I, char16_t> && !std::is_same_v<I, char32_t> &&
    !std::is_same_v<I, wchar_t>;

class JSON {
 public:
  using Array = std::vector<JSON>;
  using Object = std::unordered_map<std::string, JSON>;

  enum class Kind { number, string, boolean, date, array, object, null };

  // The null case.
  JSON() noexcept : storage_(std::in_place_type<std::nullptr_t>, nullptr) {}
  JSON(std::nullptr_t) noexcept : storage_(std::in_place_type<std::nullptr_t>, nullptr) {}
  JSON(double value) noexcept : storage_(std::in_place_type<double>, value) {}
  // An integer becomes a number holding the nearest double.
  template <IntegerValue I>
  JSON(I value) : storage_(std::in_place_type<double>, static_cast<double>(value)) {}
  JSON(bool value) noexcept : storage_(std::in_place_type<bool>, value) {}
  JSON(const char* value) : storage_(std::in_place_type<std::string>, value) {}
  JSON(std::string value) : storage_(std::in_place_type<std::string>, std::move(value)) {}
  JSON(std::string_view value) : storage_(std::in_place_type<std::string>, value) {}

  // Builds a value from an untyped platform value; never fails. Kinds are
  // tested in this order: boolean singleton -> boolean; number object, double
  // or integer -> number; string; UUID -> its upper-case text; native
  // boolean; date; array of JSON, untyped array or packed numbers -> array;
  // map of JSON or untyped map -> object; URL -> its absolute string; null
  // object -> null; anything else -> string holding its description.
  explicit JSON(const UntypedValue& value);

  static JSON number(double value) { return JSON(value); }
  static JSON string(std::string value) { return JSON(std::move(value)); }
  static JSON boolean(bool value) { return JSON(value); }
  static JSON date(platform::Date value);
  static JSON array(Array elements);
  static JSON object(Object members);
  static JSON null() { return JSON(); }

  // The shared object without members.
  static JSON emptyObject();

  Kind kind() const { return static_cast<Kind>(storage_.index()); }
  const double* asNumber() const { return std::get_if<double>(&storage_); }
  const std::string* asString() const { return std::get_if<std::string>(&storage_); }
  const bool* asBoolean() const { return std::get_if<bool>(&storage_); }
  const platform::Date* asDate() const { return std::get_if<platform::Date>(&storage_); }
  const Array* asArray() const;
  const Object* asObject() const;
  bool isNull() const { return kind() == Kind::null; }
  // True only for the array case without elements.
  bool isEmptyArray() const;

  // Reads object, array, number, string, boolean, date or null, the first
  // that the decoder accepts; otherwise data corrupted, "Invalid JSON value.".
  // Object keys are taken as they stand, whatever the key strategy.
  static JSON decode(const platform::Decoder& decoder);
  // Object members are written sorted by key, so the text is deterministic.
  // A non-finite number fails with the encoder's invalid value error.
  void encode(platform::Encoder& encoder) const;

  // Combining and re-keying; each returns a new value.

  // Objects merge member by member (objects under the same key recursively);
  // in every other case, and for every other conflict, `other` wins.
  JSON deepMerging(const JSON& other) const;
  // Objects gain the members of `other` whose keys they lack; arrays are
  // concatenated; anything else is returned unchanged.
  JSON appending(const JSON& other) const;
  // Every key of every object, at every depth, replaced by `transform(key)`.
  JSON mappingKeys(const std::function<std::string(const std::string&)>& transform) const;

  // Same case and equal payloads: numbers by IEEE comparison (NaN equals
  // nothing, 0 equals -0), strings under canonical equivalence, objects
  // regardless of member order.
  friend bool operator==(const JSON& a, const JSON& b);

  // The very same value: same case, strings byte for byte, numbers and dates
  // bit for bit, arrays and objects member by member. Stricter than ==, for
  // reusing what was worked out from an earlier value.
  bool isIdentical(const JSON& other) const;

  // A hash consistent with ==.
  std::size_t hashValue() const;

 private:
  using Storage =
      std::variant<double, std::string, bool, platform::Date, std::shared_ptr<const Array>,
                   std::shared_ptr<const Object>, std::nullptr_t>;
  Storage storage_;
};

}  // namespace core

template <>
struct std::hash<core::JSON> {
  std::size_t operator()(const core::JSON& value) const noexcept { return value.hashValue(); }
};
