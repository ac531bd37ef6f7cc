#pragma once
// Reading untyped maps and arrays out of decoding containers, for payloads
// without a typed model. Members and elements whose kind is not recognised
// (null) are left out; nothing else about a member's kind makes a read fail.
//
// In a map, a member is read as a boolean, string, 64-bit integer, double,
// nested map or nested array, the first that succeeds; in an array as a
// boolean, double, string, nested map or nested array (so a number in an
// array is always a double). Map keys are the container's keys, after the
// decoder's key strategy.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Core/foundation/untyped_value.h"
#include "platform/coding/decoder.h"

namespace core {

// A coding key discovered while reading rather than declared by a type.
struct JSONCodingKeys {
  std::string stringValue;
  std::optional<std::int64_t> intValue;

  static JSONCodingKeys fromString(std::string stringValue) { return {std::move(stringValue), {}}; }
  static JSONCodingKeys fromInt(std::int64_t intValue) {
    return {std::to_string(intValue), intValue};
  }
};

// The map under `key`; fails when the key is missing or not an object.
UntypedMap decodeUntypedMap(const platform::KeyedDecodingContainer& container,
                            std::string_view key);
// Absent when the container lacks `key`; otherwise as decodeUntypedMap, so a
// null member fails.
std::optional<UntypedMap> decodeUntypedMapIfPresent(
    const platform::KeyedDecodingContainer& container, std::string_view key);
// Every member of the container.
UntypedMap decodeUntypedMap(const platform::KeyedDecodingContainer& container);

// The array under `key`; fails when the key is missing or not an array.
UntypedArray decodeUntypedArray(const platform::KeyedDecodingContainer& container,
                                std::string_view key);
std::optional<UntypedArray> decodeUntypedArrayIfPresent(
    const platform::KeyedDecodingContainer& container, std::string_view key);

// Every remaining element of the container.
UntypedArray decodeUntypedArray(platform::UnkeyedDecodingContainer& container);
// The next element, read as a map.
UntypedMap decodeUntypedMap(platform::UnkeyedDecodingContainer& container);

}  // namespace core
