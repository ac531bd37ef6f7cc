#pragma once
// Deep and wide JSON documents, for the tests of every reader of outside text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/coding/coding_error.h"
#include "platform/coding/json_parser.h"

namespace platform::testing {

enum class Nesting { arrays, objects };

inline std::string toString(Nesting nesting) {
  return nesting == Nesting::arrays ? "arrays" : "objects";
}

// `depth` arrays or objects, each the only value of the one around it:
// [[[]]] or {"a":{"a":{}}}.
inline std::string nestedDocument(Nesting nesting, int depth) {
  if (nesting == Nesting::arrays) return std::string(depth, '[') + std::string(depth, ']');
  std::string text;
  for (int i = 1; i < depth; ++i) text += R"({"a":)";
  text += "{}";
  text.append(depth - 1, '}');
  return text;
}

// Far beyond the limit: without one, this overflows the stack.
inline constexpr int kHostileDepth = 10'000;

// The path of the container that opens one level too many in a
// nestedDocument.
inline std::vector<CodingKey> pathBeyondLimit(Nesting nesting) {
  return std::vector<CodingKey>(kMaxJSONNestingDepth, nesting == Nesting::arrays
                                                          ? CodingKey::index(0)
                                                          : CodingKey{"a", std::nullopt});
}

// The error a reader must give for a nestedDocument deeper than the limit.
inline void expectRefusedAsTooDeep(const DecodingError& error, Nesting nesting) {
  EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << error.what();
  EXPECT_EQ(error.context().codingPath.keys(), pathBeyondLimit(nesting));
}

// An object of `count` members "k0": 0, "k1": 1, ...
inline std::string wideObject(int count) {
  std::string text = "{";
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += ',';
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text + "}";
}

}  // namespace platform::testing
