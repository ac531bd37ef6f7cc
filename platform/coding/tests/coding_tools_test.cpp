// Key conversion, raw-value enumerations, token-keyed maps, single-key
// objects and date formatting.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/coding/coding.h"
#include "platform/coding/tests/coding_test_support.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

using testing::decodingErrorOf;
using Kind = DecodingError::Kind;

// One row for either direction: the suites below choose which of camel and snake is the input and
// which the expected result. The two directions need separate tables because they are not
// inverses: clientUUID becomes client_uuid, which comes back as clientUuid.
struct SnakeCase {
  std::string name;
  std::string camel;
  std::string snake;
};

class ToSnakeCaseTest : public ::testing::TestWithParam<SnakeCase> {};
TEST_P(ToSnakeCaseTest, Converts) {
  EXPECT_EQ(convertToSnakeCase(GetParam().camel), GetParam().snake);
}
// The acronym rows fix where a run of capitals ends: its last capital starts a new word when a
// lowercase letter follows, so clientUUIDValue splits before the V and URLString before the S.
// Underscores already in the key stay as they are, and a digit counts as part of the word before
// it.
INSTANTIATE_TEST_SUITE_P(
    Keys, ToSnakeCaseTest,
    ::testing::Values(SnakeCase{"LowerMeetsUpper", "customerUserHash", "customer_user_hash"},
                      SnakeCase{"TrailingAcronym", "clientUUID", "client_uuid"},
                      SnakeCase{"AcronymBeforeWord", "clientUUIDValue", "client_uuid_value"},
                      SnakeCase{"LeadingAcronym", "URLString", "url_string"},
                      SnakeCase{"DigitMeetsUpper", "value2Go", "value2_go"},
                      SnakeCase{"TrailingDigit", "step1", "step1"},
                      SnakeCase{"SingleLetter", "a", "a"}, SnakeCase{"Empty", "", ""},
                      SnakeCase{"LeadingUnderscoreKept", "_privateKey", "_private_key"},
                      SnakeCase{"TrailingUnderscoresKept", "trailing__", "trailing__"},
                      SnakeCase{"AllCapitals", "ALLCAPS", "allcaps"},
                      SnakeCase{"AlreadySnake", "already_snake", "already_snake"},
                      SnakeCase{"OnlyUnderscores", "__", "__"}),
    kit::testing::RowName());

class FromSnakeCaseTest : public ::testing::TestWithParam<SnakeCase> {};
TEST_P(FromSnakeCaseTest, Converts) {
  EXPECT_EQ(convertFromSnakeCase(GetParam().snake), GetParam().camel);
}
// The match without conversion agrees with the conversion, and a key one
// character short or long does not match.
TEST_P(FromSnakeCaseTest, MatchesWithoutConverting) {
  // Reuses the rows of the conversion test, so a row added below checks both functions.
  const auto& [name, camel, snake] = GetParam();
  EXPECT_TRUE(convertsFromSnakeCaseTo(snake, camel));
  EXPECT_FALSE(convertsFromSnakeCaseTo(snake, camel + "x"));
  // An empty key has no character to drop, and substr(1) on an empty string would throw
  // std::out_of_range.
  if (!camel.empty()) {
    EXPECT_FALSE(convertsFromSnakeCaseTo(snake, camel.substr(1)));
    EXPECT_FALSE(convertsFromSnakeCaseTo(snake, camel.substr(0, camel.size() - 1)));
  }
}
// A key without an inner underscore keeps its case, so UPPER stays UPPER, while HELLO_WORLD is
// split and its words are recased. Leading and trailing underscores survive, but a doubled one
// inside the key adds nothing: double__gap gives doubleGap.
INSTANTIATE_TEST_SUITE_P(
    Keys, FromSnakeCaseTest,
    ::testing::Values(SnakeCase{"Words", "customerUserHash", "customer_user_hash"},
                      SnakeCase{"AcronymAsWord", "clientUuid", "client_uuid"},
                      SnakeCase{"SingleWordUnchanged", "singleWord", "singleWord"},
                      SnakeCase{"UpperWordUnchanged", "UPPER", "UPPER"},
                      SnakeCase{"UpperWordsLowered", "helloWorld", "HELLO_WORLD"},
                      SnakeCase{"LeadingUnderscoreKept", "_leadingKey", "_leading_key"},
                      SnakeCase{"TrailingUnderscoresKept", "trailingKey__", "trailing_key__"},
                      SnakeCase{"DoubleUnderscore", "doubleGap", "double__gap"},
                      SnakeCase{"DigitBeforeUnderscore", "value2Go", "value2_go"},
                      SnakeCase{"OnlyUnderscore", "_", "_"}, SnakeCase{"Empty", "", ""}),
    kit::testing::RowName());

// The three cases cover a raw value equal to the name, one spelled differently, and one that
// differs from the name only in a capital.
#define COLOR_CASES(X) X(red) X(darkBlue, "dark_blue") X(white, "White")
enum class Color { COLOR_CASES(PLATFORM_ENUM_CASE) };
// Must stand in the namespace of Color, because the templates find rawValueTable and typeNameOf by
// argument-dependent lookup.
PLATFORM_RAW_VALUES(Color, COLOR_CASES)

TEST(RawValues, ExactCaseSensitiveMatching) {
  EXPECT_EQ(rawValue(Color::darkBlue), "dark_blue");
  EXPECT_EQ(fromRawValue<Color>("White"), Color::white);
  // Near misses of real entries: wrong case, a leading space, and darkBlue, which is the
  // enumerator's name but not its raw value.
  for (const char* miss : {"white", "WHITE", " White", "darkBlue", ""}) {
    EXPECT_EQ(fromRawValue<Color>(miss), std::nullopt) << miss;
  }
  constexpr auto cases = allCases<Color>();
  // Checked at compile time, which also proves that allCases can be used in constant expressions,
  // as decodeSingleKeyCase does.
  static_assert(cases.size() == 3 && cases[0] == Color::red && cases[2] == Color::white);
  EXPECT_EQ(typeName<Color>(), "Color");
}

TEST(RawValues, CodedAsTheirRawString) {
  EXPECT_EQ(JSONEncoder().encodeToString(std::vector{Color::red, Color::darkBlue}),
            R"(["red","dark_blue"])");
  EXPECT_EQ(JSONDecoder().decode<Color>(R"("White")"), Color::white);
  // A string that names no case is corrupted data, whereas the number below is no string at all
  // and so a type mismatch.
  auto corrupted = decodingErrorOf([] { JSONDecoder().decode<Color>(R"("white")"); });
  EXPECT_EQ(corrupted.kind(), Kind::dataCorrupted);
  EXPECT_EQ(corrupted.context().debugDescription,
            "Cannot initialize Color from invalid String value white");
  EXPECT_EQ(decodingErrorOf([] { JSONDecoder().decode<Color>("1"); }).kind(), Kind::typeMismatch);
}

TEST(TokenKeyedMap, DropsUnknownNamesButFailsOnMalformedValues) {
  using Map = std::map<Color, double>;
  // Red differs from red in case and is dropped like other, so its 2 does not replace the 1.
  const auto map = JSONDecoder().decode<Map>(R"({"red":1,"Red":2,"dark_blue":3,"other":4})");
  EXPECT_EQ(map, (Map{{Color::red, 1}, {Color::darkBlue, 3}}));
  EXPECT_TRUE(JSONDecoder().decode<Map>(R"({"nothing":1})").empty());
  // The value under a dropped name is still decoded: "x" is no double, so the read fails at the
  // path unknown although that entry would never reach the map.
  auto error = decodingErrorOf([] { JSONDecoder().decode<Map>(R"({"red":1,"unknown":"x"})"); });
  EXPECT_EQ(error.kind(), Kind::typeMismatch);
  EXPECT_EQ(error.context().codingPath.description(), "unknown");
  // Members come out in the map's order, which follows the declaration order of the enumerators
  // and not the alphabet.
  EXPECT_EQ(JSONEncoder().encodeToString(map), R"({"red":1,"dark_blue":3})");
}

TEST(TokenKeyedMap, KeysAreNotConvertedBySnakeCaseStrategies) {
  JSONDecoder decoder;
  decoder.keyDecodingStrategy = KeyDecodingStrategy::convertFromSnakeCase;
  using Map = std::map<Color, int>;
  // With conversion, dark_blue would turn into darkBlue, match no raw value and be dropped,
  // leaving an empty map.
  EXPECT_EQ(decoder.decode<Map>(R"({"dark_blue":1})").size(), 1u);
}

struct SingleKeyCase {
  std::string name;
  std::string json;
  // Empty where decoding must fail.
  std::optional<Color> expected;
};

class SingleKeyObjectTest : public ::testing::TestWithParam<SingleKeyCase> {};

TEST_P(SingleKeyObjectTest, TakesExactlyOneCaseName) {
  const auto& c = GetParam();
  const auto decode = [&] {
    Color result{};
    JSONDecoder().withRoot(c.json, [&](const Decoder& decoder) {
      // Steps into a member first, so that the error paths checked below are not just the root.
      auto inner = decoder.container().superDecoder("value");
      // Takes only the case and leaves its values container unread, which is why the content of
      // innerMembersNotRead does not matter.
      result = decodeSingleKeyCase<Color>(inner).first;
    });
    return result;
  };
  if (c.expected) {
    EXPECT_EQ(decode(), *c.expected);
  } else {
    auto error = decodingErrorOf([&] { decode(); });
    // Here exactly one case name is found, so the count check passes. The failure comes from
    // opening the member's value as an object, one level deeper, hence value.red and not value.
    if (c.name == "caseHoldsBoolean") {
      EXPECT_EQ(error.kind(), Kind::typeMismatch);
      EXPECT_EQ(error.context().codingPath.description(), "value.red");
    } else {
      EXPECT_EQ(error.kind(), Kind::typeMismatch);
      EXPECT_EQ(error.expectedType(), "Color");
      EXPECT_EQ(error.context().codingPath.description(), "value");
      EXPECT_EQ(error.context().debugDescription, "Invalid number of keys found, expected one.");
    }
  }
}

// The rows none and two fail the count from either side, with zero and two known names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleKeyObjectTest,
    ::testing::Values(
        SingleKeyCase{"one", R"({"value":{"red":{}}})", Color::red},
        SingleKeyCase{"otherMembersIgnored", R"({"value":{"x":1,"White":{}}})", Color::white},
        SingleKeyCase{"innerMembersNotRead", R"({"value":{"red":{"a":[1]}}})", Color::red},
        SingleKeyCase{"none", R"({"value":{}})", std::nullopt},
        SingleKeyCase{"two", R"({"value":{"red":{},"White":{}}})", std::nullopt},
        SingleKeyCase{"caseHoldsBoolean", R"({"value":{"red":true}})", std::nullopt}),
    kit::testing::RowName());

TEST(SingleKeyObject, EncodesOneMemberWithTheCaseValues) {
  struct Tagged {
    void encode(Encoder& encoder) const {
      // The returned container is a temporary, yet what it encodes lands in the encoder's output
      // under document.
      encodeSingleKeyObject(encoder, "document").encode("type", "passport");
    }
  };
  EXPECT_EQ(JSONEncoder().encodeToString(Tagged{}), R"({"document":{"type":"passport"}})");
}

TEST(DateFormatting, AnalyticsPatternWithZoneOffsets) {
  // Six S print microseconds, and XXX prints the offset with a colon, or Z when it is zero.
  const std::string pattern = "yyyy-MM-dd'T'HH:mm:ss.SSSSSSXXX";
  const Date date = Date::fromTimeIntervalSince1970(1700000000.123456);
  EXPECT_EQ(DateFormatter(pattern, TimeZone::fixed(0)).string(date), "2023-11-14T22:13:20.123456Z");
  EXPECT_EQ(DateFormatter(pattern, TimeZone::fixed(7200)).string(date),
            "2023-11-15T00:13:20.123456+02:00");
  // The offset is minus 12600 seconds, so 22:13:20 becomes 18:43:20 and the half hour shows in
  // -03:30.
  EXPECT_EQ(DateFormatter(pattern, TimeZone::fixed(-(3 * 3600 + 1800))).string(date),
            "2023-11-14T18:43:20.123456-03:30");
  // A custom zone computes its offset in seconds from the date. The single Z in the pattern prints
  // it without a colon.
  const auto custom = TimeZone::custom([](Date) { return 3600; });
  EXPECT_EQ(DateFormatter("HH:mm Z", custom).string(date), "23:13 +0100");
}

TEST(DateFormatting, ParsesWhatItWrites) {
  const DateFormatter formatter("yyyy-MM-dd HH:mm:ss Z", TimeZone::fixed(0));
  // The offset in the text wins over the formatter's own zone: 12:00 at +0200 is 10:00 UTC.
  EXPECT_EQ(formatter.date("2024-02-29 12:00:00 +0200"),
            Date::fromTimeIntervalSince1970(1709200800));
  // 2023 was no leap year, and the impossible day is refused, not rolled over to March 1.
  EXPECT_EQ(formatter.date("2023-02-29 12:00:00 +0200"), std::nullopt);
  EXPECT_EQ(formatter.date("2024-02-29 12:00:00"), std::nullopt);
  EXPECT_EQ(formatter.date("29/02/2024"), std::nullopt);
  // Without an offset in the pattern the formatter's zone applies: midnight one hour east of UTC
  // falls 3600 seconds before midnight UTC.
  EXPECT_EQ(DateFormatter("yyyy-MM-dd", TimeZone::fixed(3600)).date("1970-01-02"),
            Date::fromTimeIntervalSince1970(86400 - 3600));
}

TEST(DateFormatting, Iso8601WithAndWithoutFraction) {
  // The flag demands a fraction or forbids it. The two calls expecting nullopt below show that
  // neither setting accepts the other's form.
  EXPECT_EQ(ISO8601::date("2024-05-01T10:20:30.250Z", true),
            Date::fromTimeIntervalSince1970(1714558830.25));
  EXPECT_EQ(ISO8601::date("2024-05-01T12:20:30+02:00", false),
            Date::fromTimeIntervalSince1970(1714558830));
  EXPECT_EQ(ISO8601::date("2024-05-01T10:20:30.250Z", false), std::nullopt);
  EXPECT_EQ(ISO8601::date("2024-05-01T10:20:30Z", true), std::nullopt);
  EXPECT_EQ(ISO8601::string(Date::fromTimeIntervalSince1970(1714558830.25), true),
            "2024-05-01T10:20:30.250Z");
}

}  // namespace
}  // namespace platform
