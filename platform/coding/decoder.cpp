/*
 * Reads values of a parsed JSON document as C++ scalars, strings, dates and containers, and throws
 * a DecodingError with a coding path when one is missing, of the wrong kind or does not fit. The
 * detail functions read a value in place, taking its position as a Where, while a Decoder opens it
 * as a container that hands out further decoders. Keyed lookups scan narrow objects and index wide
 * ones. Decoders and containers hold the document and options by pointer, so both must outlive
 * them and the document must stay unchanged meanwhile.
 */
#include "platform/coding/decoder.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/coding/key_conversion.h"
#include "platform/coding/member_index.h"

namespace platform {

namespace detail {

namespace {

// throwNotContainer compares against this name to choose between "keyed" and "unkeyed" in its
// message, so callers should pass these constants rather than other words for the same kinds.
constexpr std::string_view kObjectType = "object";
constexpr std::string_view kArrayType = "array";

// The phrases carry their article because they follow "but found" in the messages. The three ways
// a number can be stored read alike, since which one was used says nothing useful about the
// mismatch.
std::string_view kindDescription(const JsonValue& value) {
  switch (value.type()) {
    case JsonValue::value_t::null:
      return "null";
    case JsonValue::value_t::boolean:
      return "a boolean";
    case JsonValue::value_t::string:
      return "a string";
    case JsonValue::value_t::object:
      return "an object";
    case JsonValue::value_t::array:
      return "an array";
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_float:
      return "a number";
    default:
      return "an unknown value";
  }
}

// Null where a value was expected is "value not found"; any other kind is a
// type mismatch.
[[noreturn]] void throwWrongKind(std::string_view expected, const JsonValue& value,
                                 const Where& where) {
  if (value.is_null()) {
    throw DecodingError::valueNotFound(
        std::string(expected),
        {where.path(), "Expected " + std::string(expected) + " value but found null instead.", {}});
  }
  throw DecodingError::typeMismatch(std::string(expected),
                                    {where.path(),
                                     "Expected to decode " + std::string(expected) + " but found " +
                                         std::string(kindDescription(value)) + " instead.",
                                     {}});
}

// Floating point goes through to_chars, which gives the shortest text that reads back as the same
// double and also names infinities and NaN, where dump() would write null. That text is at most 24
// characters, so the buffer suffices.
std::string numberText(const JsonValue& value) {
  if (value.is_number_float()) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value.get<double>());
    return std::string(buffer, result.ptr);
  }
  return value.dump();
}

// For a value of the right kind whose content is unusable, such as bad Base64 or a number out of
// range; throwWrongKind handles the wrong kind.
[[noreturn]] void throwDataCorrupted(const Where& where, std::string description) {
  throw DecodingError::dataCorrupted({where.path(), std::move(description), {}});
}

}  // namespace

// Recurses through the outer links until one has a parent path, then appends one step per level on
// the way back. For element 2 of member "a" under path P, the outer call yields P plus "a" and
// this one adds index 2.
CodingPath Where::path() const {
  CodingPath base = parent ? *parent : outer->path();
  // The flag decides, not the key's text, because an empty string is a legal member name and must
  // still show up in the path.
  if (isMember) return base.appending(CodingKey{std::string(key), std::nullopt});
  if (index >= 0) return base.appending(CodingKey::index(index));
  return base;
}

bool isNull(const JsonValue& value) {
  return value.is_null();
}

bool decodeBool(const JsonValue& value, const Where& where) {
  if (!value.is_boolean()) throwWrongKind("bool", value, where);
  return value.get<bool>();
}

// Also called by decodeAt for narrower types: 300 read as an 8-bit signed integer passes
// decodeInt64, exceeds 127 there and ends here. A fraction such as 3.5 read as an integer gets
// this same message.
void throwIntegerOutOfRange(std::string_view typeName, const JsonValue& value, const Where& where) {
  throwDataCorrupted(where, "Parsed JSON number <" + numberText(value) + "> does not fit in " +
                                std::string(typeName) + ".");
}

// Inside the switch, break means a number that cannot be held and leads to the out-of-range error
// at the end; a value that is no number takes the default branch and throws a type error instead.
std::int64_t decodeInt64(const JsonValue& value, const Where& where) {
  switch (value.type()) {
    case JsonValue::value_t::number_integer:
      return value.get<std::int64_t>();
    case JsonValue::value_t::number_unsigned: {
      const auto n = value.get<std::uint64_t>();
      // The comparison is made unsigned, before the cast, because a value above the signed maximum
      // would turn negative once converted.
      if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) break;
      return static_cast<std::int64_t>(n);
    }
    case JsonValue::value_t::number_float: {
      // Only a number that holds an integer exactly.
      const double d = value.get<double>();
      // 3.0 passes and 3.5 does not. The lower bound, -2^63, is itself a valid result, while the
      // upper one, 2^63, is one too many, hence >=. The signed maximum has no exact double, so the
      // bound is written as the power of two. NaN fails the first test because it differs from
      // itself, and infinities fail the range tests; casting any of these would be undefined.
      if (std::trunc(d) != d || d < -9223372036854775808.0 || d >= 9223372036854775808.0) break;
      return static_cast<std::int64_t>(d);
    }
    default:
      throwWrongKind("integer", value, where);
  }
  throwIntegerOutOfRange("integer", value, where);
}

std::uint64_t decodeUInt64(const JsonValue& value, const Where& where) {
  switch (value.type()) {
    case JsonValue::value_t::number_unsigned:
      return value.get<std::uint64_t>();
    case JsonValue::value_t::number_integer: {
      const auto n = value.get<std::int64_t>();
      // A signed value needs only the sign check, since each non-negative int64 fits in a uint64.
      if (n < 0) break;
      return static_cast<std::uint64_t>(n);
    }
    case JsonValue::value_t::number_float: {
      const double d = value.get<double>();
      // The excluded upper bound is 2^64, the first double past the range. Negative zero is not
      // below zero, so it passes and becomes 0.
      if (std::trunc(d) != d || d < 0 || d >= 18446744073709551616.0) break;
      return static_cast<std::uint64_t>(d);
    }
    default:
      throwWrongKind("unsigned integer", value, where);
  }
  throwIntegerOutOfRange("unsigned integer", value, where);
}

// Integers are accepted too, and beyond 2^53 they may be rounded: 9007199254740993 becomes
// 9007199254740992.
double decodeDouble(const JsonValue& value, const Where& where) {
  if (!value.is_number()) throwWrongKind("double", value, where);
  return value.get<double>();
}

float decodeFloat(const JsonValue& value, const Where& where) {
  if (!value.is_number()) throwWrongKind("float", value, where);
  const double d = value.get<double>();
  // Only a finite number too large for a float is refused, such as 1e39 against a maximum near
  // 3.4e38. Infinities and NaN have float counterparts and pass through; lost precision is not an
  // error.
  if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) {
    throwDataCorrupted(where,
                       "Parsed JSON number <" + numberText(value) + "> does not fit in float.");
  }
  return static_cast<float>(d);
}

std::string decodeString(const JsonValue& value, const Where& where) {
  if (!value.is_string()) throwWrongKind("string", value, where);
  // The reference avoids a temporary; the returned string is a copy, independent of the document.
  return value.get_ref<const std::string&>();
}

Data decodeData(const JsonValue& value, const Where& where) {
  if (!value.is_string()) throwWrongKind("data", value, where);
  auto data = Data::fromBase64(value.get_ref<const std::string&>());
  if (!data) throwDataCorrupted(where, "Encountered Data is not valid Base64.");
  // Without the move, returning the optional's content would copy the whole buffer.
  return std::move(*data);
}

UUID decodeUUID(const JsonValue& value, const Where& where) {
  if (!value.is_string()) throwWrongKind("UUID", value, where);
  auto uuid = UUID::fromString(value.get_ref<const std::string&>());
  if (!uuid) throwDataCorrupted(where, "Attempted to decode UUID from invalid UUID string.");
  return *uuid;
}

// The strategy fixes which JSON kind is expected: a number for the three interval forms, a string
// for the two text forms, and whatever the reader takes for a custom one. A wrong kind fails
// inside decodeDouble or decodeString, before any date is made.
Date decodeDate(const JsonValue& value, const Where& where, const DecodingOptions& options) {
  using Kind = DateDecodingStrategy::Kind;
  const auto& strategy = options.dateDecodingStrategy;
  switch (strategy.kind) {
    case Kind::deferredToDate:
      return Date::fromTimeIntervalSinceReferenceDate(decodeDouble(value, where));
    case Kind::secondsSince1970:
      return Date::fromTimeIntervalSince1970(decodeDouble(value, where));
    case Kind::millisecondsSince1970:
      // The division is in floating point, so part seconds survive: 1500 becomes 1.5 seconds.
      return Date::fromTimeIntervalSince1970(decodeDouble(value, where) / 1000.0);
    case Kind::iso8601: {
      const std::string text = decodeString(value, where);
      // The false asks for the form without fractional seconds.
      if (auto date = ISO8601::date(text, false)) return *date;
      throwDataCorrupted(where, "Expected date string to be ISO8601-formatted.");
    }
    case Kind::formatted: {
      const std::string text = decodeString(value, where);
      if (auto date = strategy.formatter->date(text)) return *date;
      throwDataCorrupted(where, "Date string does not match format expected by formatter.");
    }
    case Kind::custom:
      // The reader gets a full Decoder, so the coding path is built here even when decoding
      // succeeds. What the reader throws passes through unchanged.
      return strategy.read(Decoder(value, where.path(), options));
  }
  throwDataCorrupted(where, "Unknown date decoding strategy.");
}

// Tests the kind before reading, so a mismatch costs no exception and no error text. Free-form
// readers can therefore probe each value for a date.
std::optional<Date> decodeDateIfReadable(const JsonValue& value, const Where& where,
                                         const DecodingOptions& options) {
  using Kind = DateDecodingStrategy::Kind;
  const auto& strategy = options.dateDecodingStrategy;
  switch (strategy.kind) {
    case Kind::deferredToDate:
    case Kind::secondsSince1970:
    case Kind::millisecondsSince1970:
      if (!value.is_number()) return std::nullopt;
      // Cannot throw a type error here, as the kind was just checked and these three strategies
      // need nothing but a number.
      return decodeDate(value, where, options);
    case Kind::iso8601:
      if (!value.is_string()) return std::nullopt;
      return ISO8601::date(value.get_ref<const std::string&>(), false);
    case Kind::formatted:
      if (!value.is_string()) return std::nullopt;
      return strategy.formatter->date(value.get_ref<const std::string&>());
    case Kind::custom:
      break;
  }
  // The caller's reader reports a value it cannot read only by throwing.
  try {
    return decodeDate(value, where, options);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Reached from decodeAt when a string was read but names no case of the enumeration, so the raw
// text is quoted in the message.
void throwRawValueMismatch(std::string_view typeName, std::string_view raw, const Where& where) {
  throwDataCorrupted(where, "Cannot initialize " + std::string(typeName) +
                                " from invalid String value " + std::string(raw));
}

}  // namespace detail

// The members of an object under their converted keys; the last of two
// members that convert to one key wins, as in the document.
struct KeyedDecodingContainer::Index {
  // The converted keys are owned here, while the values point into the document.
  std::vector<std::pair<std::string, const JsonValue*>> members;
};

namespace {

// Counterpart of throwWrongKind for opening containers: null becomes "value not found", any other
// kind a type mismatch. It takes a finished path because Decoder already holds one.
[[noreturn]] void throwNotContainer(std::string_view expected, const JsonValue& value,
                                    const CodingPath& path) {
  if (value.is_null()) {
    throw DecodingError::valueNotFound(
        std::string(expected),
        {path,
         "Cannot get " + std::string(expected == detail::kObjectType ? "keyed" : "unkeyed") +
             " decoding container -- found null value instead.",
         {}});
  }
  throw DecodingError::typeMismatch(std::string(expected),
                                    {path,
                                     "Expected to decode " + std::string(expected) + " but found " +
                                         std::string(detail::kindDescription(value)) + " instead.",
                                     {}});
}

}  // namespace

// Merges the three number storages into one kind, so a caller cannot tell 1 from 1.0 by this. The
// default covers the library's kinds that JSON text does not produce, such as binary.
ValueKind Decoder::valueKind() const {
  switch (value_->type()) {
    case JsonValue::value_t::null:
      return ValueKind::null;
    case JsonValue::value_t::boolean:
      return ValueKind::boolean;
    case JsonValue::value_t::number_integer:
    case JsonValue::value_t::number_unsigned:
    case JsonValue::value_t::number_float:
      return ValueKind::number;
    case JsonValue::value_t::string:
      return ValueKind::string;
    case JsonValue::value_t::array:
      return ValueKind::array;
    case JsonValue::value_t::object:
      return ValueKind::object;
    default:
      return ValueKind::other;
  }
}

// The key strategy is settled here, once per container; lookups afterwards consult only the
// container's own flag.
KeyedDecodingContainer Decoder::container() const {
  return KeyedDecodingContainer(
      *value_, path_, *options_,
      options_->keyDecodingStrategy == KeyDecodingStrategy::convertFromSnakeCase);
}

// Token-keyed maps open their object this way, because their keys are data to be matched with raw
// values and conversion could alter them.
KeyedDecodingContainer Decoder::containerWithoutKeyConversion() const {
  return KeyedDecodingContainer(*value_, path_, *options_, false);
}

namespace detail {

// Checks the kind as well as counting, so list decoding calls it before elementAt.
std::size_t arraySize(const JsonValue& value, const Where& where) {
  if (!value.is_array()) throwNotContainer(kArrayType, value, where.path());
  return value.size();
}

// The position is not checked against the size: it must be below what arraySize returned.
const JsonValue& elementAt(const JsonValue& array, std::size_t position) {
  return array.get_ref<const JsonValue::array_t&>()[position];
}

// Like arraySize, the kind check that must come before memberKeyAt and memberValueAt.
std::size_t objectSize(const JsonValue& value, const Where& where) {
  if (!value.is_object()) throwNotContainer(kObjectType, value, where.path());
  return value.size();
}

// Gives the key as written, without the key strategy. The view points into the document, and the
// position must be below objectSize.
std::string_view memberKeyAt(const JsonValue& object, std::size_t position) {
  return object.get_ref<const JsonValue::object_t&>().begin()[position].first;
}

const JsonValue& memberValueAt(const JsonValue& object, std::size_t position) {
  return object.get_ref<const JsonValue::object_t&>().begin()[position].second;
}

// Keeps a pointer to the caller's Where, which must outlive the finder; its path is built only for
// a wrong kind, a missing key or the container below. The kind is checked here, so a non-object
// fails before the first lookup.
MemberFinder::MemberFinder(const JsonValue& object, const Where& where,
                           const DecodingOptions& options)
    : object_(&object),
      where_(&where),
      convertKeys_(options.keyDecodingStrategy == KeyDecodingStrategy::convertFromSnakeCase) {
  if (!object.is_object()) throwNotContainer(kObjectType, object, where.path());
  // A wide object's converted keys are indexed once; a narrow one is scanned
  // below without a container (and its coding path) of its own.
  if (convertKeys_ && MemberIndex::isWide(object.size())) {
    converting_ = std::make_unique<KeyedDecodingContainer>(
        Decoder(object, where.path(), options).container());
  }
}

// Defined here because the header only forward-declares KeyedDecodingContainer where the finder is
// declared, and unique_ptr needs the complete type to delete it.
MemberFinder::~MemberFinder() = default;

// Takes one of four routes: a keyed container for wide objects with converted keys, a backward
// scan for narrow ones, a rotating scan for narrow objects with plain keys, and the index for wide
// ones. Returns null for a missing key, whereas a member holding null gives a pointer to that
// null.
const JsonValue* MemberFinder::find(std::string_view key) {
  if (converting_) return converting_->find(key);
  const auto& members = object_->get_ref<const JsonValue::object_t&>();
  if (convertKeys_) {
    // Of two members whose keys convert alike the last wins, as a keyed
    // container finds them.
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
      if (convertsFromSnakeCaseTo(it->first, key)) return &it->second;
    }
    return nullptr;
  }
  const std::size_t count = members.size();
  if (!MemberIndex::isWide(count)) {
    // Fields mostly stand in the order they are read: the scan starts after
    // the last one found. An object's keys are unique, so any match is the one.
    for (std::size_t n = 0, i = next_; n < count; ++n, ++i) {
      if (i >= count) i = 0;
      if (members.begin()[i].first == key) {
        // May equal the count after the last member; the wrap at the top of the loop brings it
        // back to 0.
        next_ = i + 1;
        return &members.begin()[i].second;
      }
    }
    return nullptr;
  }
  const auto position = index_.find(
      key, count, [&](std::size_t i) -> std::string_view { return members.begin()[i].first; });
  return position ? &members.begin()[*position].second : nullptr;
}

// Only absence fails here. A member that is null is returned, and the reader of its type then
// decides what null means.
const JsonValue& MemberFinder::require(std::string_view key) {
  if (const JsonValue* value = find(key)) return *value;
  throw DecodingError::keyNotFound(
      CodingKey{std::string(key), std::nullopt},
      {where_->path(), "No value associated with key \"" + std::string(key) + "\".", {}});
}

}  // namespace detail

UnkeyedDecodingContainer Decoder::unkeyedContainer() const {
  if (!value_->is_array()) throwNotContainer(detail::kArrayType, *value_, path_);
  return UnkeyedDecodingContainer(*value_, path_, *options_);
}

// The container takes its own copy of this decoder, path included, so it may outlive the decoder
// but not the document or the options.
SingleValueDecodingContainer Decoder::singleValueContainer() const {
  return SingleValueDecodingContainer(*this);
}

KeyedDecodingContainer::KeyedDecodingContainer(const JsonValue& object, CodingPath path,
                                               const DecodingOptions& options, bool convertKeys)
    : object_(&object), path_(std::move(path)), options_(&options), convertKeys_(convertKeys) {
  if (!object.is_object()) throwNotContainer(detail::kObjectType, object, path_);
}

// Builds the converted list once and keeps it. A repeated key keeps its first position but takes
// the later value: if members 0 and 2 both convert to "userId", entry 0 ends up pointing at member
// 2's value.
const KeyedDecodingContainer::Index& KeyedDecodingContainer::converted() const {
  if (!converted_) {
    auto index = std::make_shared<Index>();
    auto& members = index->members;
    members.reserve(object_->size());
    detail::MemberIndex positions;
    for (auto it = object_->begin(); it != object_->end(); ++it) {
      std::string key = convertFromSnakeCase(it.key());
      // The list grows between lookups, so the current size is passed each time and keys are read
      // by position rather than by address.
      const auto existing = positions.find(
          key, members.size(), [&](std::size_t i) -> std::string_view { return members[i].first; });
      if (existing) {
        members[*existing].second = &it.value();
      } else {
        members.emplace_back(std::move(key), &it.value());
      }
    }
    // Stored only when complete, so an exception midway leaves no partial list behind. Copies of
    // the container made afterwards share it.
    converted_ = std::move(index);
  }
  return *converted_;
}

// Can be smaller than the object's own size when several keys convert to one. Positions for keyAt
// and valueAt run up to this count.
std::size_t KeyedDecodingContainer::memberCount() const {
  return convertKeys_ ? converted().members.size() : object_->size();
}

// ordered_json keeps its members in a vector, in document order.
std::string_view KeyedDecodingContainer::keyAt(std::size_t position) const {
  if (convertKeys_) return converted().members[position].first;
  return object_->get_ref<const JsonValue::object_t&>().begin()[position].first;
}

// Must read from the same list as keyAt, since an index built over converted keys gives positions
// in the converted list, not in the document.
const JsonValue* KeyedDecodingContainer::valueAt(std::size_t position) const {
  if (convertKeys_) return converted().members[position].second;
  return &object_->get_ref<const JsonValue::object_t&>().begin()[position].second;
}

const JsonValue* KeyedDecodingContainer::find(std::string_view key) const {
  const auto& raw = object_->get_ref<const JsonValue::object_t&>();
  // Width is judged by the raw size, so a narrow object never builds the converted list just to be
  // searched.
  if (detail::MemberIndex::isWide(raw.size())) {
    // With conversion on, this builds the converted list first, which has already settled
    // duplicates; the index then runs over that list.
    const std::size_t count = memberCount();
    if (!index_) index_ = std::make_shared<detail::MemberIndex>();
    const auto position = index_->find(key, count, [this](std::size_t i) { return keyAt(i); });
    return position ? valueAt(*position) : nullptr;
  }
  // Narrow objects, the kit's usual payloads, are scanned. Of two members
  // whose keys convert alike the last wins, as in the document.
  if (convertKeys_) {
    for (auto it = raw.rbegin(); it != raw.rend(); ++it) {
      if (convertsFromSnakeCaseTo(it->first, key)) return &it->second;
    }
    return nullptr;
  }
  for (const auto& [name, value] : raw) {
    if (name == key) return &value;
  }
  return nullptr;
}

const JsonValue& KeyedDecodingContainer::require(std::string_view key) const {
  if (const JsonValue* value = find(key)) return *value;
  throw DecodingError::keyNotFound(
      CodingKey{std::string(key), std::nullopt},
      {path_, "No value associated with key \"" + std::string(key) + "\".", {}});
}

// The key views point into the document or the converted list, so they are valid only while the
// container or a copy sharing that list exists. allKeys copies them into strings for callers
// outside.
std::vector<std::pair<std::string_view, const JsonValue*>> KeyedDecodingContainer::members() const {
  std::vector<std::pair<std::string_view, const JsonValue*>> members;
  if (convertKeys_) {
    members.reserve(converted().members.size());
    for (const auto& [key, value] : converted().members) members.emplace_back(key, value);
  } else {
    members.reserve(object_->size());
    for (auto it = object_->begin(); it != object_->end(); ++it) {
      members.emplace_back(it.key(), &it.value());
    }
  }
  return members;
}

std::vector<std::string> KeyedDecodingContainer::allKeys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : members()) keys.emplace_back(key);
  return keys;
}

bool KeyedDecodingContainer::contains(std::string_view key) const {
  return find(key) != nullptr;
}

bool KeyedDecodingContainer::decodeNil(std::string_view key) const {
  return require(key).is_null();
}

// Going through superDecoder puts the key in the nested container's path, so deeper errors name
// the full route. A missing key fails as not found, a null member as a missing value.
KeyedDecodingContainer KeyedDecodingContainer::nestedContainer(std::string_view key) const {
  return superDecoder(key).container();
}

UnkeyedDecodingContainer KeyedDecodingContainer::nestedUnkeyedContainer(
    std::string_view key) const {
  return superDecoder(key).unkeyedContainer();
}

// Does not look at the value's kind; a mismatch surfaces only when the decoder is used.
Decoder KeyedDecodingContainer::superDecoder(std::string_view key) const {
  const JsonValue& value = require(key);
  return Decoder(value, detail::Where::member(path_, key).path(), *options_);
}

// Narrowed to int to compare with currentIndex_, which is also the index type in coding paths.
int UnkeyedDecodingContainer::count() const {
  return static_cast<int>(array_->size());
}

// Does not move on, so callers advance only after their own step has succeeded. At the end the
// error names the index that was wanted: 2 for an array of two.
const JsonValue& UnkeyedDecodingContainer::next() const {
  if (isAtEnd()) {
    throw DecodingError::valueNotFound(
        "value",
        {path_.appending(CodingKey::index(currentIndex_)), "Unkeyed container is at end.", {}});
  }
  return (*array_)[static_cast<std::size_t>(currentIndex_)];
}

bool UnkeyedDecodingContainer::decodeNil() {
  if (isAtEnd()) {
    throw DecodingError::valueNotFound(
        "value",
        {path_.appending(CodingKey::index(currentIndex_)), "Unkeyed container is at end.", {}});
  }
  // A non-null element stays current, which lets decodeIfPresent go on to decode that same
  // element.
  if (!next().is_null()) return false;
  ++currentIndex_;
  return true;
}

KeyedDecodingContainer UnkeyedDecodingContainer::nestedContainer() {
  auto container = superDecoderAtCurrent().container();
  // Comes after the container is opened: if the element is not an object, the throw skips this
  // line and the same element can be tried as something else.
  ++currentIndex_;
  return container;
}

UnkeyedDecodingContainer UnkeyedDecodingContainer::nestedUnkeyedContainer() {
  auto container = superDecoderAtCurrent().unkeyedContainer();
  ++currentIndex_;
  return container;
}

// Moves on without checking the element's kind, so a failure while using the returned decoder does
// not bring the position back.
Decoder UnkeyedDecodingContainer::superDecoder() {
  Decoder decoder = superDecoderAtCurrent();
  ++currentIndex_;
  return decoder;
}

Decoder UnkeyedDecodingContainer::superDecoderAtCurrent() const {
  // Fetched first, so that at the end the error is thrown before a decoder is made.
  const JsonValue& value = next();
  return Decoder(value, path_.appending(CodingKey::index(currentIndex_)), *options_);
}

}  // namespace platform
