/*
 * Decodes short JSON texts into small structs, and encodes some back, to pin down how the
 * snake-case coders, the platform's default coders and the JSON-compatible decoder treat keys and
 * dates. Each struct names its fields once in codingFields(), and the coder in use decides whether
 * those names are converted or matched as they stand. Date forms run through a one-field record
 * whose text changes per case, and failures are judged by the kind, message and path of the thrown
 * error.
 */
#include "Core/foundation/json_coders.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/coding/coding.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

struct Customer {
  std::string customerUserHash;
  // Optional, so a text that gives only the hash still decodes; the last test here depends on
  // that.
  std::optional<platform::Date> seenAt;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("customerUserHash", &Customer::customerUserHash),
                      platform::field("seenAt", &Customer::seenAt)};
  }
};

struct Client {
  std::string clientUUID;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("clientUUID", &Client::clientUUID)};
  }
};

TEST(SnakeCodersTest, ReadAndWriteSnakeCaseKeysOfTypedRecords) {
  const auto customer =
      snakeDecoder().decode<Customer>(R"({"customer_user_hash":"h","seen_at":60})");
  EXPECT_EQ(customer.customerUserHash, "h");
  // Dates stay seconds since 2001-01-01T00:00:00Z.
  EXPECT_EQ(customer.seenAt, platform::Date::fromTimeIntervalSinceReferenceDate(60));
  EXPECT_EQ(snakeEncoder().encodeToString(customer), R"({"customer_user_hash":"h","seen_at":60})");
  // A run of capitals counts as one word: clientUUID becomes client_uuid, with no underscore
  // between the letters of UUID.
  EXPECT_EQ(snakeEncoder().encodeToString(Client{"c"}), R"({"client_uuid":"c"})");
}

TEST(SnakeCodersTest, DefaultCodersKeepKeysAsTheyStand) {
  // seenAt may be absent, so the throw comes from customerUserHash, which is not found under its
  // snake-case spelling.
  EXPECT_THROW(platform::JSONDecoder().decode<Customer>(R"({"customer_user_hash":"h"})"),
               platform::DecodingError);
  EXPECT_EQ(platform::JSONEncoder().encodeToString(Client{"c"}), R"({"clientUUID":"c"})");
}

struct Event {
  platform::Date at;
  static constexpr auto codingFields() { return std::tuple{platform::field("at", &Event::at)}; }
};

struct LenientDateCase {
  std::string name;
  std::string text;
  double secondsSince1970;
};

class LenientDateTest : public ::testing::TestWithParam<LenientDateCase> {};

TEST_P(LenientDateTest, ReadsEachExpectedForm) {
  const auto& c = GetParam();
  // The text is spliced into the JSON unescaped, so a case must not contain quotes or backslashes.
  const auto event = jsonCompatibleDecoder().decode<Event>(R"({"at":")" + c.text + R"("})");
  // The comparison tolerates four units in the last place, under a microsecond at this size, so
  // losing the .25 of the first case would still fail.
  EXPECT_DOUBLE_EQ(event.at.timeIntervalSince1970(), c.secondsSince1970);
}

// 2024-05-01T10:20:30Z is 1714558830 seconds after 1970.
INSTANTIATE_TEST_SUITE_P(
    Cases, LenientDateTest,
    ::testing::Values(
        LenientDateCase{"isoWithMillisecondsAndZ", "2024-05-01T10:20:30.250Z", 1714558830.25},
        LenientDateCase{"isoWithOffsetWithoutFraction", "2024-05-01T12:20:30+02:00", 1714558830},
        LenientDateCase{"isoWithZWithoutFraction", "2024-05-01T10:20:30Z", 1714558830},
        LenientDateCase{"spaceSeparatedWithOffset", "2024-05-01 12:20:30 +0200", 1714558830},
        LenientDateCase{"dateDescriptionForm", "2001-01-01 00:00:00 +0000", 978307200}),
    kit::testing::RowName());

TEST(LenientDateTest, TextOfNoExpectedFormFailsQuotingIt) {
  try {
    (void)jsonCompatibleDecoder().decode<Event>(R"({"at":"01/05/2024"})");
    FAIL() << "expected a decoding error";
  } catch (const platform::DecodingError& error) {
    EXPECT_EQ(error.kind(), platform::DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(error.context().debugDescription,
              "Date string '01/05/2024' does not match any expected format.");
    EXPECT_EQ(error.context().codingPath.description(), "at");
  }
}

TEST(LenientDateTest, NumberWhereADateIsExpectedIsATypeMismatch) {
  try {
    (void)jsonCompatibleDecoder().decode<Event>(R"({"at":5})");
    FAIL() << "expected a decoding error";
  } catch (const platform::DecodingError& error) {
    // A string in no known form is dataCorrupted, while a value that is not a string at all is
    // typeMismatch.
    EXPECT_EQ(error.kind(), platform::DecodingError::Kind::typeMismatch);
  }
}

TEST(LenientDateTest, KeysAreUsedAsTheyStand) {
  EXPECT_THROW(jsonCompatibleDecoder().decode<Customer>(R"({"customer_user_hash":"h"})"),
               platform::DecodingError);
  EXPECT_EQ(
      jsonCompatibleDecoder().decode<Customer>(R"({"customerUserHash":"h"})").customerUserHash,
      "h");
}

}  // namespace
}  // namespace core
