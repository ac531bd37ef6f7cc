/*
 * Checks how JSON values are combined and how their keys are rewritten, along with small helpers
 * for defaults and point distance. deepMerging and appending are driven by the same kind of table
 * but have opposite precedence: the argument wins in the first, the receiver in the second. Key
 * rewriting is tested with an upper-casing transform, which makes a key that was reached easy to
 * tell from one that was not, both on JSON values and on untyped maps.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "Core/foundation/defaultable.h"
#include "Core/foundation/json.h"
#include "Core/foundation/map_keys.h"
#include "Core/foundation/point_distance.h"
#include "Core/foundation/tests/json_parsing.h"
#include "platform/coding/json_decoder.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using test_support::parse;

std::string upperCased(const std::string& text) {
  std::string result = text;
  // std::toupper is undefined for negative arguments other than EOF, and char may be signed, hence
  // the detour through unsigned char.
  for (auto& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// self is the receiver and other the argument. The same pair can have a different expected value
// in each of the two suites that use this row type.
struct CombineCase {
  std::string name;
  JSON self;
  JSON other;
  JSON expected;
};

class DeepMergingTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(DeepMergingTest, OtherWinsEveryConflictButObjectAgainstObject) {
  const auto& c = GetParam();
  const JSON selfBefore = c.self;
  const JSON otherBefore = c.other;
  EXPECT_EQ(c.self.deepMerging(c.other), c.expected);
  EXPECT_EQ(c.self, selfBefore);
  EXPECT_EQ(c.other, otherBefore);
}

// In nestedObjectsMerge both values of b are objects, so they merge: c becomes 5 from other, d
// stays 2 from self, and e is added. Any other pairing takes other whole, at the top level as well
// as inside, so [1] replaces {"a":1} and an explicit null overwrites an object instead of being
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeepMergingTest,
    ::testing::Values(CombineCase{"nestedObjectsMerge", parse(R"({"a":1,"b":{"c":1,"d":2}})"),
                                  parse(R"({"b":{"c":5},"e":3})"),
                                  parse(R"({"a":1,"b":{"c":5,"d":2},"e":3})")},
                      CombineCase{"deeplyNested", parse(R"({"x":{"y":{"z":1,"k":0}}})"),
                                  parse(R"({"x":{"y":{"z":2}}})"),
                                  parse(R"({"x":{"y":{"z":2,"k":0}}})")},
                      CombineCase{"arrayIsReplacedNotConcatenated", parse(R"({"a":[1,2]})"),
                                  parse(R"({"a":[3]})"), parse(R"({"a":[3]})")},
                      CombineCase{"nullReplaces", parse(R"({"a":{"b":1}})"), parse(R"({"a":null})"),
                                  parse(R"({"a":null})")},
                      CombineCase{"objectReplacedByNonObjectOther", parse(R"({"a":1})"),
                                  parse("[1]"), parse("[1]")},
                      CombineCase{"nonObjectSelfReplacedByObject", JSON(1), parse(R"({"a":1})"),
                                  parse(R"({"a":1})")},
                      CombineCase{"nestedObjectReplacedByScalar", parse(R"({"a":{"b":1}})"),
                                  parse(R"({"a":"x"})"), parse(R"({"a":"x"})")},
                      CombineCase{"emptyOtherKeepsSelf", parse(R"({"a":1})"), JSON::emptyObject(),
                                  parse(R"({"a":1})")}),
    kit::testing::RowName());

class AppendingTest : public ::testing::TestWithParam<CombineCase> {};

TEST_P(AppendingTest, SelfWinsAndOnlyLikeCasesCombine) {
  const auto& c = GetParam();
  EXPECT_EQ(c.self.appending(c.other), c.expected);
}

// In the first row a stays 1 and e is added, but b stays {"c":1} without gaining d, because only
// the top level is combined. Arrays keep duplicates: [1,2] and [2,3] give [1,2,2,3]. A mismatched
// pair returns self unchanged, even when self is null.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppendingTest,
    ::testing::Values(
        CombineCase{"objectsGainMissingKeysWithoutRecursion", parse(R"({"a":1,"b":{"c":1}})"),
                    parse(R"({"a":2,"b":{"d":4},"e":5})"), parse(R"({"a":1,"b":{"c":1},"e":5})")},
        CombineCase{"arraysConcatenate", parse("[1,2]"), parse("[2,3]"), parse("[1,2,2,3]")},
        CombineCase{"objectWithArrayIsSelf", parse(R"({"a":1})"), parse("[1]"),
                    parse(R"({"a":1})")},
        CombineCase{"arrayWithObjectIsSelf", parse("[1]"), parse(R"({"a":1})"), parse("[1]")},
        CombineCase{"stringWithAnythingIsSelf", JSON("x"), parse(R"({"a":1})"), JSON("x")},
        CombineCase{"nullWithArrayIsNull", JSON(), parse("[1]"), JSON()}),
    kit::testing::RowName());

struct MappingCase {
  std::string name;
  JSON input;
  JSON expected;
};

class MappingKeysTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(MappingKeysTest, TransformsEveryKeyAtEveryDepthAndNoValue) {
  const auto& c = GetParam();
  EXPECT_EQ(c.input.mappingKeys(upperCased), c.expected);
}

// The lower-case strings "c" and "w" survive next to upper-cased keys, which shows that arrays are
// entered to find objects but strings are left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, MappingKeysTest,
    ::testing::Values(MappingCase{"objectsInsideArrays", parse(R"({"a":[{"b":"c"}],"d":1})"),
                                  parse(R"({"A":[{"B":"c"}],"D":1})")},
                      MappingCase{"topLevelArray", parse(R"([{"k":{"v":"w"}}])"),
                                  parse(R"([{"K":{"V":"w"}}])")},
                      MappingCase{"stringUnchanged", JSON("a"), JSON("a")},
                      MappingCase{"arrayOfStringsUnchanged", parse(R"(["a"])"), parse(R"(["a"])")}),
    kit::testing::RowName());

TEST(MappingKeysTest, CallsTheTransformOncePerKey) {
  int calls = 0;
  const JSON input = parse(R"({"a":{"b":1,"c":[{"d":2}]},"e":"f"})");
  (void)input.mappingKeys([&](const std::string& key) {
    ++calls;
    return key;
  });
  // The five keys are a, b, c, d and e. Array elements and the string "f" cause no call.
  EXPECT_EQ(calls, 5);
}

// Both a and A become A. Which of the two values survives is left open, so code using mappingKeys
// must not count on either.
TEST(MappingKeysTest, CollidingKeysKeepExactlyOneMember) {
  const JSON mapped = parse(R"({"a":1,"A":2})").mappingKeys(upperCased);
  ASSERT_EQ(mapped.asObject()->size(), 1u);
  const JSON& kept = mapped.asObject()->at("A");
  EXPECT_TRUE(kept == JSON(1) || kept == JSON(2));
}

TEST(MapKeysTest, EntersNestedMapsButNotArrays) {
  // Unlike mappingKeys on JSON, mapKeys stops at arrays: b under a becomes B, while d, inside the
  // array under c, keeps its spelling.
  const UntypedMap input{{"a", UntypedMap{{"b", 1}}}, {"c", UntypedArray{UntypedMap{{"d", 2}}}}};
  const UntypedMap expected{{"A", UntypedMap{{"B", 1}}}, {"C", UntypedArray{UntypedMap{{"d", 2}}}}};
  EXPECT_EQ(mapKeys(input, upperCased), expected);
}

struct ScopedSettings {
  // A default-constructed value has 0 retries but defaultValue() gives 3, so the test can tell
  // which of them orDefault used.
  int retries = 0;
  static ScopedSettings defaultValue() { return {3}; }
};

TEST(DefaultableTest, OrDefaultGivesTheValueOrTheTypesDefault) {
  EXPECT_EQ(orDefault(std::optional<ScopedSettings>{}).retries, 3);
  EXPECT_EQ(orDefault(std::optional<ScopedSettings>{ScopedSettings{7}}).retries, 7);
  using Settings = std::map<std::string, ScopedSettings>;
  // A missing map defaults to an empty one; the default of its element type is not inserted.
  EXPECT_TRUE(orDefault(std::optional<Settings>{}).empty());
  EXPECT_EQ(orDefault(std::optional<Settings>{Settings{{"a", {1}}}}).size(), 1u);
  // Checked at compile time: a map qualifies when its values are ScopedSettings, which has
  // defaultValue(), but not when they are plain int.
  static_assert(Defaultable<std::unordered_map<std::string, ScopedSettings>>);
  static_assert(!Defaultable<std::map<std::string, int>>);
}

TEST(DistanceTest, IsTheHypotenuseOfTheCoordinateDifferences) {
  // The type is local to the test, so distanceTo has nothing but the x and y members to work with.
  struct Point {
    double x;
    double y;
  };
  EXPECT_DOUBLE_EQ(distanceTo(Point{0, 0}, Point{3, 4}), 5.0);
  // The differences are 3 and 4 in size whichever point comes first, so negative coordinates give
  // 5 as well.
  EXPECT_DOUBLE_EQ(distanceTo(Point{1, 1}, Point{-2, -3}), 5.0);
  EXPECT_DOUBLE_EQ(distanceTo(Point{2, 2}, Point{2, 2}), 0.0);
}

}  // namespace
}  // namespace core
