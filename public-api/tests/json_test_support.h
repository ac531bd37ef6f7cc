#pragma once
// Coding checks by meaning: encoded JSON compared with an expected text with
// member order aside (the order of written members is not fixed), and round
// trips through decoding and encoding. Failing inputs use coding_checks.h.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "public-api/tests/coding_checks.h"

namespace portica::json_checks {

using checks::decoded;
using checks::encoded;

inline nlohmann::json meaning(std::string_view json) {
  return nlohmann::json::parse(json);
}

// Encodes `value` and checks the text has the meaning of `expected`.
template <class T>
void expectEncodesAs(const T& value, std::string_view expected) {
  const std::string text = encoded(value);
  EXPECT_EQ(meaning(text), meaning(expected)) << text;
}

// Decodes `json`, encodes the result and checks nothing changed in meaning.
template <class T>
void expectRoundTrip(std::string_view json) {
  expectEncodesAs(decoded<T>(json), json);
}

// A row of a decode-then-encode table: `json` read, `written` expected back.
struct RewriteCase {
  std::string name;
  std::string json;
  std::string written;
};

inline std::ostream& operator<<(std::ostream& out, const RewriteCase& c) {
  return out << c.name;
}

}  // namespace portica::json_checks
