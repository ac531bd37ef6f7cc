/*
 * Drives JSONDecoder from JSON text to C++ values and checks both the values and the errors. Small
 * structs list their members in codingFields, and nesting one in another gives coding paths that
 * run through members and array elements. Tables of rows feed the parameterized suites, and
 * decodingErrorOf turns a thrown error into a value to inspect. The container tests work inside
 * withRoot, whose callback receives a decoder placed at the root. The date tests change the
 * strategy on a decoder before reading, and the last compares two ways of reading the same text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/coding/coding.h"
#include "platform/coding/tests/coding_test_support.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

using testing::decodingErrorOf;
using Kind = DecodingError::Kind;

// One required and one optional member, so a missing street is an error while a missing or null
// city is not.
struct Address {
  std::string street;
  std::optional<std::string> city;
  static constexpr auto codingFields() {
    // Pairs each key with a pointer to its member, and the key here is the name looked up in the
    // JSON object.
    return std::tuple{field("street", &Address::street), field("city", &Address::city)};
  }
};

// Nests Address in an array, which lets the error rows reach paths such as addresses[1].city.
struct Person {
  std::string name;
  std::int64_t age = 0;
  std::vector<Address> addresses;
  std::optional<bool> verified;
  static constexpr auto codingFields() {
    return std::tuple{field("name", &Person::name), field("age", &Person::age),
                      field("addresses", &Person::addresses), field("verified", &Person::verified)};
  }
};

// The edge case of a type with nothing to read.
struct Empty {
  static constexpr auto codingFields() { return std::tuple{}; }
};

// Every error kind, raised at the coding path of the failing value.
struct ErrorCase {
  std::string name;
  std::string json;
  Kind kind;
  std::string path;
  // Left empty where a row checks only the kind and the path.
  std::string description;
};

class DecodingErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DecodingErrorTest, ReportsKindAndPath) {
  const auto& c = GetParam();
  // The decoded result is dropped, since a row that decodes without an error already fails in
  // decodingErrorOf.
  auto error = decodingErrorOf([&] { JSONDecoder().decode<Person>(c.json); });
  EXPECT_EQ(error.kind(), c.kind) << error.what();
  EXPECT_EQ(error.context().codingPath.description(), c.path) << error.what();
  if (!c.description.empty()) {
    EXPECT_EQ(error.context().debugDescription, c.description);
  }
}

// A missing key is reported at the object that lacks it, so a missing name gives the root and a
// missing street gives addresses[0]. A null or a value of the wrong kind is reported at the member
// itself. Text that does not parse has no position in a value tree yet and is reported at the
// root. In invalidUtf8 the byte C3 opens a two-byte sequence, but 28 is no continuation byte. The
// number in tooLarge is one above the largest 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DecodingErrorTest,
    ::testing::Values(
        ErrorCase{"missingKey", R"({"age":3,"addresses":[]})", Kind::keyNotFound, "<root>",
                  "No value associated with key \"name\"."},
        ErrorCase{"missingNestedKey", R"({"name":"a","age":3,"addresses":[{"city":"x"}]})",
                  Kind::keyNotFound, "addresses[0]", ""},
        ErrorCase{"nullRequired", R"({"name":null,"age":3,"addresses":[]})", Kind::valueNotFound,
                  "name", "Expected string value but found null instead."},
        ErrorCase{"wrongKind", R"({"name":"a","age":"3","addresses":[]})", Kind::typeMismatch,
                  "age", "Expected to decode integer but found a string instead."},
        ErrorCase{"boolIsNoNumber", R"({"name":"a","age":true,"addresses":[]})", Kind::typeMismatch,
                  "age", ""},
        ErrorCase{"numberIsNoBool", R"({"name":"a","age":3,"addresses":[],"verified":1})",
                  Kind::typeMismatch, "verified", ""},
        ErrorCase{"fraction", R"({"name":"a","age":2.5,"addresses":[]})", Kind::dataCorrupted,
                  "age", "Parsed JSON number <2.5> does not fit in integer."},
        ErrorCase{"tooLarge", R"({"name":"a","age":9223372036854775808,"addresses":[]})",
                  Kind::dataCorrupted, "age", ""},
        ErrorCase{"deepWrongKind",
                  R"({"name":"a","age":1,"addresses":[{"street":"s"},{"street":"t","city":4}]})",
                  Kind::typeMismatch, "addresses[1].city", ""},
        ErrorCase{"objectExpected", R"({"name":"a","age":1,"addresses":["x"]})", Kind::typeMismatch,
                  "addresses[0]", ""},
        ErrorCase{"arrayExpected", R"({"name":"a","age":1,"addresses":{}})", Kind::typeMismatch,
                  "addresses", ""},
        ErrorCase{"rootNotObject", R"([1])", Kind::typeMismatch, "<root>", ""},
        ErrorCase{"invalidJson", R"({"name":)", Kind::dataCorrupted, "<root>",
                  "The given data was not valid JSON."},
        ErrorCase{"invalidUtf8", "{\"name\":\"\xC3\x28\",\"age\":1,\"addresses\":[]}",
                  Kind::dataCorrupted, "<root>", "The given data was not valid JSON."},
        ErrorCase{"trailingComma", R"({"name":"a","age":1,"addresses":[],})", Kind::dataCorrupted,
                  "<root>", ""}),
    kit::testing::RowName());

// Text that is not JSON: the underlying error names where and how it fails,
// never the text around the fault (tokens and personal data are decoded here).
struct ParserFaultCase {
  std::string name;
  // Carries the marker s3cr3t, or the literal 1e999, which must not turn up in a message.
  std::string text;
  std::string expected;  // the underlying error's message, from its position on
};

// GoogleTest finds this by argument-dependent lookup and describes a row by its name instead of
// dumping its contents.
void PrintTo(const ParserFaultCase& fault, std::ostream* out) {
  *out << fault.name;
}

class ParserFaultTest : public ::testing::TestWithParam<ParserFaultCase> {};

TEST_P(ParserFaultTest, UnderlyingErrorNamesPositionAndKindButNotTheText) {
  const auto error = decodingErrorOf([&] { JSONDecoder().decode<Person>(GetParam().text); });
  EXPECT_EQ(error.kind(), Kind::dataCorrupted);
  // Must stop the test here when no underlying error is attached, because rethrowing a null
  // exception_ptr is undefined behaviour.
  ASSERT_TRUE(error.context().underlyingError);
  std::string underlying;
  // An exception_ptr gives no access to its exception, so it has to be rethrown and caught to read
  // the message.
  try {
    std::rethrow_exception(error.context().underlyingError);
  } catch (const std::exception& parser) {
    underlying = parser.what();
  }
  // Compares only the end of the message, so whatever the parser puts before the position may
  // change freely.
  EXPECT_TRUE(underlying.ends_with(GetParam().expected)) << underlying;
  // Checks the outer error too, because its what() could repeat the parser's text even if the
  // inner message did not.
  for (const std::string& text : {underlying, std::string(error.what())}) {
    EXPECT_EQ(text.find("s3cr3t"), std::string::npos) << text;
    EXPECT_EQ(text.find("e999"), std::string::npos) << text;
  }
}

// Positions count bytes from 1 and name the byte at which the parser gave up. In invalidLiteral
// the opening brace is byte 1, "name" takes 2 to 7 and the colon is 8, so the bad literal starts
// at 9. In badEscape the backslash is byte 16 and the q that makes it invalid is 17. The
// unterminated text has 15 bytes, and its fault is found one past them. The overflowing number is
// only known to be too large at its last digit, byte 12.
INSTANTIATE_TEST_SUITE_P(
    Faults, ParserFaultTest,
    ::testing::Values(
        ParserFaultCase{"invalidLiteral", R"({"name":s3cr3t})",
                        "at byte 9: syntax error while parsing value - invalid literal"},
        ParserFaultCase{"badEscape", R"({"name":"s3cr3t\q"})",
                        "at byte 17: syntax error while parsing value - invalid string: "
                        "forbidden character after backslash"},
        ParserFaultCase{"notUtf8", "{\"name\":\"s3cr3t\xC3\x28\"}",
                        "at byte 17: syntax error while parsing value - invalid string: "
                        "ill-formed UTF-8 byte"},
        ParserFaultCase{"unterminated", R"({"name":"s3cr3t)",
                        "at byte 16: syntax error while parsing value - invalid string: "
                        "missing closing quote"},
        ParserFaultCase{"textAfterTheValue", R"({"name":"a"} s3cr3t)",
                        "at byte 14: syntax error while parsing value - invalid literal"},
        ParserFaultCase{"unexpectedToken", R"({"name":"s3cr3t",})",
                        "at byte 18: syntax error while parsing object key - unexpected '}'; "
                        "expected string literal"},
        ParserFaultCase{"numberOverflow", R"({"age":1e999})", "number overflow at byte 12"}),
    kit::testing::RowName());

TEST(Decoding, OptionalMissingOrNullIsAbsentAndUnknownMembersAreIgnored) {
  const auto person = JSONDecoder().decode<Person>(
      R"({"name":"Ann","age":40,"extra":[1,2],"addresses":[{"street":"Main","city":null}]})");
  EXPECT_EQ(person.name, "Ann");
  EXPECT_EQ(person.age, 40);
  // Asserted before indexing, since addresses[0] on an empty vector is undefined behaviour.
  ASSERT_EQ(person.addresses.size(), 1u);
  EXPECT_FALSE(person.addresses[0].city);
  EXPECT_FALSE(person.verified);
}

TEST(Decoding, EmptyFieldListDecodesFromAnyValue) {
  // With no field to look up, nothing demands an object, so arrays, scalars and even null are
  // accepted. Compare rootNotObject above, where Person refuses an array.
  for (const char* json : {"{}", R"({"a":1})", "[]", "null", "\"x\"", "3", "true"}) {
    EXPECT_NO_THROW(JSONDecoder().decode<Empty>(json)) << json;
  }
}

TEST(Decoding, DuplicateKeysKeepTheLastValue) {
  // This holds for reading text. MemberIndex has the opposite rule and keeps the first of repeated
  // members.
  EXPECT_EQ(JSONDecoder().decode<Address>(R"({"street":"a","street":"b"})").street, "b");
}

// Integers keep every digit; an integral number in any spelling reads as an
// integer, nothing else does.
struct IntegerCase {
  std::string name;
  std::string json;
  // Empty where the text must be refused.
  std::optional<std::int64_t> expected;
};

class IntegerDecodingTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerDecodingTest, ReadsOnlyExactIntegers) {
  const auto& c = GetParam();
  if (c.expected) {
    EXPECT_EQ(JSONDecoder().decode<std::int64_t>(c.json), *c.expected);
  } else {
    // Checks only that a DecodingError is thrown, because the refused rows fail for different
    // reasons: some are no numbers, others are numbers that do not fit.
    EXPECT_THROW(JSONDecoder().decode<std::int64_t>(c.json), DecodingError);
  }
}

// 9007199254740993 is 2 to the power 53 plus one, which a double cannot hold: a detour through
// double would give a value ending in 992. The spelling does not matter as long as the value is
// whole, so 2.0 reads as 2 and 1e2 as 100. OneBeyondLargest must fail and not wrap to the smallest
// value.
INSTANTIATE_TEST_SUITE_P(
    Numbers, IntegerDecodingTest,
    ::testing::Values(
        IntegerCase{"Largest", "9223372036854775807", INT64_MAX},
        IntegerCase{"Smallest", "-9223372036854775808", INT64_MIN},
        IntegerCase{"BeyondDoublePrecision", "9007199254740993", 9007199254740993},
        IntegerCase{"IntegralFraction", "2.0", 2}, IntegerCase{"IntegralExponent", "1e2", 100},
        IntegerCase{"NegativeZero", "-0", 0}, IntegerCase{"Fraction", "2.5", std::nullopt},
        IntegerCase{"TooLargeExponent", "1e300", std::nullopt},
        IntegerCase{"OneBeyondLargest", "9223372036854775808", std::nullopt},
        IntegerCase{"Boolean", "true", std::nullopt}, IntegerCase{"Text", "\"1\"", std::nullopt}),
    kit::testing::RowName());

TEST(Decoding, NarrowIntegersCheckTheirRange) {
  EXPECT_EQ(JSONDecoder().decode<int>("2147483647"), 2147483647);
  // One above the largest 32-bit int, the number is a valid integer but does not fit the type.
  // That counts as corrupted data, not as a type mismatch.
  auto error = decodingErrorOf([] { JSONDecoder().decode<int>("2147483648"); });
  EXPECT_EQ(error.kind(), Kind::dataCorrupted);
  EXPECT_THROW(JSONDecoder().decode<unsigned>("-1"), DecodingError);
  // The largest unsigned 64-bit value lies above INT64_MAX, so it would be lost if unsigned reads
  // went through a signed integer.
  EXPECT_EQ(JSONDecoder().decode<std::uint64_t>("18446744073709551615"), UINT64_MAX);
}

TEST(Decoding, DoublesReadAnyNumberButNoBoolean) {
  EXPECT_EQ(JSONDecoder().decode<double>("3"), 3.0);
  EXPECT_EQ(JSONDecoder().decode<double>("0.1"), 0.1);
  // Too long for any 64-bit integer, the number still reads as the nearest double. Doubles may
  // round where integers must be exact.
  EXPECT_EQ(JSONDecoder().decode<double>("12345678901234567890123"), 1.2345678901234568e22);
  EXPECT_EQ(decodingErrorOf([] { JSONDecoder().decode<double>("false"); }).kind(),
            Kind::typeMismatch);
  // The reverse direction is closed as well: 0 does not stand for false.
  EXPECT_EQ(decodingErrorOf([] { JSONDecoder().decode<bool>("0"); }).kind(), Kind::typeMismatch);
  // Null has its own kind, so a caller can tell an absent value from one of the wrong type.
  EXPECT_EQ(decodingErrorOf([] { JSONDecoder().decode<double>("null"); }).kind(),
            Kind::valueNotFound);
}

TEST(Decoding, Base64IsStrict) {
  EXPECT_EQ(JSONDecoder().decode<Data>(R"("aGk=")").toString(), "hi");
  EXPECT_EQ(JSONDecoder().decode<Data>(R"("")").size(), 0u);
  // The rows are, in order: missing padding, a space inside, a trailing newline, padding in the
  // middle, a character outside the alphabet, too much padding, and the hyphen of the URL-safe
  // alphabet. The strings are raw, so the \n is a JSON escape that becomes a newline only when the
  // JSON is parsed.
  for (const char* bad : {R"("aGk")", R"("aG k=")", R"("aGk=\n")", R"("a=Gk")", R"("aGk*")",
                          R"("aGk===")", R"("aGs-")"}) {
    auto error = decodingErrorOf([&] { JSONDecoder().decode<Data>(bad); });
    EXPECT_EQ(error.kind(), Kind::dataCorrupted) << bad;
  }
}

TEST(Decoding, UuidReadsEitherCase) {
  const auto lower = JSONDecoder().decode<UUID>(R"("123e4567-e89b-12d3-a456-426614174000")");
  const auto upper = JSONDecoder().decode<UUID>(R"("123E4567-E89B-12D3-A456-426614174000")");
  EXPECT_EQ(lower, upper);
  // Without hyphens, with a letter that is no hex digit, and with one digit too many. The last row
  // puts a space in place of the first digit, so its length is right and only a check of the
  // characters can refuse it.
  for (const char* bad :
       {R"("123e4567e89b12d3a456426614174000")", R"("123e4567-e89b-12d3-a456-42661417400g")",
        R"("123e4567-e89b-12d3-a456-4266141740000")",
        R"(" 23e4567-e89b-12d3-a456-426614174000")"}) {
    EXPECT_EQ(decodingErrorOf([&] { JSONDecoder().decode<UUID>(bad); }).kind(), Kind::dataCorrupted)
        << bad;
  }
}

TEST(Decoding, KeyedContainerReportsItsKeys) {
  JSONDecoder().withRoot(R"({"b":1,"a":null,"c":[true]})", [](const Decoder& decoder) {
    auto object = decoder.container();
    // Keys keep the order of the text, not the alphabet, and a member holding null is listed too.
    EXPECT_EQ(object.allKeys(), (std::vector<std::string>{"b", "a", "c"}));
    // A null member counts as present. Only decodeNil or an optional read tells it from one with a
    // value.
    EXPECT_TRUE(object.contains("a"));
    EXPECT_FALSE(object.contains("z"));
    EXPECT_TRUE(object.decodeNil("a"));
    EXPECT_FALSE(object.decodeNil("b"));
    // Asking whether a missing member is null is an error, not a yes.
    EXPECT_EQ(decodingErrorOf([&] { object.decodeNil("z"); }).kind(), Kind::keyNotFound);
    EXPECT_EQ(object.decodeIfPresent<int>("a"), std::nullopt);
    // An optional type allows null but still requires the member: a reads as nullopt, while z
    // below throws.
    EXPECT_EQ(object.decode<std::optional<int>>("a"), std::nullopt);
    EXPECT_EQ(decodingErrorOf([&] { object.decode<std::optional<int>>("z"); }).kind(),
              Kind::keyNotFound);
    // The nested container starts at its own first element but keeps the path that led to it.
    auto list = object.nestedUnkeyedContainer("c");
    EXPECT_EQ(list.codingPath().description(), "c");
    EXPECT_TRUE(list.decode<bool>());
    EXPECT_TRUE(list.isAtEnd());
  });
}

// Follows one list through successes and failures. A successful read moves on by one element and a
// failed one leaves the index alone, so the order of the calls below matters: each relies on the
// position left by the one before.
TEST(Decoding, UnkeyedContainerStaysInPlaceAfterAFailedDecode) {
  JSONDecoder().withRoot(R"([1, null, "x", {"k": 2}])", [](const Decoder& decoder) {
    auto list = decoder.unkeyedContainer();
    EXPECT_EQ(list.count(), 4);
    // The 1 is no boolean, so the index stays at 0 and the next read can take the same element as
    // a double.
    EXPECT_THROW(list.decode<bool>(), DecodingError);
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(list.decode<double>(), 1.0);
    EXPECT_FALSE(list.isAtEnd());
    // The null at index 1 is no string. It is still there for decodeNil, which consumes it and
    // returns true.
    EXPECT_THROW(list.decode<std::string>(), DecodingError);
    EXPECT_TRUE(list.decodeNil());
    // On a value other than null, decodeNil returns false and does not move, so "x" is left for
    // the next line.
    EXPECT_FALSE(list.decodeNil());
    EXPECT_EQ(list.decodeIfPresent<std::string>(), "x");
    auto error = decodingErrorOf([&] { list.decode<int>(); });
    // The path names the element that failed, counted from 0.
    EXPECT_EQ(error.context().codingPath.description(), "[3]");
    // Opening the object consumes it as a decode would, which brings the list to its end.
    auto object = list.nestedContainer();
    EXPECT_EQ(object.decode<int>("k"), 2);
    EXPECT_TRUE(list.isAtEnd());
    // Reading past the end throws a DecodingError like any other failed read, so a loop has to
    // test isAtEnd first.
    auto atEnd = decodingErrorOf([&] { list.decode<int>(); });
    EXPECT_EQ(atEnd.kind(), Kind::valueNotFound);
    EXPECT_EQ(atEnd.context().debugDescription, "Unkeyed container is at end.");
  });
}

// A decoder does not use up its value: three reads start from the same object, as needed when a
// type member decides what to decode the rest as. Address ignores the type member, while the map
// takes both.
TEST(Decoding, SecondTypeFromTheSamePosition) {
  JSONDecoder().withRoot(R"({"type":"a","street":"Main"})", [](const Decoder& decoder) {
    EXPECT_EQ(decoder.container().decode<std::string>("type"), "a");
    EXPECT_EQ(decoder.decode<Address>().street, "Main");
    using Map = std::map<std::string, std::string>;
    EXPECT_EQ(decoder.singleValueContainer().decode<Map>().size(), 2u);
  });
}

// Field names belong to the type and are matched after conversion. The keys of a string map are
// data, so snake_key must come through unchanged.
TEST(Decoding, SnakeCaseStrategyConvertsObjectKeysButNotMaps) {
  struct Payload {
    std::string customerUserHash;
    std::map<std::string, int> counts;
    static constexpr auto codingFields() {
      return std::tuple{field("customerUserHash", &Payload::customerUserHash),
                        field("counts", &Payload::counts)};
    }
  };
  JSONDecoder decoder;
  decoder.keyDecodingStrategy = KeyDecodingStrategy::convertFromSnakeCase;
  const auto payload =
      decoder.decode<Payload>(R"({"customer_user_hash":"h","counts":{"snake_key":1}})");
  EXPECT_EQ(payload.customerUserHash, "h");
  EXPECT_EQ(payload.counts.at("snake_key"), 1);

  decoder.withRoot(R"({"first_name":1,"x":2})", [](const Decoder& d) {
    // Keys are listed in converted form, the form in which they are also looked up. The container
    // without conversion shows them as written.
    EXPECT_EQ(d.container().allKeys(), (std::vector<std::string>{"firstName", "x"}));
    EXPECT_EQ(d.containerWithoutKeyConversion().allKeys(),
              (std::vector<std::string>{"first_name", "x"}));
  });
}

TEST(Decoding, DateStrategies) {
  JSONDecoder decoder;
  // By default a number counts seconds from the start of 2001 in UTC, which is 978307200 seconds
  // after the start of 1970.
  EXPECT_EQ(decoder.decode<Date>("0"), Date::fromTimeIntervalSince1970(978307200));
  decoder.dateDecodingStrategy = DateDecodingStrategy::secondsSince1970();
  EXPECT_EQ(decoder.decode<Date>("10.5"), Date::fromTimeIntervalSince1970(10.5));
  decoder.dateDecodingStrategy = DateDecodingStrategy::millisecondsSince1970();
  EXPECT_EQ(decoder.decode<Date>("1500"), Date::fromTimeIntervalSince1970(1.5));
  decoder.dateDecodingStrategy = DateDecodingStrategy::iso8601();
  // Two o'clock at an offset of two hours is midnight UTC, the reference date itself.
  EXPECT_EQ(decoder.decode<Date>(R"("2001-01-01T02:00:00+02:00")"),
            Date::fromTimeIntervalSinceReferenceDate(0));
  decoder.dateDecodingStrategy =
      DateDecodingStrategy::formatted(DateFormatter("yyyy-MM-dd HH:mm:ss Z"));
  EXPECT_EQ(decoder.decode<Date>(R"("2001-01-01 00:00:10 +0000")"),
            Date::fromTimeIntervalSinceReferenceDate(10));
  // Text that does not fit the pattern is corrupted data, since it is a string as expected but
  // holds no date.
  EXPECT_EQ(decodingErrorOf([&] { decoder.decode<Date>(R"("01/01/2001")"); }).kind(),
            Kind::dataCorrupted);
  decoder.dateDecodingStrategy = DateDecodingStrategy::custom([](const Decoder& d) {
    // The custom function gets a decoder placed at the date's own value. The array read below
    // shows this: the function sees the element 1, not the list, and doubles it to 2.
    return Date::fromTimeIntervalSince1970(d.singleValueContainer().decode<double>() * 2);
  });
  EXPECT_EQ(decoder.decode<std::vector<Date>>("[1]").at(0), Date::fromTimeIntervalSince1970(2));
}

// --- Reading a date without an error -----------------------------------------

struct DateStrategyCase {
  std::string name;
  DateDecodingStrategy strategy;
};

// Each strategy over values of every kind, well and badly formed: the date
// read without an error is the one decode<Date> gives, and nothing exactly
// where decode<Date> fails.
TEST(Decoding, DateIfReadableAgreesWithDecodingADate) {
  // The two custom strategies differ in what can go wrong: the first throws for values that are
  // not strings and for text it cannot parse, while the second ignores its input and never throws.
  const std::vector<DateStrategyCase> strategies = {
      {"deferredToDate", DateDecodingStrategy::deferredToDate()},
      {"secondsSince1970", DateDecodingStrategy::secondsSince1970()},
      {"millisecondsSince1970", DateDecodingStrategy::millisecondsSince1970()},
      {"iso8601", DateDecodingStrategy::iso8601()},
      {"formatted", DateDecodingStrategy::formatted(DateFormatter("yyyy-MM-dd HH:mm:ss Z"))},
      {"customText", DateDecodingStrategy::custom([](const Decoder& d) {
         const auto text = d.singleValueContainer().decode<std::string>();
         // Requires a fraction, so of the texts below only the one ending in .250Z yields a date
         // here.
         if (auto date = ISO8601::date(text, true)) return *date;
         throw DecodingError::dataCorrupted({d.codingPath(), "no date", nullptr});
       })},
      {"customAnything", DateDecodingStrategy::custom(
                             [](const Decoder&) { return Date::fromTimeIntervalSince1970(7); })},
  };
  // Chosen so that each built-in strategy meets both input it can read and input it cannot: plain,
  // negative and huge numbers, values that are neither number nor string, an empty string, a day
  // that does not exist, and date texts with their offset, fraction or pattern varied.
  const std::vector<std::string> values = {"0",
                                           "10.5",
                                           "-3",
                                           "1e300",
                                           "18446744073709551615",
                                           "null",
                                           "true",
                                           "[]",
                                           "{}",
                                           R"("")",
                                           R"("2001-01-01T02:00:00+02:00")",
                                           R"("2001-01-01T00:00:00.250Z")",
                                           R"("2001-02-30T00:00:00Z")",
                                           R"("2001-01-01 00:00:10 +0000")",
                                           R"("2001-01-01 00:00:10")",
                                           R"("01/01/2001")"};
  for (const auto& [name, strategy] : strategies) {
    JSONDecoder decoder;
    // Set before either read, so both go through the same strategy.
    decoder.dateDecodingStrategy = strategy;
    for (const auto& text : values) {
      SCOPED_TRACE(name + " " + text);
      // Stays empty when decode<Date> throws, which turns a failure into a value that can be
      // compared. Only DecodingError is caught, so an exception of another type still fails the
      // test.
      std::optional<Date> decoded;
      try {
        decoded = decoder.decode<Date>(text);
      } catch (const DecodingError&) {
      }
      std::optional<Date> readable;
      decoder.withRoot(text, [&](const Decoder& root) {
        // Stands outside a try block, so an error escaping from here fails the test instead of
        // passing for an unreadable date.
        readable = root.singleValueContainer().decodeDateIfReadable();
      });
      // Optionals compare equal when both are empty or both hold the same date, so one check
      // covers success and failure.
      EXPECT_EQ(readable, decoded);
    }
  }
}

}  // namespace
}  // namespace platform
