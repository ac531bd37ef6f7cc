#pragma once
// Enumerations with associated values are coded as an object with exactly one
// member, named by the case, holding an object of the case's values:
//   {"networkException": {}}   {"document": {"type": "passport"}}
// Reading takes the members whose names are case names and ignores the rest;
// unless exactly one remains it fails with a type mismatch for the
// enumeration at the object's path: "Invalid number of keys found, expected one."

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"
#include "platform/coding/raw_value.h"

namespace platform {

// Writes the one member and returns the container for the case's values.
KeyedEncodingContainer encodeSingleKeyObject(Encoder& encoder, std::string_view caseName);

struct SingleKeyObject {
  std::string caseName;
  KeyedDecodingContainer values;
};

SingleKeyObject decodeSingleKeyObject(const Decoder& decoder,
                                      std::span<const std::string_view> caseNames,
                                      std::string_view typeName);

// The same for an enumeration whose raw values are its case names.
template <RawValueEnum E>
std::pair<E, KeyedDecodingContainer> decodeSingleKeyCase(const Decoder& decoder) {
  constexpr auto cases = allCases<E>();
  std::array<std::string_view, cases.size()> names{};
  for (std::size_t i = 0; i < cases.size(); ++i) names[i] = rawValue(cases[i]);
  auto object = decodeSingleKeyObject(decoder, names, typeName<E>());
  return {*fromRawValue<E>(object.caseName), std::move(object.values)};
}

}  // namespace platform
