/*
 * Checks how JSON of unknown shape is decoded into untyped maps and arrays. Small driver structs
 * call the decoding functions on keyed or unkeyed containers, and the tests decode a document into
 * a driver and compare what it holds. The two container kinds treat numbers differently: a map
 * member is tried as an integer before a double, whereas an array element becomes a double even
 * when it is whole. Nulls are dropped in both, but a null in place of a requested map or array is
 * an error.
 */
#include "Core/foundation/untyped_decoding.h"

#include <gtest/gtest.h>

#include "Core/foundation/json_coders.h"
#include "platform/coding/coding.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// Drivers: each reads the document through one of the untyped operations.
struct AllMembers {
  UntypedMap members;
  static AllMembers decode(const platform::Decoder& decoder) {
    return {decodeUntypedMap(decoder.container())};
  }
};

struct AllElements {
  UntypedArray elements;
  static AllElements decode(const platform::Decoder& decoder) {
    // A named variable is needed because reading advances the container's position.
    auto list = decoder.unkeyedContainer();
    return {decodeUntypedArray(list)};
  }
};

struct Wrapped {
  std::optional<UntypedMap> map;
  std::optional<UntypedArray> array;
  static Wrapped decode(const platform::Decoder& decoder) {
    const auto object = decoder.container();
    return {decodeUntypedMapIfPresent(object, "map"), decodeUntypedArrayIfPresent(object, "array")};
  }
};

struct Required {
  UntypedMap map;
  UntypedArray array;
  static Required decode(const platform::Decoder& decoder) {
    const auto object = decoder.container();
    return {decodeUntypedMap(object, "map"), decodeUntypedArray(object, "array")};
  }
};

// Both reads share one container, so their order matters: the map takes the first element and the
// array takes whatever is left after it.
struct FirstOfList {
  UntypedMap first;
  UntypedArray rest;
  static FirstOfList decode(const platform::Decoder& decoder) {
    auto list = decoder.unkeyedContainer();
    FirstOfList result;
    result.first = decodeUntypedMap(list);
    result.rest = decodeUntypedArray(list);
    return result;
  }
};

// The 3 under "c" becomes an integer and 3.5 a double, but the 1 inside "g" becomes 1.0 because it
// is an array element. "h" is null, so its key is missing from the result and does not appear with
// an empty value.
TEST(UntypedDecodingTest, KeyedReadTriesIntegerBeforeDoubleAndDropsNull) {
  const auto result = platform::JSONDecoder().decode<AllMembers>(
      R"({"a": true, "b": "x", "c": 3, "d": 3.5, "e": {"f": 1}, "g": [1, "y"], "h": null})");
  const UntypedMap expected{{"a", true},
                            {"b", "x"},
                            {"c", std::int64_t{3}},
                            {"d", 3.5},
                            {"e", UntypedMap{{"f", std::int64_t{1}}}},
                            {"g", UntypedArray{1.0, "y"}}};
  EXPECT_EQ(result.members, expected);
  // These two checks name the stored type directly, so they hold however equality between integers
  // and doubles is defined.
  EXPECT_TRUE(result.members.at("c").is<std::int64_t>());
  EXPECT_TRUE(result.members.at("g").get<UntypedArray>()->at(0).is<double>());
}

// Booleans and numbers stay apart: 1 and 0 must not be taken for true and false.
TEST(UntypedDecodingTest, NumberOneIsAnIntegerNotABoolean) {
  const auto result = platform::JSONDecoder().decode<AllMembers>(R"({"n": 1, "z": 0})");
  EXPECT_EQ(result.members.at("n"), UntypedValue(std::int64_t{1}));
  EXPECT_EQ(result.members.at("z"), UntypedValue(std::int64_t{0}));
}

// The rule follows the nearest container: the 2 under "k" is an integer because a map holds it,
// even though that map sits in an array, while 3 and 4 are doubles.
TEST(UntypedDecodingTest, UnkeyedReadHasNoIntegerStepAndPassesOverNull) {
  const auto result =
      platform::JSONDecoder().decode<AllElements>(R"([true, 1, "z", {"k": 2}, [3, [4]], null])");
  const UntypedArray expected{true, 1.0, "z", UntypedMap{{"k", std::int64_t{2}}},
                              UntypedArray{3.0, UntypedArray{4.0}}};
  EXPECT_EQ(result.elements, expected);
}

// A null must be stepped over, not taken for the end: the 1 after two nulls is still read.
TEST(UntypedDecodingTest, NullsAnywhereInAnArrayArePassedOver) {
  const auto result = platform::JSONDecoder().decode<AllElements>(R"([null, null, 1, null])");
  EXPECT_EQ(result.elements, (UntypedArray{1.0}));
}

// The key strategy also reaches a map inside an array inside a map, so deep_key becomes deepKey.
TEST(UntypedDecodingTest, KeysGoThroughTheKeyStrategyAtEveryDepth) {
  const auto result = snakeDecoder().decode<AllMembers>(
      R"({"customer_user_hash": "h", "nested_map": {"inner_key": [{"deep_key": 1}]}})");
  const UntypedMap expected{
      {"customerUserHash", "h"},
      {"nestedMap",
       UntypedMap{{"innerKey", UntypedArray{UntypedMap{{"deepKey", std::int64_t{1}}}}}}}};
  EXPECT_EQ(result.members, expected);
}

TEST(UntypedDecodingTest, IfPresentFormsGiveAbsentForMissingKeys) {
  const auto result = platform::JSONDecoder().decode<Wrapped>(R"({})");
  EXPECT_EQ(result.map, std::nullopt);
  EXPECT_EQ(result.array, std::nullopt);
  const auto present =
      platform::JSONDecoder().decode<Wrapped>(R"({"map": {"a": "b"}, "array": ["c"]})");
  EXPECT_EQ(present.map, (UntypedMap{{"a", "b"}}));
  EXPECT_EQ(present.array, (UntypedArray{"c"}));
}

struct UntypedFailureCase {
  std::string name;
  std::string json;
};

class UntypedDecodingFailureTest : public ::testing::TestWithParam<UntypedFailureCase> {};

// Wrapped is tried only when both keys occur in the text, since a missing key gives it an absent
// value and no error. With {"map": null, "array": []} both drivers throw, so a null is not treated
// like a missing key.
TEST_P(UntypedDecodingFailureTest, FailsWithThePlatformDecodingError) {
  const auto& json = GetParam().json;
  // The required forms and the if-present forms fail alike on a present key.
  const bool bothKeys =
      json.find("\"map\"") != std::string::npos && json.find("\"array\"") != std::string::npos;
  EXPECT_THROW(platform::JSONDecoder().decode<Required>(json), platform::DecodingError);
  if (bothKeys) {
    EXPECT_THROW(platform::JSONDecoder().decode<Wrapped>(json), platform::DecodingError);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UntypedDecodingFailureTest,
    ::testing::Values(UntypedFailureCase{"mapMissing", R"({"array": []})"},
                      UntypedFailureCase{"arrayMissing", R"({"map": {}})"},
                      UntypedFailureCase{"mapNull", R"({"map": null, "array": []})"},
                      UntypedFailureCase{"arrayNull", R"({"map": {}, "array": null})"},
                      UntypedFailureCase{"mapIsArray", R"({"map": [], "array": []})"},
                      UntypedFailureCase{"arrayIsObject", R"({"map": {}, "array": {}})"}),
    kit::testing::RowName());

// The map read consumes {"a": 1} alone, and the array read starts at {"b": 2}. With ["c"] the next
// element is a string, so the map read throws and does not skip ahead.
TEST(UntypedDecodingTest, UnkeyedMapReadsTheNextElementOnly) {
  const auto result = platform::JSONDecoder().decode<FirstOfList>(R"([{"a": 1}, {"b": 2}, "c"])");
  EXPECT_EQ(result.first, (UntypedMap{{"a", std::int64_t{1}}}));
  EXPECT_EQ(result.rest, (UntypedArray{UntypedMap{{"b", std::int64_t{2}}}, "c"}));
  EXPECT_THROW(platform::JSONDecoder().decode<FirstOfList>(R"(["c"])"), platform::DecodingError);
}

// A key made from 7 carries both "7" and 7, while a key made from text has no integer.
TEST(JSONCodingKeysTest, KeepsTheIntegerItWasMadeFrom) {
  const auto fromInt = JSONCodingKeys::fromInt(7);
  EXPECT_EQ(fromInt.stringValue, "7");
  EXPECT_EQ(fromInt.intValue, 7);
  const auto fromString = JSONCodingKeys::fromString("x");
  EXPECT_EQ(fromString.stringValue, "x");
  EXPECT_EQ(fromString.intValue, std::nullopt);
}

}  // namespace
}  // namespace core
