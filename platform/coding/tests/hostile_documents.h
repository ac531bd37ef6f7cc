#pragma once
// Deep and wide JSON documents, for the tests of every reader of outside text.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/coding/coding_error.h"
#include "platform/coding/json_parser.h"
#include "platform/coding/tests/coding_test_support.h"

namespace platform::testing {

enum class Nesting { arrays, objects };

inline std::string toString(Nesting nesting) {
  return nesting == Nesting::arrays ? "arrays" : "objects";
}

inline void PrintTo(Nesting nesting, std::ostream* out) {
  *out << toString(nesting);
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

// A reader of outside text, fed every shape of nesting by a NestingTest.
struct NestedReader {
  std::string name;
  // Text of `depth` levels in all, whose innermost levels have the shape.
  std::function<std::string(Nesting, int depth)> text;
  // Reads the text; may write the value back.
  std::function<void(const std::string&)> read;
};

inline std::ostream& operator<<(std::ostream& out, const NestedReader& reader) {
  return out << reader.name;
}

// Text at the limit reads; text at hostile depth is refused as corrupted
// data. Instantiate with everyNesting(readers) and nestingCaseName.
class NestingTest : public ::testing::TestWithParam<std::tuple<NestedReader, Nesting>> {
 protected:
  const NestedReader& reader() const { return std::get<0>(GetParam()); }
  Nesting nesting() const { return std::get<1>(GetParam()); }

  void expectReadsAtTheLimit() const {
    EXPECT_NO_THROW(reader().read(reader().text(nesting(), kMaxJSONNestingDepth)));
  }
  void expectRefusesHostileDepth() const {
    const std::string text = reader().text(nesting(), kHostileDepth);
    const auto error = decodingErrorOf([&] { reader().read(text); });
    EXPECT_EQ(error.kind(), DecodingError::Kind::dataCorrupted) << error.what();
  }
};

inline auto everyNesting(const std::vector<NestedReader>& readers) {
  return ::testing::Combine(::testing::ValuesIn(readers),
                            ::testing::Values(Nesting::arrays, Nesting::objects));
}

inline std::string nestingCaseName(
    const ::testing::TestParamInfo<std::tuple<NestedReader, Nesting>>& info) {
  return std::get<0>(info.param).name + "_" + toString(std::get<1>(info.param));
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
