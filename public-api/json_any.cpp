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
template <class T, class Read>
std::optional<Value> attempt(const Read& read) {
  try {
    return Value(read(std::type_identity<T>{}));
  } catch (const platform::DecodingError&) {
    return std::nullopt;
  }
}

// Boolean, then 64-bit integer, then double, then string; null is asked for
// separately by each caller.
template <class Read>
std::optional<Value> readScalar(const Read& read) {
  if (auto value = attempt<bool>(read)) return value;
  if (auto value = attempt<std::int64_t>(read)) return value;
  if (auto value = attempt<double>(read)) return value;
  if (auto value = attempt<std::string>(read)) return value;
  return std::nullopt;
}

std::optional<Value> readScalarAt(const platform::Decoder& decoder) {
  return readScalar([&](auto type) { return decoder.decode<typename decltype(type)::type>(); });
}

// Opening a container fails quietly; failures inside it are passed on.
std::optional<platform::UnkeyedDecodingContainer> openList(const platform::Decoder& decoder) {
  try {
    return decoder.unkeyedContainer();
  } catch (const platform::DecodingError&) {
    return std::nullopt;
  }
}

std::optional<platform::KeyedDecodingContainer> openObject(const platform::Decoder& decoder) {
  try {
    // Member names are data, not field names: no key strategy applies.
    return decoder.containerWithoutKeyConversion();
  } catch (const platform::DecodingError&) {
    return std::nullopt;
  }
}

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
    const platform::Decoder element = list.superDecoder();
    result.push_back(readNested(element, list.codingPath()));
  }
  return result;
}

JSONAny::Map readMap(const platform::KeyedDecodingContainer& object) {
  JSONAny::Map result;
  for (auto& name : object.allKeys()) {
    const auto key = *JSONCodingKey::create(std::move(name));
    result.insert_or_assign(
        key.stringValue(), readNested(object.superDecoder(key.stringValue()), object.codingPath()));
  }
  return result;
}

void write(const Value& value, platform::Encoder& encoder) {
  if (const auto* list = std::get_if<JSONAny::List>(&value)) {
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
  const auto single = decoder.singleValueContainer();
  if (auto value =
          readScalar([&](auto type) { return single.decode<typename decltype(type)::type>(); })) {
    return JSONAny(std::move(*value));
  }
  if (single.decodeNil()) return JSONAny(JSONNull());
  throw cannotDecode(single.codingPath());
}

void JSONAny::encode(platform::Encoder& encoder) const {
  write(*value_, encoder);
}

}  // namespace portica
