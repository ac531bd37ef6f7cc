/*
 * Checks the conversions between untyped values and their JSON or plain forms: boolean number
 * objects to native booleans, dates to text, and JSON objects to maps of JSONAny. The boolean and
 * date conversions share one traversal rule, which the tests pin from both sides: maps are entered
 * at any tested depth, and so are arrays held by a map, but an array lying directly inside another
 * array is left as it was. The JSON conversions give an empty map instead of throwing when the
 * input is no object or cannot be converted.
 */
#include "Core/foundation/untyped_bridging.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Core/foundation/json.h"
#include "platform/coding/coding.h"
#include "platform/coding/tests/hostile_documents.h"
#include "public-api/json_null.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

const UntypedValue yes = NumberObject::boolean(true);
const UntypedValue no = NumberObject::boolean(false);
const platform::Date referenceDate = platform::Date::fromTimeIntervalSinceReferenceDate(0);

struct NormalizeCase {
  std::string name;
  UntypedValue input;
  UntypedValue expected;
};

class NormalizedCFBooleanTest : public ::testing::TestWithParam<NormalizeCase> {};

// A number object made as a boolean becomes a native bool, while one holding 1 or 0 stays a number
// object, although the numeric values match. Deciding by value would turn real counts into true
// and false.
TEST_P(NormalizedCFBooleanTest, IdentityNotValueDecides) {
  EXPECT_EQ(normalizedCFBoolean(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormalizedCFBooleanTest,
    ::testing::Values(NormalizeCase{"trueSingleton", yes, true},
                      NormalizeCase{"falseSingleton", no, false},
                      NormalizeCase{"numberObjectHoldingOneStays", NumberObject::integer(1),
                                    NumberObject::integer(1)},
                      NormalizeCase{"numberObjectHoldingZeroStays", NumberObject::real(0),
                                    NumberObject::real(0)},
                      NormalizeCase{"stringStays", "true", "true"},
                      NormalizeCase{"nativeBooleanStays", true, true}),
    kit::testing::RowName());

TEST(NormalizingBooleansTest, ReplacesSingletonsInMapsAndTheirArrays) {
  const UntypedMap input{{"a", yes},
                         {"b", UntypedArray{no, UntypedMap{{"c", yes}}}},
                         {"d", UntypedMap{{"e", UntypedArray{yes}}}},
                         {"n", NumberObject::integer(1)}};
  const UntypedMap expected{{"a", true},
                            {"b", UntypedArray{false, UntypedMap{{"c", true}}}},
                            {"d", UntypedMap{{"e", UntypedArray{true}}}},
                            {"n", NumberObject::integer(1)}};
  // Copied before the call so that a conversion which wrote into the nested maps or arrays of its
  // argument would be noticed.
  const UntypedMap before = input;
  EXPECT_EQ(normalizingBooleans(input), expected);
  EXPECT_EQ(input, before);
}

// The first element is an array inside an array, so its boolean object stays. The map beside it is
// entered, and the array under "k" is then converted, because it belongs to a map again.
TEST(NormalizingBooleansTest, DoesNotEnterArraysDirectlyInsideArrays) {
  const UntypedArray input{UntypedArray{yes}, yes, UntypedMap{{"k", UntypedArray{no}}}};
  const UntypedArray expected{UntypedArray{yes}, true, UntypedMap{{"k", UntypedArray{false}}}};
  EXPECT_EQ(normalizingBooleans(input), expected);
}

// The inner array in "list" keeps its date object. 1714558830.75 seconds gives 10:20:30, so the
// fraction is cut off and not rounded up to 31.
TEST(StringifyingDatesTest, WritesDatesAsTheirDescriptionInMapsAndTheirArrays) {
  const UntypedMap input{
      {"t", referenceDate},
      {"list", UntypedArray{referenceDate, UntypedArray{referenceDate}}},
      {"nested", UntypedMap{{"u", platform::Date::fromTimeIntervalSince1970(1714558830.75)}}},
      {"other", 5}};
  const UntypedMap expected{
      {"t", "2001-01-01 00:00:00 +0000"},
      {"list", UntypedArray{"2001-01-01 00:00:00 +0000", UntypedArray{referenceDate}}},
      {"nested", UntypedMap{{"u", "2024-05-01 10:20:30 +0000"}}},
      {"other", 5}};
  EXPECT_EQ(stringifyingDates(input), expected);
}

TEST(StringifyingDatesTest, ArrayFormConvertsMapsAndDatesButNotNestedArrays) {
  const UntypedArray input{referenceDate, UntypedMap{{"t", referenceDate}},
                           UntypedArray{referenceDate}};
  const UntypedArray expected{"2001-01-01 00:00:00 +0000",
                              UntypedMap{{"t", "2001-01-01 00:00:00 +0000"}},
                              UntypedArray{referenceDate}};
  EXPECT_EQ(stringifyingDates(input), expected);
}

TEST(JSONAnyDictionaryTest, ConvertsEachMemberOfAnObject) {
  const JSON value = JSON::object(
      {{"a", 1}, {"b", JSON::object({{"c", JSON::array({true, nullptr})}})}, {"d", "x"}});
  const auto result = jsonAnyDictionary(value);
  ASSERT_EQ(result.size(), 3u);
  // std::get throws when the variant holds another alternative, so this also proves that 1 arrives
  // as a 64-bit integer and not as a double.
  EXPECT_EQ(std::get<std::int64_t>(result.at("a").value()), 1);
  const auto& b = std::get<portica::JSONAny::Map>(result.at("b").value());
  const auto& c = std::get<portica::JSONAny::List>(b.at("c"));
  ASSERT_EQ(c.size(), 2u);
  EXPECT_EQ(std::get<bool>(c[0]), true);
  // A null inside an array is kept as a JSONNull element, so the list still has two entries.
  EXPECT_TRUE(std::holds_alternative<portica::JSONNull>(c[1]));
  EXPECT_EQ(std::get<std::string>(result.at("d").value()), "x");
}

// Keys are data here: neither camel case nor snake case is rewritten, unlike with a coder that has
// a key strategy.
TEST(JSONAnyDictionaryTest, KeysOfAJSONObjectAreNotConverted) {
  const auto result = jsonAnyDictionary(JSON::object({{"clientUUID", 1}, {"snake_key", 2}}));
  EXPECT_EQ(result.count("clientUUID"), 1u);
  EXPECT_EQ(result.count("snake_key"), 1u);
}

// A date 60 seconds after the reference date comes out as the integer 60, since a whole number of
// seconds takes the integer alternative.
TEST(JSONAnyDictionaryTest, DateBecomesSecondsSinceReferenceDate) {
  const auto result =
      jsonAnyDictionary(JSON::object({{"t", JSON::date(referenceDate.addingTimeInterval(60))}}));
  EXPECT_EQ(std::get<std::int64_t>(result.at("t").value()), 60);
}

TEST(JSONAnyDictionaryTest, TextNestedBeyondTheLimitGivesTheEmptyMap) {
  using platform::testing::nestedDocument;
  for (const auto nesting :
       {platform::testing::Nesting::arrays, platform::testing::Nesting::objects}) {
    // One level for the object around the member.
    auto memberOfDepth = [&](int depth) {
      // The wrapping object counts as a level, so the nested part gets depth - 1 and the whole
      // text has exactly the requested depth.
      return R"({"m":)" + nestedDocument(nesting, depth - 1) + "}";
    };
    EXPECT_TRUE(
        jsonAnyDictionaryFromJSONText(memberOfDepth(platform::testing::kHostileDepth)).empty());
    // The limit is inclusive: text exactly as deep as kMaxJSONNestingDepth is still converted and
    // keeps its member.
    EXPECT_EQ(
        jsonAnyDictionaryFromJSONText(memberOfDepth(platform::kMaxJSONNestingDepth)).count("m"),
        1u);
  }
}

struct EmptyCase {
  std::string name;
  JSON value;
};

class JSONAnyDictionaryEmptyTest : public ::testing::TestWithParam<EmptyCase> {};

TEST_P(JSONAnyDictionaryEmptyTest, GivesTheEmptyMap) {
  EXPECT_TRUE(jsonAnyDictionary(GetParam().value).empty());
}

// One member that JSON cannot express costs the whole result: with "b" holding NaN, the valid "a"
// is not returned either.
INSTANTIATE_TEST_SUITE_P(
    Cases, JSONAnyDictionaryEmptyTest,
    ::testing::Values(EmptyCase{"array", JSON::array({1, 2})}, EmptyCase{"string", JSON("x")},
                      EmptyCase{"null", JSON()}, EmptyCase{"number", JSON(1)},
                      EmptyCase{"emptyObject", JSON::emptyObject()},
                      EmptyCase{"objectHoldingNaN", JSON::object({{"a", 1}, {"b", std::nan("")}})}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
