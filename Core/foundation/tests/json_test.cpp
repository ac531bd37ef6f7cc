/*
 * Puts the JSON value type through its whole life: read from text, built from literals or untyped
 * values, written back, compared and hashed. Text enters through parse and leaves through write,
 * and the tests that need another key or date rule set up their own coder. Two notions of sameness
 * are kept apart: equality, which ignores member order and Unicode spelling and which the hash
 * must follow, and the stricter identity, which looks at the exact bits. Most groups are tables
 * run by one parameterised test, so a new case is usually just a new row.
 */
#include "Core/foundation/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "Core/foundation/json_coders.h"
#include "Core/foundation/tests/json_parsing.h"
#include "Core/foundation/untyped_value.h"
#include "platform/coding/coding.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using test_support::parse;

// Uses an encoder with default settings, so keys are written as they stand and a date comes out as
// seconds since 2001.
std::string write(const JSON& value) {
  return platform::JSONEncoder().encodeToString(value);
}

// --- Reading JSON text -------------------------------------------------------

struct ReadCase {
  std::string name;
  std::string text;
  // Compared separately from the value, so a misread text shows at once which case it landed in.
  JSON::Kind kind;
  JSON expected;
};

class JSONReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(JSONReadTest, ReadsEachKindIntoItsOwnCase) {
  const auto& c = GetParam();
  const JSON value = parse(c.text);
  EXPECT_EQ(value.kind(), c.kind);
  EXPECT_EQ(value, c.expected);
}

// Text that resembles another kind keeps its own: true does not become 1, "1" in quotes stays a
// string, and so does an ISO date in quotes. Whole numbers have no kind of their own; 1 is read as
// the number 1.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, JSONReadTest,
    ::testing::Values(
        ReadCase{"integer", "1", JSON::Kind::number, JSON(1.0)},
        ReadCase{"fraction", "1.5", JSON::Kind::number, JSON(1.5)},
        ReadCase{"trueIsBooleanNotNumber", "true", JSON::Kind::boolean, JSON(true)},
        ReadCase{"falseIsBooleanNotNumber", "false", JSON::Kind::boolean, JSON(false)},
        ReadCase{"null", "null", JSON::Kind::null, JSON()},
        ReadCase{"emptyObject", "{}", JSON::Kind::object, JSON::object({})},
        ReadCase{"emptyArray", "[]", JSON::Kind::array, JSON::array({})},
        ReadCase{"numericString", "\"1\"", JSON::Kind::string, JSON("1")},
        ReadCase{"dateStringStaysString", "\"2024-05-01T10:20:30Z\"", JSON::Kind::string,
                 JSON("2024-05-01T10:20:30Z")},
        ReadCase{"nested", R"({"a":[1,true,null,{"b":"c"}],"d":{}})", JSON::Kind::object,
                 JSON::object({{"a", JSON::array({1, true, nullptr, JSON::object({{"b", "c"}})})},
                               {"d", JSON::object({})}})}),
    kit::testing::RowName());

TEST(JSONReadTest, NestedBooleansStayBooleans) {
  const JSON value = parse(R"({"flag": true, "list": [false, 0, 1]})");
  const auto& members = *value.asObject();
  // The accessor returns a pointer, so a non-null result is what shows that the boolean case is
  // held.
  ASSERT_NE(members.at("flag").asBoolean(), nullptr);
  const auto& list = *members.at("list").asArray();
  // false is a boolean while the 0 and 1 beside it are numbers, so the kind is settled for each
  // element on its own.
  EXPECT_EQ(list[0].kind(), JSON::Kind::boolean);
  EXPECT_EQ(list[1].kind(), JSON::Kind::number);
  EXPECT_EQ(list[2].kind(), JSON::Kind::number);
}

// Keys of a JSON object are data rather than field names, so the snake-case decoder must hand them
// over untouched, at the top level and in nested objects alike.
TEST(JSONReadTest, ObjectKeysIgnoreTheSnakeCaseKeyStrategy) {
  const JSON value = snakeDecoder().decode<JSON>(R"({"client_uuid": {"nested_key": 1}})");
  const auto& members = *value.asObject();
  // Stops the test before at() below, which would throw if the key had been converted.
  ASSERT_EQ(members.count("client_uuid"), 1u);
  EXPECT_EQ(members.at("client_uuid").asObject()->count("nested_key"), 1u);
}

TEST(JSONReadTest, ValueOfNoKnownKindFailsWithInvalidJSONValueAtItsPath) {
  // JSON text always offers one of the seven kinds; a binary document value
  // offers none of them.
  const platform::JsonValue document = {{"list", {1, platform::JsonValue::binary({0x01, 0x02})}}};
  const platform::DecodingOptions options;
  const platform::Decoder root(document, {}, options);
  try {
    (void)JSON::decode(root);
    FAIL() << "expected a decoding error";
  } catch (const platform::DecodingError& error) {
    EXPECT_EQ(error.kind(), platform::DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(error.context().debugDescription, "Invalid JSON value.");
    // The failure deep inside surfaces as the failure of the outermost read.
    EXPECT_EQ(error.context().codingPath.description(), "<root>");
    // The inner error is not attached as a cause either, so a caller of the outer read learns that
    // something was invalid but not where.
    EXPECT_EQ(error.context().underlyingError, nullptr);
  }
  // Walking the list by hand gives the exact place. The first decode takes the 1 and advances, the
  // second meets the binary value, and the path reads list[1] instead of <root>.
  try {
    auto list = root.container().nestedUnkeyedContainer("list");
    (void)list.decode<JSON>();
    (void)list.decode<JSON>();
    FAIL() << "expected a decoding error";
  } catch (const platform::DecodingError& error) {
    EXPECT_EQ(error.context().debugDescription, "Invalid JSON value.");
    EXPECT_EQ(error.context().codingPath.description(), "list[1]");
  }
}

// Only a value that no other reading takes is offered to the date strategy:
// null, inside containers too, stays null unless a custom reader takes it.
TEST(JSONReadTest, OnlyACustomDateReaderTurnsNullIntoADate) {
  const std::string text = R"({"a": null, "b": [null, "2001-01-01T00:00:00Z", 5]})";
  // Strings and numbers are claimed before the date strategy is consulted, so the ISO text stays a
  // string even under iso8601(), and 5 stays a number even under millisecondsSince1970().
  const JSON plain =
      JSON::object({{"a", nullptr}, {"b", JSON::array({nullptr, "2001-01-01T00:00:00Z", 5})}});
  for (const auto& strategy :
       {platform::DateDecodingStrategy::deferredToDate(),
        platform::DateDecodingStrategy::millisecondsSince1970(),
        platform::DateDecodingStrategy::iso8601(),
        platform::DateDecodingStrategy::formatted(platform::DateFormatter("yyyy")),
        jsonCompatibleDecoder().dateDecodingStrategy}) {
    platform::JSONDecoder decoder;
    decoder.dateDecodingStrategy = strategy;
    EXPECT_EQ(decoder.decode<JSON>(text), plain);
  }
  const auto someDate = platform::Date::fromTimeIntervalSince1970(7);
  platform::JSONDecoder anything;
  // This reader accepts whatever it is offered, so both nulls turn into the date seven seconds
  // after 1970. The string and the 5 never reach it and keep their kinds. The lambda holds
  // someDate by reference, so the date must outlive each use of the decoder.
  anything.dateDecodingStrategy =
      platform::DateDecodingStrategy::custom([&](const platform::Decoder&) { return someDate; });
  EXPECT_EQ(anything.decode<JSON>(text),
            JSON::object({{"a", JSON::date(someDate)},
                          {"b", JSON::array({JSON::date(someDate), "2001-01-01T00:00:00Z", 5})}}));
}

// --- Writing -----------------------------------------------------------------

TEST(JSONWriteTest, WritesObjectMembersSortedByKey) {
  const JSON value = JSON::object({{"b", 1},
                                   {"a", JSON::object({{"z", true}, {"y", nullptr}})},
                                   {"c", JSON::array({"x", 2.5})}});
  // Sorting applies at each depth, so y comes before z inside a, while array elements keep their
  // order. A whole number is written without a fraction, as 1 and not 1.0.
  EXPECT_EQ(write(value), R"({"a":{"y":null,"z":true},"b":1,"c":["x",2.5]})");
}

TEST(JSONWriteTest, ObjectKeysIgnoreTheSnakeCaseKeyStrategy) {
  const JSON value = JSON::object({{"clientUUID", 1}});
  // The same encoder writes a struct field called clientUUID as client_uuid; as a key of a JSON
  // object it is left alone.
  EXPECT_EQ(snakeEncoder().encodeToString(value), R"({"clientUUID":1})");
}

// A JSON date keeps its type until it is written, so the encoder's setting decides the number. The
// same instant is 60 counted from 2001 and 978307200 + 60 = 978307260 counted from 1970.
TEST(JSONWriteTest, DateIsWrittenThroughTheEncodersDateRule) {
  const JSON value = JSON::date(platform::Date::fromTimeIntervalSinceReferenceDate(60));
  EXPECT_EQ(write(value), "60");
  platform::JSONEncoder encoder;
  encoder.dateEncodingStrategy = platform::DateEncodingStrategy::secondsSince1970();
  EXPECT_EQ(encoder.encodeToString(value), "978307260");
}

// JSON text has no form for NaN or infinity. One such number fails the whole write, even deep
// inside an array in an object, rather than turning into null.
TEST(JSONWriteTest, NonFiniteNumbersFailToEncode) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(write(JSON(bad)), platform::EncodingError);
    EXPECT_THROW(write(JSON::object({{"a", JSON::array({bad})}})), platform::EncodingError);
  }
}

TEST(JSONWriteTest, RoundTripKeepsTheValue) {
  // There is no date in here because it would not survive the trip: it is written as a number and
  // would be read back as one.
  const JSON value = parse(R"({"a":[1,2.5,"x",true,null,{"b":{}}],"c":"\u00e9"})");
  EXPECT_EQ(parse(write(value)), value);
}

// --- Construction ------------------------------------------------------------

TEST(JSONConstructionTest, LiteralsBuildTheirCases) {
  // Integers and doubles end up in the same number case, so the literal's C++ type leaves no
  // trace.
  EXPECT_EQ(JSON(5), JSON(5.0));
  EXPECT_EQ(JSON(std::int64_t{-7}).kind(), JSON::Kind::number);
  // In C++ a string literal converts to bool by a built-in conversion, which beats the one to
  // std::string. Constructors that offered just those two would make this a boolean, so keep the
  // string case in mind when changing overloads.
  EXPECT_EQ(JSON("x").kind(), JSON::Kind::string);
  EXPECT_EQ(JSON(true).kind(), JSON::Kind::boolean);
  EXPECT_EQ(JSON(nullptr).kind(), JSON::Kind::null);
  EXPECT_EQ(JSON().kind(), JSON::Kind::null);
  const JSON list = JSON::array({1, "a", false});
  ASSERT_EQ(list.asArray()->size(), 3u);
  EXPECT_EQ(list.asArray()->at(1), JSON("a"));
}

TEST(JSONConstructionTest, CopiesShareArrayAndObjectPayloads) {
  const JSON original = JSON::object({{"a", JSON::array({1, 2, 3})}});
  const JSON copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
  // asObject() returns a pointer, so this compares addresses: the copy refers to the very same
  // members, not to equal ones.
  EXPECT_EQ(copy.asObject(), original.asObject());
}

TEST(JSONConstructionTest, EmptyObjectEqualsANewObjectWithoutMembers) {
  EXPECT_EQ(JSON::emptyObject(), JSON::object({}));
  // The line above compares values, this one addresses: both calls hand out one shared payload
  // instead of allocating a new object.
  EXPECT_EQ(JSON::emptyObject().asObject(), JSON::emptyObject().asObject());
}

// Emptiness alone is not enough: an empty object, null and an empty string all answer false.
TEST(JSONConstructionTest, IsEmptyArrayOnlyForTheArrayCaseWithoutElements) {
  EXPECT_TRUE(JSON::array({}).isEmptyArray());
  EXPECT_FALSE(JSON::array({1}).isEmptyArray());
  EXPECT_FALSE(JSON::object({}).isEmptyArray());
  EXPECT_FALSE(JSON().isEmptyArray());
  EXPECT_FALSE(JSON("").isEmptyArray());
}

struct UntypedCase {
  std::string name;
  UntypedValue input;
  JSON expected;
  JSON::Kind kind;
};

class JSONFromUntypedTest : public ::testing::TestWithParam<UntypedCase> {};

TEST_P(JSONFromUntypedTest, ConvertsByKind) {
  const auto& c = GetParam();
  const JSON value(c.input);
  EXPECT_EQ(value.kind(), c.kind);
  EXPECT_EQ(value, c.expected);
}

// Spelled in lower case here but expected in upper case in the table, so the conversion formats
// the UUID anew and does not keep the source text.
const platform::UUID sampleUUID =
    *platform::UUID::fromString("123e4567-e89b-12d3-a456-426614174000");

// A NumberObject remembers whether it was made as a boolean or an integer, so true and 1 stay
// apart. 9007199254740993 is 2^53 + 1, which a double cannot hold; it rounds to 9007199254740992
// and the conversion still succeeds. An OpaqueObject falls back to its description as a string.
// Untyped maps and arrays are converted all the way down, while arrays and maps that already hold
// JSON are taken as they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, JSONFromUntypedTest,
    ::testing::Values(
        UntypedCase{"booleanSingletonIsBoolean", NumberObject::boolean(true), JSON(true),
                    JSON::Kind::boolean},
        UntypedCase{"numberObjectHoldingOneIsNumber", NumberObject::integer(1), JSON(1),
                    JSON::Kind::number},
        UntypedCase{"numberObjectHoldingDouble", NumberObject::real(2.5), JSON(2.5),
                    JSON::Kind::number},
        UntypedCase{"nativeInteger", UntypedValue(5), JSON(5.0), JSON::Kind::number},
        UntypedCase{"integerBeyondDoublePrecision", UntypedValue(std::int64_t{9007199254740993}),
                    JSON(9007199254740992.0), JSON::Kind::number},
        UntypedCase{"nativeBoolean", UntypedValue(false), JSON(false), JSON::Kind::boolean},
        UntypedCase{"string", UntypedValue("x"), JSON("x"), JSON::Kind::string},
        UntypedCase{"uuidAsUpperCaseText", UntypedValue(sampleUUID),
                    JSON("123E4567-E89B-12D3-A456-426614174000"), JSON::Kind::string},
        UntypedCase{"urlAsAbsoluteString", *platform::URL::fromString("https://example.com/a?b=1"),
                    JSON("https://example.com/a?b=1"), JSON::Kind::string},
        UntypedCase{"date", platform::Date::fromTimeIntervalSince1970(5),
                    JSON::date(platform::Date::fromTimeIntervalSince1970(5)), JSON::Kind::date},
        UntypedCase{"nullObject", NullObject{}, JSON(), JSON::Kind::null},
        UntypedCase{"otherObjectAsDescription", OpaqueObject{"<Widget 0x1>"}, JSON("<Widget 0x1>"),
                    JSON::Kind::string},
        UntypedCase{"arrayOfJSON", JSON::Array{1, "a"}, JSON::array({1, "a"}), JSON::Kind::array},
        UntypedCase{"mapOfJSON", JSON::Object{{"a", 1}}, JSON::object({{"a", 1}}),
                    JSON::Kind::object},
        UntypedCase{"nestedUntypedMapConvertedAtEveryLevel",
                    UntypedMap{{"a", UntypedMap{{"b", UntypedArray{NumberObject::boolean(false),
                                                                   NullObject{}, 3}}}},
                               {"c", "d"}},
                    JSON::object({{"a", JSON::object({{"b", JSON::array({false, nullptr, 3})}})},
                                  {"c", "d"}}),
                    JSON::Kind::object}),
    kit::testing::RowName());

// --- Equality and hashing -------------------------------------------------------

struct EqualityCase {
  std::string name;
  JSON a;
  JSON b;
  // When true, the two hashes have to agree as well.
  bool equal;
};

class JSONEqualityTest : public ::testing::TestWithParam<EqualityCase> {};

// Object keys match by canonical form, and an object holding both spellings of one key has two
// values under it. Those values are compared without regard to which spelling carries which: 1 and
// 2 equal 2 and 1, but not 1 and 3. The count under each key matters too, so two members under one
// key do not match a single one, even when the objects are the same size.
TEST_P(JSONEqualityTest, ComparesAndHashesConsistently) {
  const auto& c = GetParam();
  EXPECT_EQ(c.a == c.b, c.equal);
  // Asked the other way round as well, since a comparison that walked only the left side's members
  // would overlook an extra member on the right.
  EXPECT_EQ(c.b == c.a, c.equal);
  // Unequal values may share a hash, but equal ones must not differ, or unordered containers would
  // lose them. The hash therefore has to even out what equality ignores: 0.0 and -0.0 differ in
  // bits and the two spellings of an accented letter in bytes, yet each pair must hash alike.
  if (c.equal) {
    EXPECT_EQ(c.a.hashValue(), c.b.hashValue());
  }
}

const double nan = std::nan("");

// Strings are equal when canonically equivalent in Unicode: U+00E9 equals e followed by U+0301,
// and a Hangul syllable equals its jamo. Marks of different combining classes, such as U+0323
// below and U+0301 above, may come in either order; U+0301 and U+0300 share a class, so their
// order counts. NaN makes its container unequal too, so equal-looking content is no proof of
// equality. Values of different kinds are unequal, even 1 and true or a date and its number of
// seconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, JSONEqualityTest,
    ::testing::Values(
        EqualityCase{"nanNotEqualToItself", JSON(nan), JSON(nan), false},
        EqualityCase{"nanInsideSharedArray", JSON::array({nan}), JSON::array({nan}), false},
        EqualityCase{"zeroEqualsNegativeZero", JSON(0.0), JSON(-0.0), true},
        EqualityCase{"integralNumbers", JSON(2), JSON(2.0), true},
        EqualityCase{"differentNumbers", JSON(2), JSON(2.5), false},
        EqualityCase{"numberOneIsNotTrue", JSON(1), JSON(true), false},
        EqualityCase{"numberZeroIsNotNull", JSON(0), JSON(), false},
        EqualityCase{"stringOneIsNotNumberOne", JSON("1"), JSON(1), false},
        EqualityCase{"nullEqualsNull", JSON(), JSON(nullptr), true},
        EqualityCase{"precomposedEqualsDecomposed", JSON("caf\u00e9"), JSON("cafe\u0301"), true},
        EqualityCase{"angstromSignEqualsRingA", JSON("\u212b"), JSON("A\u030a"), true},
        EqualityCase{"combiningMarksInEitherOrder", JSON("a\u0323\u0301"), JSON("a\u0301\u0323"),
                     true},
        EqualityCase{"sameClassMarksKeepTheirOrder", JSON("a\u0301\u0300"), JSON("a\u0300\u0301"),
                     false},
        EqualityCase{"hangulSyllableEqualsJamo", JSON("\ud55c"), JSON("\u1112\u1161\u11ab"), true},
        EqualityCase{"accentMatters", JSON("e"), JSON("\u00e9"), false},
        EqualityCase{"sameDate", JSON::date(platform::Date::fromTimeIntervalSince1970(1)),
                     JSON::date(platform::Date::fromTimeIntervalSince1970(1)), true},
        EqualityCase{"dateIsNotItsNumber",
                     JSON::date(platform::Date::fromTimeIntervalSinceReferenceDate(1)), JSON(1),
                     false},
        EqualityCase{"objectsIgnoreMemberOrder", parse(R"({"a":1,"b":2})"),
                     parse(R"({"b":2,"a":1})"), true},
        EqualityCase{"objectsWithCanonicallyEqualKeys", JSON::object({{"caf\u00e9", 1}}),
                     JSON::object({{"cafe\u0301", 1}}), true},
        // One object may hold a key in both spellings: each spelling is a
        // member under the one canonical key.
        EqualityCase{"bothSpellingsAreNotOneSpellingAndAnotherKey",
                     JSON::object({{"caf\u00e9", 1}, {"cafe\u0301", 1}}),
                     JSON::object({{"caf\u00e9", 1}, {"x", 1}}), false},
        EqualityCase{"bothSpellingsWithValuesSwapped",
                     JSON::object({{"caf\u00e9", 1}, {"cafe\u0301", 2}}),
                     JSON::object({{"caf\u00e9", 2}, {"cafe\u0301", 1}}), true},
        EqualityCase{"bothSpellingsWithDifferentValues",
                     JSON::object({{"caf\u00e9", 1}, {"cafe\u0301", 2}}),
                     JSON::object({{"caf\u00e9", 1}, {"cafe\u0301", 3}}), false},
        EqualityCase{"bothSpellingsAreNotTheOtherSpellingOnce",
                     JSON::object({{"caf\u00e9", 1}, {"cafe\u0301", 1}, {"a", 1}}),
                     JSON::object({{"caf\u00e9", 1}, {"a", 1}, {"b", 1}}), false},
        EqualityCase{"objectWithExtraMember", parse(R"({"a":1})"), parse(R"({"a":1,"b":2})"),
                     false},
        EqualityCase{"objectsWithDifferentValue", parse(R"({"a":{"b":1}})"),
                     parse(R"({"a":{"b":2}})"), false},
        EqualityCase{"arraysKeepOrder", JSON::array({1, 2}), JSON::array({2, 1}), false},
        EqualityCase{"arraysOfDifferentLength", JSON::array({1}), JSON::array({1, 1}), false},
        EqualityCase{"emptyArrayIsNotEmptyObject", JSON::array({}), JSON::object({}), false}),
    kit::testing::RowName());

// Identical is stricter than equal: what was worked out from one value is
// reused for the other only when they are the same byte for byte.
TEST(JSONIdentityTest, IdenticalOnlyWhenTheSameBitForBit) {
  const JSON shared = parse(R"({"a": [1, "x"]})");
  // Zero with either sign and the two spellings of an accented letter are equal in the table above
  // but not identical here. Member order still does not count, because it is not part of an
  // object's value. JSON(2) and JSON(2.0) are identical since both store the same double.
  const struct {
    const char* name;
    JSON a;
    JSON b;
    bool identical;
  } rows[] = {
      {"sameSharedPayload", shared, shared, true},
      {"sameMembersInAnotherOrder", parse(R"({"a":1,"b":[true,null]})"),
       parse(R"({"b":[true,null],"a":1})"), true},
      {"integralNumbers", JSON(2), JSON(2.0), true},
      {"zeroAndNegativeZero", JSON(0.0), JSON(-0.0), false},
      {"precomposedAndDecomposed", JSON("caf\u00e9"), JSON("cafe\u0301"), false},
      {"decomposedKeyInside", JSON::object({{"caf\u00e9", 1}}), JSON::object({{"cafe\u0301", 1}}),
       false},
      {"differentNestedValue", parse(R"({"a":{"b":1}})"), parse(R"({"a":{"b":2}})"), false},
      {"extraMember", parse(R"({"a":1})"), parse(R"({"a":1,"b":1})"), false},
      {"arraysKeepOrder", JSON::array({1, 2}), JSON::array({2, 1}), false},
      {"sameDate", JSON::date(platform::Date::fromTimeIntervalSince1970(1)),
       JSON::date(platform::Date::fromTimeIntervalSince1970(1)), true},
      {"dateIsNotItsNumber", JSON::date(platform::Date::fromTimeIntervalSince1970(1)), JSON(1),
       false},
      {"nulls", JSON(), JSON(nullptr), true},
      {"emptyArrayIsNotEmptyObject", JSON::array({}), JSON::object({}), false},
  };
  for (const auto& row : rows) {
    // All rows share one test, so the row's name is added to the message to show which one failed.
    EXPECT_EQ(row.a.isIdentical(row.b), row.identical) << row.name;
    EXPECT_EQ(row.b.isIdentical(row.a), row.identical) << row.name;
  }
}

TEST(JSONHashTest, UnorderedObjectsCollapseInASet) {
  std::unordered_set<JSON> set;
  set.insert(parse(R"({"a":1,"b":[true,"x"]})"));
  set.insert(parse(R"({"b":[true,"x"],"a":1})"));
  // Built from literals instead of text, which must make no difference to the hash or to equality.
  set.insert(JSON::object({{"a", 1}, {"b", JSON::array({true, "x"})}}));
  EXPECT_EQ(set.size(), 1u);
  // Only the array's order differs from the earlier values, and that is enough for a second entry.
  set.insert(parse(R"({"a":1,"b":["x",true]})"));
  EXPECT_EQ(set.size(), 2u);
}

TEST(JSONHashTest, CaseDiscriminatorSeparatesLookAlikes) {
  // Not required by equality, but a cheap guard against a hash that ignores the case.
  EXPECT_NE(JSON(1).hashValue(), JSON(true).hashValue());
  EXPECT_NE(JSON(0).hashValue(), JSON().hashValue());
  // Neither holds any content that could feed the hash, so only the case itself can set them
  // apart.
  EXPECT_NE(JSON::array({}).hashValue(), JSON::object({}).hashValue());
}

}  // namespace
}  // namespace core
