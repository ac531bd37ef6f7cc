#pragma once
// Decoding: a Decoder stands at one value of a parsed document and opens it as
// a keyed container (an object), an unkeyed container (an array) or a single
// value. A type decodes itself with
//   static T decode(const platform::Decoder& decoder);
// or by listing its fields (coding_fields.h), or through a specialisation of
// platform::Coding<T>. Built in: bool, integers, floating point, std::string,
// Data, UUID, Date, raw-value enumerations, std::optional, std::vector,
// string-keyed maps and token-keyed maps (maps keyed by a raw-value enum).
//
// Errors are DecodingError with the coding path of the failing value. A
// failed decode leaves the container where it was, so another type can be
// tried at the same position.

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/coding/coding_error.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/coding_options.h"
#include "platform/coding/coding_path.h"
#include "platform/coding/data.h"
#include "platform/coding/date.h"
#include "platform/coding/json_parser.h"
#include "platform/coding/member_index.h"
#include "platform/coding/raw_value.h"
#include "platform/coding/uuid.h"

namespace platform {

// Specialise for types that cannot carry their own decode/encode members.
template <class T>
struct Coding;

class KeyedDecodingContainer;

namespace detail {

// Where a value sits: its parent's path, or where its parent sits, plus,
// unless it is the parent itself, a member key or a list index. The full path
// is built only for errors and nested decoders; a Where lives on the stack of
// the coding that made it and is never kept.
struct Where {
  const CodingPath* parent;
  std::string_view key{};
  int index = -1;
  bool isMember = false;
  const Where* outer = nullptr;  // instead of `parent`

  static Where self(const CodingPath& path) { return {&path}; }
  static Where member(const CodingPath& path, std::string_view key) {
    return {&path, key, -1, true};
  }
  static Where element(const CodingPath& path, int index) { return {&path, {}, index, false}; }
  static Where member(const Where& outer, std::string_view key) {
    return {nullptr, key, -1, true, &outer};
  }
  static Where element(const Where& outer, int index) {
    return {nullptr, {}, index, false, &outer};
  }
  CodingPath path() const;
};

bool isNull(const JsonValue& value);
bool decodeBool(const JsonValue& value, const Where& where);
std::int64_t decodeInt64(const JsonValue& value, const Where& where);
std::uint64_t decodeUInt64(const JsonValue& value, const Where& where);
double decodeDouble(const JsonValue& value, const Where& where);
float decodeFloat(const JsonValue& value, const Where& where);
std::string decodeString(const JsonValue& value, const Where& where);
Data decodeData(const JsonValue& value, const Where& where);
UUID decodeUUID(const JsonValue& value, const Where& where);
Date decodeDate(const JsonValue& value, const Where& where, const DecodingOptions& options);
// Nothing where decodeDate would fail; throws nothing unless a custom
// strategy's reader fails with something other than a std::exception.
std::optional<Date> decodeDateIfReadable(const JsonValue& value, const Where& where,
                                         const DecodingOptions& options);
[[noreturn]] void throwRawValueMismatch(std::string_view typeName, std::string_view raw,
                                        const Where& where);
[[noreturn]] void throwIntegerOutOfRange(std::string_view typeName, const JsonValue& value,
                                         const Where& where);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <class V, class H, class E, class A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};

template <class T>
struct IsTokenMap : std::false_type {};
template <RawValueEnum K, class V, class C, class A>
struct IsTokenMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                  !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
                  !std::is_same_v<T, char32_t> && !std::is_same_v<T, wchar_t>;

// Types read straight from one JSON value, without a Decoder.
template <class T>
concept Scalar = std::is_same_v<T, bool> || Integer<T> || std::is_floating_point_v<T> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, Data> || std::is_same_v<T, UUID> ||
    std::is_same_v<T, Date> || RawValueEnum<T>;

template <class T>
T decodeAt(const JsonValue& value, const Where& where, const DecodingOptions& options);

// Arrays and objects read in place, for lists, maps and listed fields: their
// values are decoded without a decoder, so no coding path is built unless
// one fails. Each fails as the containers do for a value of another kind.
std::size_t arraySize(const JsonValue& value, const Where& where);
const JsonValue& elementAt(const JsonValue& array, std::size_t position);
std::size_t objectSize(const JsonValue& value, const Where& where);
std::string_view memberKeyAt(const JsonValue& object, std::size_t position);
const JsonValue& memberValueAt(const JsonValue& object, std::size_t position);

// An object's members found by key, through the key strategy.
class MemberFinder {
 public:
  MemberFinder(const JsonValue& object, const Where& where, const DecodingOptions& options);
  ~MemberFinder();
  MemberFinder(const MemberFinder&) = delete;
  MemberFinder& operator=(const MemberFinder&) = delete;

  const JsonValue* find(std::string_view key);
  // Key not found when missing.
  const JsonValue& require(std::string_view key);

 private:
  const JsonValue* object_;
  const Where* where_;
  MemberIndex index_;     // wide objects
  std::size_t next_ = 0;  // narrow ones: where the next scan starts
  // Converting keys, the object is read as a keyed container does.
  bool convertKeys_;
  std::unique_ptr<KeyedDecodingContainer> converting_;  // wide ones
};

template <class T>
T decodeList(const JsonValue& value, const Where& where, const DecodingOptions& options) {
  const std::size_t count = arraySize(value, where);
  T result;
  result.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    result.push_back(decodeAt<typename T::value_type>(
        elementAt(value, i), Where::element(where, static_cast<int>(i)), options));
  }
  return result;
}

template <class T>
T decodeStringMap(const JsonValue& value, const Where& where, const DecodingOptions& options) {
  const std::size_t count = objectSize(value, where);
  T result;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string_view key = memberKeyAt(value, i);
    result.insert_or_assign(std::string(key),
                            decodeAt<typename T::mapped_type>(memberValueAt(value, i),
                                                              Where::member(where, key), options));
  }
  return result;
}

// Listed fields.
template <class T>
T decodeFields(const JsonValue& value, const Where& where, const DecodingOptions& options) {
  constexpr auto fields = T::codingFields();
  T result{};
  if constexpr (std::tuple_size_v < decltype(fields) >> 0) {
    MemberFinder object(value, where, options);
    std::apply(
        [&](const auto&... f) {
          (
              [&] {
                using Member = std::remove_cvref_t<decltype(result.*(f.member))>;
                if constexpr (IsOptional<Member>::value) {
                  const JsonValue* member = object.find(f.key);
                  if (member == nullptr || isNull(*member)) {
                    result.*(f.member) = std::nullopt;
                  } else {
                    result.*(f.member) = decodeAt<typename Member::value_type>(
                        *member, Where::member(where, f.key), options);
                  }
                } else {
                  result.*(f.member) =
                      decodeAt<Member>(object.require(f.key), Where::member(where, f.key), options);
                }
              }(),
              ...);
        },
        fields);
  }
  return result;
}

}  // namespace detail

class KeyedDecodingContainer;
class UnkeyedDecodingContainer;
class SingleValueDecodingContainer;

// The kind of value at a decoder's position ("other" for none that JSON text
// can hold), so that readers of free-form values skip readings that cannot
// succeed instead of trying, and failing, one type after another.
enum class ValueKind { null, boolean, number, string, array, object, other };

class Decoder {
 public:
  Decoder(const JsonValue& value, CodingPath path, const DecodingOptions& options)
      : value_(&value), path_(std::move(path)), options_(&options) {}

  const CodingPath& codingPath() const { return path_; }
  const DecodingOptions& options() const { return *options_; }
  ValueKind valueKind() const;
  // The parsed value at this position, for readers of free-form values that
  // take it whole.
  const JsonValue& parsedValue() const { return *value_; }

  // The value as an object; its keys go through the key strategy.
  KeyedDecodingContainer container() const;
  // The value as an object whose keys are taken as they stand (maps).
  KeyedDecodingContainer containerWithoutKeyConversion() const;
  UnkeyedDecodingContainer unkeyedContainer() const;
  SingleValueDecodingContainer singleValueContainer() const;

  // Decodes a T from this position; may be called again for another type.
  template <class T>
  T decode() const;

 private:
  friend class KeyedDecodingContainer;
  friend class UnkeyedDecodingContainer;
  friend class SingleValueDecodingContainer;
  template <class T>
  friend T detail::decodeAt(const JsonValue&, const detail::Where&, const DecodingOptions&);
  template <class T>
  friend T decodeValue(const Decoder&);

  const JsonValue* value_;
  CodingPath path_;
  const DecodingOptions* options_;
};

class KeyedDecodingContainer {
 public:
  const CodingPath& codingPath() const { return path_; }

  // The keys of the object, after key conversion, in document order.
  std::vector<std::string> allKeys() const;
  bool contains(std::string_view key) const;
  // True when the member is null; key not found when it is missing.
  bool decodeNil(std::string_view key) const;

  template <class T>
  T decode(std::string_view key) const {
    return detail::decodeAt<T>(require(key), detail::Where::member(path_, key), *options_);
  }
  // Nothing when the member is missing or null.
  template <class T>
  std::optional<T> decodeIfPresent(std::string_view key) const {
    const JsonValue* value = find(key);
    if (value == nullptr || detail::isNull(*value)) return std::nullopt;
    return detail::decodeAt<T>(*value, detail::Where::member(path_, key), *options_);
  }

  // Every member decoded as a T, in document order: one pass over the
  // object, where decoding key by key would search it for each key.
  template <class T>
  std::vector<std::pair<std::string, T>> decodeEachMember() const {
    std::vector<std::pair<std::string, T>> decoded;
    decoded.reserve(memberCount());
    for (const auto& [key, value] : members()) {
      decoded.emplace_back(
          std::string(key),
          detail::decodeAt<T>(*value, detail::Where::member(path_, key), *options_));
    }
    return decoded;
  }

  KeyedDecodingContainer nestedContainer(std::string_view key) const;
  UnkeyedDecodingContainer nestedUnkeyedContainer(std::string_view key) const;
  // A decoder for the member's value.
  Decoder superDecoder(std::string_view key) const;

 private:
  friend class Decoder;
  friend class detail::MemberFinder;
  struct Index;
  KeyedDecodingContainer(const JsonValue& object, CodingPath path, const DecodingOptions& options,
                         bool convertKeys);
  const JsonValue* find(std::string_view key) const;
  const JsonValue& require(std::string_view key) const;
  std::vector<std::pair<std::string_view, const JsonValue*>> members() const;
  std::size_t memberCount() const;
  std::string_view keyAt(std::size_t position) const;
  const JsonValue* valueAt(std::size_t position) const;

  const JsonValue* object_;
  CodingPath path_;
  const DecodingOptions* options_;
  bool convertKeys_;
  // The converted keys, built on first need: lookups in a narrow object
  // match keys without converting them.
  const Index& converted() const;
  mutable std::shared_ptr<const Index> converted_;
  // Keys of a wide object, indexed on its first lookup (a container serves
  // one thread).
  mutable std::shared_ptr<detail::MemberIndex> index_;
};

class UnkeyedDecodingContainer {
 public:
  const CodingPath& codingPath() const { return path_; }
  int count() const;
  bool isAtEnd() const { return currentIndex_ >= count(); }
  int currentIndex() const { return currentIndex_; }

  // True, and moves on, when the next element is null.
  bool decodeNil();

  template <class T>
  T decode() {
    T result = detail::decodeAt<T>(next(), detail::Where::element(path_, currentIndex_), *options_);
    ++currentIndex_;
    return result;
  }
  template <class T>
  std::optional<T> decodeIfPresent() {
    if (decodeNil()) return std::nullopt;
    return decode<T>();
  }

  KeyedDecodingContainer nestedContainer();
  UnkeyedDecodingContainer nestedUnkeyedContainer();
  Decoder superDecoder();

 private:
  friend class Decoder;
  UnkeyedDecodingContainer(const JsonValue& array, CodingPath path, const DecodingOptions& options)
      : array_(&array), path_(std::move(path)), options_(&options) {}
  // The next element; value not found when the container is at its end.
  const JsonValue& next() const;
  Decoder superDecoderAtCurrent() const;

  const JsonValue* array_;
  CodingPath path_;
  const DecodingOptions* options_;
  int currentIndex_ = 0;
};

class SingleValueDecodingContainer {
 public:
  const CodingPath& codingPath() const { return decoder_.path_; }
  bool decodeNil() const { return detail::isNull(*decoder_.value_); }
  // The date, or nothing where decode<Date>() would fail: free-form readers
  // try a date on values of any kind, and an error thrown for each would
  // cost more than the reading.
  std::optional<Date> decodeDateIfReadable() const {
    return detail::decodeDateIfReadable(*decoder_.value_, detail::Where::self(decoder_.path_),
                                        *decoder_.options_);
  }
  template <class T>
  T decode() const {
    return decoder_.decode<T>();
  }

 private:
  friend class Decoder;
  explicit SingleValueDecodingContainer(Decoder decoder) : decoder_(std::move(decoder)) {}
  Decoder decoder_;
};

// Decodes a T at the decoder's position.
template <class T>
T decodeValue(const Decoder& decoder) {
  if constexpr (detail::Scalar<T>) {
    return detail::decodeAt<T>(*decoder.value_, detail::Where::self(decoder.path_),
                               *decoder.options_);
  } else if constexpr (IsOptional<T>::value) {
    if (detail::isNull(*decoder.value_)) return std::nullopt;
    return decodeValue<typename T::value_type>(decoder);
  } else if constexpr (detail::IsVector<T>::value) {
    return detail::decodeList<T>(*decoder.value_, detail::Where::self(decoder.path_),
                                 *decoder.options_);
  } else if constexpr (detail::IsStringMap<T>::value) {
    return detail::decodeStringMap<T>(*decoder.value_, detail::Where::self(decoder.path_),
                                      *decoder.options_);
  } else if constexpr (detail::IsTokenMap<T>::value) {
    // Every member is read first, so a malformed value fails whatever its
    // name; members whose names are no token are then dropped.
    auto members = decoder.containerWithoutKeyConversion()
                       .template decodeEachMember<typename T::mapped_type>();
    T result;
    for (auto& [key, value] : members) {
      if (auto token = fromRawValue<typename T::key_type>(key)) {
        result.insert_or_assign(*token, std::move(value));
      }
    }
    return result;
  } else if constexpr (HasCodingFields<T>) {
    return detail::decodeFields<T>(*decoder.value_, detail::Where::self(decoder.path_),
                                   *decoder.options_);
  } else if constexpr (requires(Decoder & d) { T::decode(d); }) {
    Decoder copy = decoder;
    return T::decode(copy);
  } else {
    Decoder copy = decoder;
    return Coding<T>::decode(copy);
  }
}

template <class T>
T Decoder::decode() const {
  return decodeValue<T>(*this);
}

namespace detail {

template <class T>
T decodeAt(const JsonValue& value, const Where& where, const DecodingOptions& options) {
  if constexpr (std::is_same_v<T, bool>) {
    return decodeBool(value, where);
  } else if constexpr (Integer<T>) {
    if constexpr (std::is_signed_v<T>) {
      const std::int64_t n = decodeInt64(value, where);
      if (n < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
          n > static_cast<std::int64_t>(std::numeric_limits<T>::max())) {
        throwIntegerOutOfRange(sizeof(T) == 4 ? "int32" : "integer", value, where);
      }
      return static_cast<T>(n);
    } else {
      const std::uint64_t n = decodeUInt64(value, where);
      if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
        throwIntegerOutOfRange(sizeof(T) == 4 ? "uint32" : "unsigned integer", value, where);
      }
      return static_cast<T>(n);
    }
  } else if constexpr (std::is_same_v<T, float>) {
    return decodeFloat(value, where);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(decodeDouble(value, where));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return decodeString(value, where);
  } else if constexpr (std::is_same_v<T, Data>) {
    return decodeData(value, where);
  } else if constexpr (std::is_same_v<T, UUID>) {
    return decodeUUID(value, where);
  } else if constexpr (std::is_same_v<T, Date>) {
    return decodeDate(value, where, options);
  } else if constexpr (RawValueEnum<T>) {
    const std::string raw = decodeString(value, where);
    if (auto result = fromRawValue<T>(raw)) return *result;
    throwRawValueMismatch(typeName<T>(), raw, where);
  } else if constexpr (IsVector<T>::value) {
    return decodeList<T>(value, where, options);
  } else if constexpr (IsStringMap<T>::value) {
    return decodeStringMap<T>(value, where, options);
  } else if constexpr (HasCodingFields<T>) {
    return decodeFields<T>(value, where, options);
  } else {
    return decodeValue<T>(Decoder(value, where.path(), options));
  }
}

}  // namespace detail

}  // namespace platform
