#pragma once
// A value of a page, as it crosses from JavaScript to the kit: what JSON can
// hold, with its kinds kept (booleans stay apart from numbers). A date
// arrives as its ISO 8601 text; undefined becomes null in arrays and is left
// out of objects, as JSON does.
//
// A non-empty array whose elements are all numbers (a page's image bytes,
// millions of them) arrives packed as Numbers, one double each, rather than
// as an Array of values. It stands for that Array: equality and jsonText
// treat both forms alike, and only code that reads arrays looks at both.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// Why a page's value is refused: its kind only, never the page's words.
enum class ScriptValueRefusal {
  // A function, a symbol, a map, NaN or an infinity, an invalid date...
  notJSON,
  cyclic,
  // Nested deeper than ScriptValue::maximumDepth.
  tooDeep,
  // Larger than ScriptValue::maximumSize.
  tooLarge,
};

// "the value is cyclic" and the like.
std::string describe(ScriptValueRefusal refusal);

class ScriptValue {
 public:
  using Array = std::vector<ScriptValue>;
  // The engine does not keep the page's member order.
  using Object = std::map<std::string, ScriptValue, std::less<>>;
  using Numbers = std::vector<double>;
  using Storage = std::variant<std::nullptr_t, bool, double, std::string, Array, Object, Numbers>;

  // Values nested deeper than this are refused (the outermost value is at
  // depth one).
  static constexpr int maximumDepth = 64;
  // Page values larger than this are refused, counted as they are walked:
  // a string its length, each array element and object member 8 and a
  // member's name its length; roughly what the kit would hold of it.
  static constexpr std::size_t maximumSize = std::size_t{64} << 20;

  ScriptValue() : storage_(nullptr) {}
  ScriptValue(std::nullptr_t) : storage_(nullptr) {}
  ScriptValue(bool value) : storage_(value) {}
  ScriptValue(double value) : storage_(value) {}
  ScriptValue(int value) : storage_(static_cast<double>(value)) {}
  ScriptValue(const char* value) : storage_(std::string(value)) {}
  ScriptValue(std::string value) : storage_(std::move(value)) {}
  ScriptValue(Array value) : storage_(std::move(value)) {}
  ScriptValue(Object value) : storage_(std::move(value)) {}
  ScriptValue(Numbers value) : storage_(std::move(value)) {}

  const Storage& storage() const { return storage_; }
  template <class T>
  const T* get() const {
    return std::get_if<T>(&storage_);
  }
  template <class T>
  bool is() const {
    return std::holds_alternative<T>(storage_);
  }
  bool isNull() const { return is<std::nullptr_t>(); }
  // The member's value, when this is an object that has the member.
  const ScriptValue* member(std::string_view name) const;

  // The value as JSON text (compact); for records and tests.
  std::string jsonText() const;
  // Reads JSON text, packing arrays of numbers; nullopt when it is not JSON
  // or nests too deep.
  static std::optional<ScriptValue> fromJSONText(std::string_view text);

  // Numbers equal an Array holding the same numbers.
  friend bool operator==(const ScriptValue& a, const ScriptValue& b);

 private:
  Storage storage_;
};

}  // namespace platform
