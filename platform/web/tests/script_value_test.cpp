// ScriptValue without the engine: JSON text read straight into values, with
// arrays of numbers packed, and the packed form standing for its Array.

#include "platform/web/script_value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/row_name.h"

namespace platform::testing {
namespace {

// Rows pair a JSON text with the value that fromJSONText must read from it, or with none where it
// must be refused, and say where a packed Numbers is expected. The parameterized test checks
// equality first and the packed form separately, because a Numbers equals an Array of the same
// numbers and equality alone would not tell them apart. The plain test after it pins down that
// equality itself, in both directions and through the JSON text.
struct TextRow {
  std::string name;
  std::string text;
  std::optional<ScriptValue> value;  // none: refused
  // Where a packed array is expected: the member holding it ("" for the value
  // itself); none when nothing is packed.
  std::optional<std::string> packedAt;
};

// The depth is the number of brackets on each side, so nested(2, "1") gives [[1]].
std::string nested(int depth, const std::string& inner) {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Arrays around [1], `depth` levels in all.
ScriptValue nestedValue(int depth) {
  // The packed [1] is already the first level, so the loop starts at 1 and wraps depth - 1 times:
  // 63 times for a depth of 64.
  ScriptValue value = ScriptValue::Numbers{1};
  for (int i = 1; i < depth; ++i) value = ScriptValue::Array{value};
  return value;
}

std::vector<TextRow> textRows() {
  return {
      {"NumbersArePacked", "[1, 2.5, -3, 1e3]", ScriptValue::Numbers{1, 2.5, -3, 1000}, ""},
      {"PackedInAMember", R"({"bytes": [0, 255], "n": 1})",
       ScriptValue::Object{{"bytes", ScriptValue::Numbers{0, 255}}, {"n", 1}}, "bytes"},
      {"EmptyArrayStaysAnArray", "[]", ScriptValue::Array{}, std::nullopt},
      {"NumbersThenText", R"([1, 2, "3"])", ScriptValue::Array{1, 2, "3"}, std::nullopt},
      {"TextThenNumbers", R"(["1", 2, 3])", ScriptValue::Array{"1", 2, 3}, std::nullopt},
      {"BooleansAreNoNumbers", "[1, true]", ScriptValue::Array{1, true}, std::nullopt},
      {"NullIsNoNumber", "[1, null]", ScriptValue::Array{1, nullptr}, std::nullopt},
      {"NestedArraysOfNumbers", "[[1, 2], [3]]",
       ScriptValue::Array{ScriptValue::Numbers{1, 2}, ScriptValue::Numbers{3}}, std::nullopt},
      {"MembersNamedLikeTheConvertersMarks", R"({"#": 0, "n": 2})",
       ScriptValue::Object{{"#", 0}, {"n", 2}}, std::nullopt},
      {"LastDuplicateMemberWins", R"({"a": 1, "a": 2})", ScriptValue::Object{{"a", 2}},
       std::nullopt},
      {"AtTheDepthLimit", nested(64, "1"), nestedValue(64), std::nullopt},
      {"PastTheDepthLimit", nested(65, "1"), std::nullopt, std::nullopt},
      {"NotJSON", "[1, 2", std::nullopt, std::nullopt},
      {"TrailingText", "[1] 2", std::nullopt, std::nullopt},
  };
}

class ScriptValueTextTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(ScriptValueTextTest, ReadsValuesPackingArraysOfNumbers) {
  const auto& row = GetParam();
  const auto read = ScriptValue::fromJSONText(row.text);
  // Both sides must agree on refusal before either optional is dereferenced; a row that expects a
  // refusal ends at the return below.
  ASSERT_EQ(read.has_value(), row.value.has_value()) << row.text;
  if (!read) return;
  EXPECT_EQ(*read, *row.value);
  // Starts at the value itself, which is what an empty packedAt means. Without a packedAt this
  // outermost value is also the one checked, so packed arrays further in, as in
  // NestedArraysOfNumbers, do not fail the row.
  const ScriptValue* packed = read.operator->();
  if (row.packedAt && !row.packedAt->empty()) packed = read->member(*row.packedAt);
  ASSERT_NE(packed, nullptr);
  EXPECT_EQ(packed->is<ScriptValue::Numbers>(), row.packedAt.has_value());
}

INSTANTIATE_TEST_SUITE_P(Texts, ScriptValueTextTest, ::testing::ValuesIn(textRows()),
                         kit::testing::RowName());

TEST(ScriptValuePackedTest, StandsForTheArrayOfItsNumbers) {
  const ScriptValue packed(ScriptValue::Numbers{1, 2.5});
  EXPECT_EQ(packed, ScriptValue(ScriptValue::Array{1, 2.5}));
  EXPECT_EQ(ScriptValue(ScriptValue::Array{1, 2.5}), packed);
  EXPECT_EQ(packed.jsonText(), ScriptValue(ScriptValue::Array{1, 2.5}).jsonText());
  // An empty optional equals no value, so a refused text would fail here too.
  EXPECT_EQ(ScriptValue::fromJSONText(packed.jsonText()), packed);

  // Each array down to the last Numbers differs from [1, 2.5] in one respect: a number, the length
  // either way, or a kind. Neither true nor "1" may pass for the number 1.
  EXPECT_NE(packed, ScriptValue(ScriptValue::Array{1, 3}));
  EXPECT_NE(packed, ScriptValue(ScriptValue::Array{1}));
  EXPECT_NE(packed, ScriptValue(ScriptValue::Array{1, 2.5, 4}));
  EXPECT_NE(packed, ScriptValue(ScriptValue::Array{true, 2.5}));
  EXPECT_NE(packed, ScriptValue(ScriptValue::Array{"1", 2.5}));
  EXPECT_NE(packed, ScriptValue(ScriptValue::Numbers{1, 3}));
  EXPECT_NE(ScriptValue(ScriptValue::Object{{"a", packed}}),
            ScriptValue(ScriptValue::Object{{"a", ScriptValue::Array{1}}}));
}

}  // namespace
}  // namespace platform::testing
