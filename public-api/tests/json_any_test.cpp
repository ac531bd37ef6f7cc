/*
 * Checks how arbitrary JSON is read into a value that remembers its kind, and how it is written
 * back, along with the null type and the string-only coding key. Scalars are tested row by row for
 * kind and value, containers by comparing whole trees. Writing is checked twice: by meaning for a
 * range of documents, and as exact text with sorted keys. Failures need a document built by hand
 * for the general value, since JSON text cannot produce an unreadable one, while the null type's
 * failures come from ordinary text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "public-api/json_any.h"
#include "public-api/json_coding_key.h"
#include "public-api/json_null.h"
#include "public-api/tests/json_test_support.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::decoded;
using checks::encoded;
using checks::Failure;
using checks::Kind;
using Value = JSONAny::Value;
using List = JSONAny::List;
using Map = JSONAny::Map;

// The expected value fixes the kind as well as the content: 5 and 5.0 as a double would be
// different expectations.
struct ScalarCase {
  std::string name;
  std::string json;
  Value expected;
};

std::ostream& operator<<(std::ostream& out, const ScalarCase& c) {
  return out << c.name;
}

class JSONAnyScalarTest : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(JSONAnyScalarTest, ReadsInScalarOrder) {
  const auto any = decoded<JSONAny>(GetParam().json);
  // A reference into the decoded object, which is why that object has a name and outlives the
  // comparisons.
  const Value& value = any.value();
  // Comparing the index first tells a wrong kind apart from a wrong value of the right kind.
  EXPECT_EQ(value.index(), GetParam().expected.index()) << GetParam().json;
  EXPECT_EQ(value, GetParam().expected) << GetParam().json;
}

// The integer range decides the kind: 9223372036854775807 is the largest std::int64_t and stays an
// integer, while one more falls back to a double. Quoted numbers and booleans stay text.
INSTANTIATE_TEST_SUITE_P(
    JSONAny, JSONAnyScalarTest,
    ::testing::Values(ScalarCase{"Integer", "5", Value(std::int64_t{5})},
                      ScalarCase{"NegativeInteger", "-17", Value(std::int64_t{-17})},
                      ScalarCase{"LargestInteger", "9223372036854775807",
                                 Value(std::numeric_limits<std::int64_t>::max())},
                      ScalarCase{"SmallestInteger", "-9223372036854775808",
                                 Value(std::numeric_limits<std::int64_t>::min())},
                      // Past 2^53 a double would lose the last digit.
                      ScalarCase{"IntegerBeyondDoublePrecision", "9007199254740993",
                                 Value(std::int64_t{9007199254740993})},
                      ScalarCase{"TooLargeForInteger", "9223372036854775808",
                                 Value(9223372036854775808.0)},
                      ScalarCase{"HugeNumber", "1e300", Value(1e300)},  //
                      ScalarCase{"Fraction", "5.5", Value(5.5)},
                      ScalarCase{"NegativeFraction", "-0.25", Value(-0.25)},
                      // Any number with an exact integer value reads as an integer.
                      ScalarCase{"IntegralFraction", "5.0", Value(std::int64_t{5})},
                      ScalarCase{"NumberAsText", R"("5")", Value(std::string("5"))},
                      ScalarCase{"TrueAsText", R"("true")", Value(std::string("true"))},
                      ScalarCase{"EmptyText", R"("")", Value(std::string())},
                      ScalarCase{"True", "true", Value(true)},  //
                      ScalarCase{"False", "false", Value(false)},
                      ScalarCase{"Null", "null", Value(JSONNull())}),
    kit::testing::RowName());

TEST(JSONAny, ReadsNestedListsAndMaps) {
  const auto any =
      decoded<JSONAny>(R"([1, "two", null, [true], {"x": 2.5}, [], {}, [[0.5, {"y": null}]]])");
  // The explicit std::int64_t and std::string choose the intended kind for each element instead of
  // leaving it to conversion from a literal.
  const Value expected = List{
      std::int64_t{1},  //
      std::string("two"),
      JSONNull(),
      List{true},
      Map{{"x", 2.5}},
      List{},
      Map{},
      // Value{...} keeps the inner list an element: clang reads List{List{...}} as a copy.
      List{Value{List{0.5, Map{{"y", JSONNull()}}}}},
  };
  EXPECT_EQ(any.value(), expected);
}

TEST(JSONAny, ReadsObjectsWithoutKeyConversion) {
  platform::JSONDecoder decoder;
  // For ordinary keyed types this strategy would turn first_name into firstName. Keys of a
  // free-form object are data, so they must stay as written at both levels, and the empty key must
  // survive too.
  decoder.keyDecodingStrategy = platform::KeyDecodingStrategy::convertFromSnakeCase;
  const auto any = decoder.decode<JSONAny>(R"({"first_name": {"last_name": 1}, "": "empty"})");
  const Value expected =
      Map{{"first_name", Map{{"last_name", std::int64_t{1}}}}, {"", std::string("empty")}};
  EXPECT_EQ(any.value(), expected);
}

// An empty list and an empty object must stay distinct kinds, or {} could be written back as [].
TEST(JSONAny, EmptyContainers) {
  EXPECT_EQ(decoded<JSONAny>("[]").value(), Value(List{}));
  EXPECT_EQ(decoded<JSONAny>("{}").value(), Value(Map{}));
  EXPECT_EQ(encoded(decoded<JSONAny>("[]")), "[]");
  EXPECT_EQ(encoded(decoded<JSONAny>("{}")), "{}");
}

TEST(JSONAny, WritesBackTheSameMeaning) {
  const std::vector<std::string> documents{
      "5",
      "-9223372036854775808",
      "9007199254740993",
      "5.5",
      "1e+300",
      R"("text with \"quotes\" and \u00e9")",
      "true",
      "null",
      R"([1, "a", null, [true, [false]], {"x": 2.5, "y": {"z": []}}])",
      R"({"b": 1, "a": [null, {"c": "d"}], "n": null})",
  };
  for (const auto& json : documents) json_checks::expectRoundTrip<JSONAny>(json);
}

TEST(JSONAny, WritesIntegersExactlyAndNullsAsNull) {
  platform::JSONEncoder encoder;
  // Sorted keys make the member order predictable, so exact text can be compared. That is stricter
  // than comparing meaning, where 9007199254740993 written as the double 9007199254740992.0 would
  // still count as equal.
  encoder.outputFormatting = platform::OutputFormatting::sortedKeys;
  const auto any = decoded<JSONAny>(
      R"({"big": 9007199254740993, "min": -9223372036854775808, "half": 0.5, "nothing": null,
          "list": [1, 2.25, "3", null, false]})");
  EXPECT_EQ(encoder.encodeToString(any),
            R"({"big":9007199254740993,"half":0.5,"list":[1,2.25,"3",null,false],)"
            R"("min":-9223372036854775808,"nothing":null})");
}

TEST(JSONAny, CopiesShareTheValue) {
  const auto any = decoded<JSONAny>(R"({"a": [1, 2]})");
  const JSONAny copy = any;
  // Equal addresses show that a copy refers to the same stored value and does not duplicate the
  // tree, so a change made through one would be visible in the other.
  EXPECT_EQ(&copy.value(), &any.value());
}

// A decoder over a value that is no JSON kind the reader knows: a binary
// value of the document model, which no text ever produces.
class UnreadableValueTest : public ::testing::Test {
 protected:
  // Starts a decoder directly on a document value with an empty path, because there is no text to
  // parse. The error is returned by value so that it outlives the catch block.
  platform::DecodingError errorFor(const platform::JsonValue& document) {
    try {
      (void)platform::Decoder(document, platform::CodingPath(), options_).decode<JSONAny>();
    } catch (const platform::DecodingError& error) {
      return error;
    }
    // Not a decoding error, so an unexpected success ends the test as a failure and cannot be
    // mistaken for the expected error.
    throw std::logic_error("decoded an unreadable value");
  }

  static platform::JsonValue binary() { return platform::JsonValue::binary({1, 2, 3}); }

  platform::DecodingOptions options_;
};

TEST_F(UnreadableValueTest, FailsWithCannotDecodeAtTheContainersPath) {
  struct Case {
    std::string name;
    platform::JsonValue document;
    std::string path;
  };
  // The path names the container that was being read, not the child that failed: a bad element 1
  // in the list under "outer" gives "outer", not "outer[1]". In the last row the inner list is
  // element 1 of the top list and reports "[1]". The top list must not replace that with its own
  // "<root>".
  const std::vector<Case> cases{
      {"TopLevel", binary(), "<root>"},
      {"ListElementFailsAtTheList",
       platform::JsonValue{{"outer", platform::JsonValue::array({1, binary()})}}, "outer"},
      {"MemberFailsAtTheObject",
       platform::JsonValue{{"outer", platform::JsonValue{{"inner", binary()}}}}, "outer"},
      // A nested failure is passed on as it is, with the inner list's path.
      {"NestedListFailurePassedOn",
       platform::JsonValue::array({"ok", platform::JsonValue::array({binary()})}), "[1]"},
  };
  for (const auto& c : cases) {
    const auto error = errorFor(c.document);
    EXPECT_EQ(error.kind(), Kind::typeMismatch) << c.name;
    EXPECT_EQ(error.expectedType(), "JSONAny") << c.name;
    EXPECT_EQ(error.context().debugDescription, "Cannot decode JSONAny") << c.name;
    EXPECT_EQ(error.context().codingPath.description(), c.path) << c.name;
    EXPECT_FALSE(error.context().underlyingError) << c.name;
  }
}

class JSONNullFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(JSONNullFailureTest, FailsUnlessNull) {
  // The null sits in a map so that the error has a member name, "b", as its path.
  checks::expectFailure<std::map<std::string, JSONNull>>(GetParam());
  // Decoded a second time because expectFailure does not hand back the error, and the expected
  // type is not among the things it compares.
  const auto error = checks::decodingErrorOf(
      [&] { (void)decoded<std::map<std::string, JSONNull>>(GetParam().json); });
  EXPECT_EQ(error.expectedType(), "JSONNull");
}

// Zero, false, the empty text and empty containers do not count as null. In the first row "a"
// holds a real null and must pass, so that the error is reported at "b".
INSTANTIATE_TEST_SUITE_P(
    JSONNull, JSONNullFailureTest,
    ::testing::Values(
        Failure{"Zero", R"({"a": null, "b": 0})", Kind::typeMismatch, "b",
                "Wrong type for JSONNull"},
        Failure{"False", R"({"b": false})", Kind::typeMismatch, "b", "Wrong type for JSONNull"},
        Failure{"EmptyText", R"({"b": ""})", Kind::typeMismatch, "b", "Wrong type for JSONNull"},
        Failure{"NullAsText", R"({"b": "null"})", Kind::typeMismatch, "b",
                "Wrong type for JSONNull"},
        Failure{"EmptyObject", R"({"b": {}})", Kind::typeMismatch, "b", "Wrong type for JSONNull"},
        Failure{"EmptyList", R"({"b": []})", Kind::typeMismatch, "b", "Wrong type for JSONNull"}),
    kit::testing::RowName());

TEST(JSONNull, DecodesNullAndWritesNull) {
  EXPECT_NO_THROW(decoded<JSONNull>("null"));
  EXPECT_EQ(encoded(JSONNull()), "null");
  EXPECT_EQ(encoded(std::vector<JSONNull>{JSONNull(), JSONNull()}), "[null,null]");
}

TEST(JSONNull, AllNullsAreEqualAndHashToZero) {
  EXPECT_EQ(JSONNull(), JSONNull());
  EXPECT_FALSE(JSONNull() != JSONNull());
  // Equal values must have equal hashes for the unordered set below to keep one of the two nulls.
  EXPECT_EQ(std::hash<JSONNull>{}(JSONNull()), 0u);
  const std::unordered_set<JSONNull> set{JSONNull(), JSONNull()};
  EXPECT_EQ(set.size(), 1u);
}

TEST(JSONCodingKey, AcceptsEveryStringAndNoInteger) {
  // "Index 0" looks like a position but is accepted as a plain string, with no integer value
  // derived from it.
  for (const std::string name : {"", "a", "with space", "Index 0"}) {
    const auto key = JSONCodingKey::create(name);
    // Stops the test here if there is no key, as the lines below dereference it.
    ASSERT_TRUE(key.has_value()) << name;
    EXPECT_EQ(key->stringValue(), name);
    EXPECT_FALSE(key->intValue().has_value());
  }
  // An integer gives no key at all, and zero is no exception.
  EXPECT_FALSE(JSONCodingKey::create(0).has_value());
  EXPECT_FALSE(JSONCodingKey::create(7).has_value());
}

}  // namespace
}  // namespace portica
