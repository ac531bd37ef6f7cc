// The event header and the event class: how they are written, and the strict
// reading of both from the events of hosted web modules.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics-events/event_metadata.h"
#include "analytics-events/event_type.h"
#include "analytics-events/tests/event_json.h"
#include "platform/coding/coding_error.h"
#include "platform/coding/json_decoder.h"
#include "tests/support/row_name.h"

namespace eventline {
namespace {

using nlohmann::json;
using platform::Date;
using platform::DecodingError;
using platform::TimeZone;
using platform::UUID;
using testing::encodeJSON;
using testing::uuid;

// 2024-05-01T10:20:30.5Z
const Date kGeneratedAt = Date::fromTimeIntervalSince1970(1714558830.5);

// Reads dates with the pattern named for analytics dates, which lets the tests below feed encoder
// output straight back in. The zero zone does not override an offset in the text:
// "12:20:30.500000+02:00" is read as 10:20:30.5 UTC, as one of the header rows shows.
platform::JSONDecoder analyticsDecoder() {
  platform::JSONDecoder decoder;
  decoder.dateDecodingStrategy = platform::DateDecodingStrategy::formatted(
      platform::DateFormatter(std::string(analyticsDatePattern), TimeZone::fixed(0)));
  return decoder;
}

TEST(EventMetadataTest, WithoutSecondIdentifierWritesExactlyTwoKeys) {
  const EventMetadata header(uuid("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"), std::nullopt,
                             kGeneratedAt);

  // An exact comparison, so an absent second identifier must leave no "v1EventUuid" key, not even
  // a null. The identifier goes in as lower case and comes out as upper case.
  EXPECT_EQ(encodeJSON(header), json::parse(R"({
      "runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
      "generatedAt": "2024-05-01T10:20:30.500000Z"})"));
}

TEST(EventMetadataTest, SecondIdentifierIsWrittenUpperCaseWhenPresent) {
  const EventMetadata header(uuid("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"),
                             uuid("ffffffff-eeee-4ddd-accc-bbbbbbbbbbbb"), kGeneratedAt);

  EXPECT_EQ(encodeJSON(header).at("v1EventUuid"), "FFFFFFFF-EEEE-4DDD-ACCC-BBBBBBBBBBBB");
}

TEST(EventMetadataTest, RuntimeIdAndTimeCanBeReplaced) {
  EventMetadata header(uuid("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"), std::nullopt, kGeneratedAt);
  header.setRuntimeId(uuid("11111111-2222-4333-8444-555555555555"));
  // Sixty seconds move 10:20:30.5 to 10:21:30.5; the half second has to survive the change.
  header.setGeneratedAt(kGeneratedAt.addingTimeInterval(60));

  const json written = encodeJSON(header);
  EXPECT_EQ(written.at("runtimeId"), "11111111-2222-4333-8444-555555555555");
  EXPECT_EQ(written.at("generatedAt"), "2024-05-01T10:21:30.500000Z");
}

// The date is an instant and the zone belongs to the encoder, so rows can share one instant and
// still expect different texts.
struct DateCase {
  std::string name;
  Date date;
  TimeZone zone;
  std::string expected;
};

class AnalyticsDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(AnalyticsDateTest, WritesLocalTimeWithOffset) {
  const EventMetadata header(uuid("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"), std::nullopt,
                             GetParam().date);

  // The header is built the same way for every zone. The zone is passed to the encoder alone,
  // which picks the local time and the offset that are written.
  EXPECT_EQ(encodeJSON(header, GetParam().zone).at("generatedAt"), GetParam().expected);
}

// The offset is added to UTC and then written after the time. For the western row it is -(10800 +
// 1800) = -12600 seconds, so 10:20:30.5 becomes 06:50:30.5 with -03:30; the minus has to cover the
// minutes too. The day-change row starts at 23:30:00.25 UTC, and two hours more give 01:30 on 2
// May. In the microseconds row the double is inexact, as neighbouring doubles of that size lie
// about 0.24 microseconds apart, yet the digits must still read 123456.
INSTANTIATE_TEST_SUITE_P(
    Zones, AnalyticsDateTest,
    ::testing::Values(
        DateCase{"ZeroOffsetIsZ", kGeneratedAt, TimeZone::fixed(0), "2024-05-01T10:20:30.500000Z"},
        DateCase{"TwoHoursEast", kGeneratedAt, TimeZone::fixed(2 * 3600),
                 "2024-05-01T12:20:30.500000+02:00"},
        DateCase{"HalfHourWest", kGeneratedAt, TimeZone::fixed(-(3 * 3600 + 30 * 60)),
                 "2024-05-01T06:50:30.500000-03:30"},
        DateCase{"QuarterHourEast", kGeneratedAt, TimeZone::fixed(5 * 3600 + 45 * 60),
                 "2024-05-01T16:05:30.500000+05:45"},
        DateCase{"DeviceZoneStandIn", kGeneratedAt, TimeZone::custom([](Date) { return 3600; }),
                 "2024-05-01T11:20:30.500000+01:00"},
        DateCase{"OffsetCarriesIntoNextDay", Date::fromTimeIntervalSince1970(1714606200.25),
                 TimeZone::fixed(2 * 3600), "2024-05-02T01:30:00.250000+02:00"},
        DateCase{"SixFractionDigits", Date::fromTimeIntervalSince1970(1714558830.125),
                 TimeZone::fixed(0), "2024-05-01T10:20:30.125000Z"},
        DateCase{"Microseconds", Date::fromTimeIntervalSince1970(1714558830.123456),
                 TimeZone::fixed(0), "2024-05-01T10:20:30.123456Z"},
        DateCase{"WholeSecond", Date::fromTimeIntervalSince1970(1714558830), TimeZone::fixed(0),
                 "2024-05-01T10:20:30.000000Z"}),
    kit::testing::RowName());

struct HeaderDecodeCase {
  std::string name;
  std::string json;
  // The header re-encoded, when reading succeeds.
  std::optional<std::string> expected;
  // Set when the JSON must be refused. A row fills either this or the expected text: with neither,
  // the failure branch of the test would read an empty optional.
  std::optional<DecodingError::Kind> error;
};

class EventMetadataDecodeTest : public ::testing::TestWithParam<HeaderDecodeCase> {};

// Accepted headers are checked by encoding them again, refused ones by the kind of the error, so a
// refusal for the wrong reason also fails the row.
TEST_P(EventMetadataDecodeTest, ReadsStrictly) {
  const auto& row = GetParam();
  if (row.expected) {
    const auto header = analyticsDecoder().decode<EventMetadata>(row.json);
    // Encoding again brings different spellings of the input to one form: upper-case identifiers
    // and a time ending in "Z". That is why several rows can share one expected text.
    EXPECT_EQ(encodeJSON(header), json::parse(*row.expected));
  } else {
    try {
      analyticsDecoder().decode<EventMetadata>(row.json);
      // Reached when nothing was thrown. It ends the test here, and an exception of another type
      // passes the handler by and is reported as a failure by the test framework.
      FAIL() << "decoded " << row.json;
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), *row.error) << error.what();
    }
  }
}

// The two-key header in the encoder's own form, shared by the rows whose input lacks a usable
// second identifier but is otherwise valid.
constexpr const char* kHeaderOut =
    R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
        "generatedAt": "2024-05-01T10:20:30.500000Z"})";

// The error kind depends on how a field is wrong. A required key that is not there gives
// keyNotFound, a null in its place valueNotFound, another JSON type typeMismatch, and text that
// does not parse dataCorrupted. The second identifier may be null or left out, but once it holds
// text, even "", that text must be a UUID; bad text is not treated as absent. Unknown keys are
// ignored. The malformed runtime identifier is one digit short, so near misses are refused too.
INSTANTIATE_TEST_SUITE_P(
    Headers, EventMetadataDecodeTest,
    ::testing::Values(
        HeaderDecodeCase{"WithoutSecondIdentifier",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
                             "generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         kHeaderOut, std::nullopt},
        HeaderDecodeCase{"NullSecondIdentifierIsAbsent",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
                             "v1EventUuid": null,
                             "generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         kHeaderOut, std::nullopt},
        HeaderDecodeCase{"LowerCaseAndOtherZoneAndExtraKeys",
                         R"({"runtimeId": "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d",
                             "generatedAt": "2024-05-01T12:20:30.500000+02:00",
                             "source": "web", "extra": {"nested": [1, 2]}})",
                         kHeaderOut, std::nullopt},
        HeaderDecodeCase{"SecondIdentifierKept",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
                             "v1EventUuid": "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee",
                             "generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
                             "v1EventUuid": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",
                             "generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         std::nullopt},
        HeaderDecodeCase{"MissingRuntimeId", R"({"generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         std::nullopt, DecodingError::Kind::keyNotFound},
        HeaderDecodeCase{"NullRuntimeId",
                         R"({"runtimeId": null, "generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         std::nullopt, DecodingError::Kind::valueNotFound},
        HeaderDecodeCase{"RuntimeIdNotAUUID",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4",
                             "generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         std::nullopt, DecodingError::Kind::dataCorrupted},
        HeaderDecodeCase{"RuntimeIdANumber",
                         R"({"runtimeId": 7, "generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         std::nullopt, DecodingError::Kind::typeMismatch},
        HeaderDecodeCase{"SecondIdentifierNotAUUID",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
                             "v1EventUuid": "not-a-uuid",
                             "generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         std::nullopt, DecodingError::Kind::dataCorrupted},
        HeaderDecodeCase{"SecondIdentifierEmptyText",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
                             "v1EventUuid": "",
                             "generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         std::nullopt, DecodingError::Kind::dataCorrupted},
        HeaderDecodeCase{"SecondIdentifierABoolean",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
                             "v1EventUuid": false,
                             "generatedAt": "2024-05-01T10:20:30.500000Z"})",
                         std::nullopt, DecodingError::Kind::typeMismatch},
        HeaderDecodeCase{"MissingGeneratedAt",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"})", std::nullopt,
                         DecodingError::Kind::keyNotFound},
        HeaderDecodeCase{"GeneratedAtInAnotherForm",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
                             "generatedAt": "2024-05-01 10:20:30"})",
                         std::nullopt, DecodingError::Kind::dataCorrupted},
        HeaderDecodeCase{"GeneratedAtANumber",
                         R"({"runtimeId": "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
                             "generatedAt": 736251630.5})",
                         std::nullopt, DecodingError::Kind::typeMismatch},
        HeaderDecodeCase{"NotAnObject", R"(["0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D"])", std::nullopt,
                         DecodingError::Kind::typeMismatch}),
    kit::testing::RowName());

TEST(EventMetadataDecodeTest, WrittenHeaderReadsBack) {
  const EventMetadata header(uuid("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"),
                             uuid("aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee"), kGeneratedAt);
  // Written seven hours west, so the text reads 03:20:30.500000-07:00. Reading it with the
  // decoder's zero zone must still give the same instant, which would fail if the offset were
  // ignored.
  const std::string written =
      analyticsJSONEncoder(TimeZone::fixed(-7 * 3600)).encodeToString(header);

  const auto read = analyticsDecoder().decode<EventMetadata>(written);

  EXPECT_EQ(read.runtimeId(), header.runtimeId());
  EXPECT_EQ(read.generatedAt(), header.generatedAt());
  // Covers the second identifier as well, which the two comparisons above do not look at.
  EXPECT_EQ(encodeJSON(read), encodeJSON(header));
}

// A lone event type encodes as a bare JSON string, with no object around it.
TEST(EventTypeTest, WritesRawValue) {
  EXPECT_EQ(encodeJSON(EventType::behavioural), "Behavioural");
  EXPECT_EQ(encodeJSON(EventType::essential), "Essential");
}

TEST(EventTypeTest, ReadsOnlyItsTwoRawValues) {
  // No date strategy is set, since an event type holds no date.
  const platform::JSONDecoder decoder;
  EXPECT_EQ(decoder.decode<EventType>(R"("Essential")"), EventType::essential);
  EXPECT_EQ(decoder.decode<EventType>(R"("Behavioural")"), EventType::behavioural);

  struct Rejected {
    const char* json;
    DecodingError::Kind kind;
  };
  // Matching is exact. Other letter case, another spelling, a leading space and empty text are all
  // strings, so they fail as dataCorrupted. The number and the object fail as typeMismatch, even
  // though the object has a valid raw value as its key.
  for (const Rejected& row :
       std::vector<Rejected>{{R"("behavioural")", DecodingError::Kind::dataCorrupted},
                             {R"("ESSENTIAL")", DecodingError::Kind::dataCorrupted},
                             {R"("Behavioral")", DecodingError::Kind::dataCorrupted},
                             {R"(" Essential")", DecodingError::Kind::dataCorrupted},
                             {R"("")", DecodingError::Kind::dataCorrupted},
                             {R"(1)", DecodingError::Kind::typeMismatch},
                             {R"({"Essential": {}})", DecodingError::Kind::typeMismatch}}) {
    try {
      decoder.decode<EventType>(row.json);
      // Records the failure without leaving the loop, so the remaining rows are still checked.
      ADD_FAILURE() << "decoded " << row.json;
    } catch (const DecodingError& error) {
      EXPECT_EQ(error.kind(), row.kind) << row.json << ": " << error.what();
    }
  }
}

// Being optional makes null acceptable and nothing more. Text that is not a raw value, such as
// "essential" in lower case, still throws and does not quietly become an absent type.
TEST(EventTypeTest, ReadsInsideAnOptionalField) {
  const platform::JSONDecoder decoder;
  EXPECT_EQ(decoder.decode<std::optional<EventType>>("null"), std::nullopt);
  EXPECT_THROW(decoder.decode<std::optional<EventType>>(R"("essential")"), DecodingError);
}

}  // namespace
}  // namespace eventline
