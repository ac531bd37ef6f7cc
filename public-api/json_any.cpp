/*
 * Reads one arbitrary JSON value into a tree of plain values and writes such a tree back. The kind
 * of the value decides which reader runs, and the list and map readers come back through
 * readNested for what they contain, so nesting is handled by recursion. Encoding walks the
 * finished tree in the same recursive way. Member names bypass key conversion in both directions.
 */
#include "public-api/json_any.h"

#include <optional>
#include <type_traits>
#include <utility>

#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"
#include "public-api/json_coding_key.h"

namespace portica {

namespace {

using Value = JSONAny::Value;

platform::DecodingError cannotDecode(const platform::CodingPath& path) {
  return platform::DecodingError::typeMismatch("JSONAny", {path, "Cannot decode JSONAny", nullptr});
}

// One attempt of the scalar order; its failure is discarded.
template <class T>
std::optional<Value> attempt(const platform::Decoder& decoder) {
  try {
    return Value(decoder.decode<T>());
  } catch (const platform::DecodingError&) {
    return std::nullopt;
  }
}

// Boolean, then 64-bit integer, then double, then string; null is asked for
// separately by each caller. Readings that cannot succeed for the value's
// kind are skipped, not tried: a failed reading costs an exception.
std::optional<Value> readScalarAt(const platform::Decoder& decoder) {
  switch (decoder.valueKind()) {
    case platform::ValueKind::boolean:
      return attempt<bool>(decoder);
    case platform::ValueKind::number:
      // The integer must be tried first, or 3 would be kept as a double. 9223372036854775808 is
      // one past the signed 64-bit maximum, so it fails here and is read as a double.
      if (auto value = attempt<std::int64_t>(decoder)) return value;
      return attempt<double>(decoder);
    case platform::ValueKind::string:
      return attempt<std::string>(decoder);
    // Null, lists and objects end here; an empty result tells the caller to try its other
    // readings.
    default:
      return std::nullopt;
  }
}

// The kind is checked before opening, so a value that is no list gives an empty result instead of
// an exception.
std::optional<platform::UnkeyedDecodingContainer> openList(const platform::Decoder& decoder) {
  if (decoder.valueKind() != platform::ValueKind::array) return std::nullopt;
  return decoder.unkeyedContainer();
}

std::optional<platform::KeyedDecodingContainer> openObject(const platform::Decoder& decoder) {
  if (decoder.valueKind() != platform::ValueKind::object) return std::nullopt;
  // Member names are data, not field names: no key strategy applies.
  return decoder.containerWithoutKeyConversion();
}

// Declared ahead because readNested and these two call each other.
JSONAny::List readList(platform::UnkeyedDecodingContainer list);
JSONAny::Map readMap(const platform::KeyedDecodingContainer& object);

// An element of a list or a member of an object; an unreadable one fails at
// the path of the container that holds it.
Value readNested(const platform::Decoder& decoder, const platform::CodingPath& containerPath) {
  if (auto value = readScalarAt(decoder)) return std::move(*value);
  if (decoder.singleValueContainer().decodeNil()) return JSONNull();
  if (auto list = openList(decoder)) return readList(std::move(*list));
  if (auto object = openObject(decoder)) return readMap(*object);
  throw cannotDecode(containerPath);
}

JSONAny::List readList(platform::UnkeyedDecodingContainer list) {
  JSONAny::List result;
  result.reserve(static_cast<std::size_t>(list.count()));
  while (!list.isAtEnd()) {
    // Taking the element's decoder is also what moves the list on; nothing else in the loop does.
    const platform::Decoder element = list.superDecoder();
    result.push_back(readNested(element, list.codingPath()));
  }
  return result;
}

JSONAny::Map readMap(const platform::KeyedDecodingContainer& object) {
  JSONAny::Map result;
  for (auto& name : object.allKeys()) {
    const auto key = *JSONCodingKey::create(std::move(name));
    // The map is sorted by name, so source order is lost: {"b": 1, "a": 2} is later written with
    // "a" first.
    result.insert_or_assign(
        key.stringValue(), readNested(object.superDecoder(key.stringValue()), object.codingPath()));
  }
  return result;
}

void write(const Value& value, platform::Encoder& encoder) {
  if (const auto* list = std::get_if<JSONAny::List>(&value)) {
    // Opened before the loop, so an empty list still requests its container.
    auto container = encoder.unkeyedContainer();
    for (const auto& element : *list) {
      auto slot = container.superEncoder();
      write(element, slot);
    }
  } else if (const auto* map = std::get_if<JSONAny::Map>(&value)) {
    auto container = encoder.containerWithoutKeyConversion();
    for (const auto& [name, member] : *map) {
      const auto key = *JSONCodingKey::create(name);
      auto slot = container.superEncoder(key.stringValue());
      write(member, slot);
    }
  } else if (std::holds_alternative<JSONNull>(value)) {
    encoder.singleValueContainer().encodeNil();
  } else {
    std::visit(
        [&](const auto& scalar) {
          using T = std::decay_t<decltype(scalar)>;
          // std::visit compiles this lambda for every alternative. Lists, maps and null were
          // handled above, and the condition keeps the scalar call from being compiled for them.
          if constexpr (!std::is_same_v<T, JSONAny::List> && !std::is_same_v<T, JSONAny::Map> &&
                        !std::is_same_v<T, JSONNull>) {
            encoder.singleValueContainer().encode(scalar);
          }
        },
        value);
  }
}

}  // namespace

JSONAny::JSONAny(Value value) : value_(std::make_shared<const Value>(std::move(value))) {}

JSONAny JSONAny::decode(const platform::Decoder& decoder) {
  if (auto list = openList(decoder)) return JSONAny(readList(std::move(*list)));
  if (auto object = openObject(decoder)) return JSONAny(readMap(*object));
  if (auto value = readScalarAt(decoder)) return JSONAny(std::move(*value));
  if (decoder.singleValueContainer().decodeNil()) return JSONAny(JSONNull());
  // At the top there is no enclosing container, so the failure carries the decoder's own path.
  throw cannotDecode(decoder.codingPath());
}

void JSONAny::encode(platform::Encoder& encoder) const {
  write(*value_, encoder);
}

}  // namespace portica
