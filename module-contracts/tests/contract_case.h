#pragma once
// Table rows for contract coding tests. A row gives a JSON text and what must
// come of it: the JSON written back after decoding and encoding again (the
// same text unless a row says otherwise), or the failure as
// "<kind> <location>", where the location of a missing key ends with the key:
// "keyNotFound sides.front.id", "dataCorrupted variant",
// "typeMismatch nfc.aaChallenge[1]".

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include "platform/coding/coding.h"

namespace covenary::coding_test {

struct ContractCase {
  std::string name;
  std::string input;
  std::string expected;
  bool expectFailure = false;
  // Decodes the input as the contract and encodes the result.
  std::function<std::string(const std::string&)> decodeAndEncode;
  // When set, a value built in code that must encode to the input.
  std::function<std::string()> encodeValue;
};

template <class T>
std::string encode(const T& value) {
  return platform::JSONEncoder{}.encodeToString(value);
}

template <class T>
std::string decodeAndEncode(const std::string& json) {
  return encode(platform::JSONDecoder{}.decode<T>(json));
}

// The JSON decodes and encodes back to the same text.
template <class T>
ContractCase roundTrips(std::string name, std::string json) {
  std::string expected = json;
  return {std::move(name), std::move(json), std::move(expected), false, decodeAndEncode<T>, {}};
}

// The JSON decodes and encodes as `output` (members dropped, absent, ...).
template <class T>
ContractCase writesBack(std::string name, std::string json, std::string output) {
  return {std::move(name), std::move(json), std::move(output), false, decodeAndEncode<T>, {}};
}

// `value` encodes as the JSON, and the JSON round-trips: together they show
// that every field travels under its own key.
template <class T>
ContractCase encodes(std::string name, T value, std::string json) {
  std::string expected = json;
  return {std::move(name), std::move(json),    std::move(expected),
          false,           decodeAndEncode<T>, [value] { return encode(value); }};
}

// Decoding the JSON fails as described.
template <class T>
ContractCase fails(std::string name, std::string json, std::string failure) {
  return {std::move(name), std::move(json), std::move(failure), true, decodeAndEncode<T>, {}};
}

// "<kind> <location>" of a decoding error.
std::string describe(const platform::DecodingError& error);

// The JSON text in one canonical spelling; member order is kept.
std::string canonical(const std::string& json);

// Failure messages show the row's input rather than its bytes.
inline void PrintTo(const ContractCase& row, std::ostream* os) {
  *os << row.input;
}

class ContractCoding : public ::testing::TestWithParam<ContractCase> {};

}  // namespace covenary::coding_test
