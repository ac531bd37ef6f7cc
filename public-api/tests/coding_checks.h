#pragma once
// Coding helpers for the tests of the public model: exact JSON text out of
// the default encoder (members in written order), decoding with the default
// decoder, and one row type for inputs that must fail.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/coding/coding.h"

namespace portica::checks {

template <class T>
std::string encoded(const T& value) {
  return platform::JSONEncoder{}.encodeToString(value);
}

template <class T>
T decoded(std::string_view json) {
  return platform::JSONDecoder{}.decode<T>(json);
}

template <class Body>
platform::DecodingError decodingErrorOf(Body&& body) {
  try {
    body();
  } catch (const platform::DecodingError& error) {
    return error;
  }
  throw std::logic_error("expected a decoding error, but decoding succeeded");
}

using Kind = platform::DecodingError::Kind;

// The description of a single-key object without exactly one member.
inline constexpr auto kBadCount = "Invalid number of keys found, expected one.";

inline std::string base64(const std::string& text) {
  return platform::Data::fromString(text).base64EncodedString();
}

// An input that must fail: the error's kind, its coding path ("<root>",
// "steps[0].type") and, when given, the missing key (key not found) or the
// error's description (other kinds).
struct Failure {
  std::string name;
  std::string json;
  Kind kind;
  std::string path;
  std::string detail = {};
};

inline std::ostream& operator<<(std::ostream& out, const Failure& failure) {
  return out << failure.name;
}

template <class T>
void expectFailure(const Failure& failure) {
  SCOPED_TRACE(failure.name + ": " + failure.json);
  const auto error = decodingErrorOf([&] { (void)decoded<T>(failure.json); });
  EXPECT_EQ(error.kind(), failure.kind) << error.what();
  EXPECT_EQ(error.context().codingPath.description(), failure.path) << error.what();
  if (failure.detail.empty()) return;
  if (failure.kind == Kind::keyNotFound) {
    ASSERT_TRUE(error.key().has_value());
    EXPECT_EQ(error.key()->stringValue, failure.detail);
  } else {
    EXPECT_EQ(error.context().debugDescription, failure.detail);
  }
}

}  // namespace portica::checks
