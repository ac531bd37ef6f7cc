/*
 * Checks the JSON form of a capture mock: an object with one recognised key that names the case,
 * and under it an object that holds the payload at "_0". Accepted texts run through the platform's
 * decoder and encoder in both directions and are compared as text. Rejected texts are compared by
 * the kind, description and coding path of the error thrown, so the place of the failure counts as
 * much as the failure.
 */
#include "Core/camera/capture_mock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/coding/coding.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// An error from the decoder passes through uncaught, which lets the tests for bad input catch it
// and look inside.
CaptureMock decodeMock(const std::string& json) {
  return platform::JSONDecoder().decode<CaptureMock>(json);
}

std::string encodeMock(const CaptureMock& mock) {
  return platform::JSONEncoder().encodeToString(mock);
}

// Flattens the path to plain strings, outermost key first, so that a row can state it as a list
// such as {"error", "_0"}.
std::vector<std::string> keysOf(const platform::CodingPath& path) {
  std::vector<std::string> keys;
  for (const auto& key : path.keys()) keys.push_back(key.stringValue);
  return keys;
}

TEST(CaptureMockTest, APhotoMockNamesItsURLUnderTheFirstValue) {
  const auto mock = decodeMock(R"({"photo": {"_0": "http://127.0.0.1:8080/face.jpg"}})");
  // Asserted, because std::get on another alternative would throw instead of reporting a clear
  // failure.
  ASSERT_TRUE(std::holds_alternative<CaptureMock::Photo>(mock.value));
  EXPECT_EQ(std::get<CaptureMock::Photo>(mock.value).url.absoluteString(),
            "http://127.0.0.1:8080/face.jpg");
}

struct RoundTripRow {
  std::string name;
  CaptureMock mock;
  // Compared as text with the encoder's output, so it must have no spaces and must write slashes
  // as \/.
  std::string json;
};

class CaptureMockRoundTripTest : public ::testing::TestWithParam<RoundTripRow> {};

TEST_P(CaptureMockRoundTripTest, EncodesAndDecodesTheSameCase) {
  const auto& row = GetParam();
  EXPECT_EQ(encodeMock(row.mock), row.json);
  const auto decoded = decodeMock(row.json);
  // The index compares the case alone; encoding the decoded mock again then covers its payload.
  EXPECT_EQ(decoded.value.index(), row.mock.value.index());
  EXPECT_EQ(encodeMock(decoded), row.json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CaptureMockRoundTripTest,
    ::testing::Values(
        RoundTripRow{"photo",
                     CaptureMock::photo(*platform::URL::fromString("https://h.test/a.jpg")),
                     R"({"photo":{"_0":"https:\/\/h.test\/a.jpg"}})"},
        RoundTripRow{"video",
                     CaptureMock::video(*platform::URL::fromString("https://h.test/v.mp4")),
                     R"({"video":{"_0":"https:\/\/h.test\/v.mp4"}})"},
        RoundTripRow{"error", CaptureMock::error("No camera"), R"({"error":{"_0":"No camera"}})"}),
    kit::testing::RowName());

TEST(CaptureMockTest, KeysOtherThanTheThreeCasesAreIgnored) {
  const auto mock = decodeMock(R"({"note": 1, "error": {"_0": "Busy"}})");
  EXPECT_EQ(std::get<CaptureMock::Error>(mock.value).message, "Busy");
}

struct BadMockRow {
  std::string name;
  std::string json;
  platform::DecodingError::Kind kind;
  std::string description;  // empty: not checked
  std::vector<std::string> path;
};

class BadCaptureMockTest : public ::testing::TestWithParam<BadMockRow> {};

TEST_P(BadCaptureMockTest, FailsWithTheDecodersError) {
  const auto& row = GetParam();
  try {
    decodeMock(row.json);
    // Reached when nothing was thrown. FAIL also returns from the test, so the checks below belong
    // to the thrown error.
    FAIL() << "decoded";
  } catch (const platform::DecodingError& error) {
    EXPECT_EQ(error.kind(), row.kind);
    if (!row.description.empty()) {
      EXPECT_EQ(error.context().debugDescription, row.description);
    }
    EXPECT_EQ(keysOf(error.context().codingPath), row.path);
  }
}

using Kind = platform::DecodingError::Kind;

// The first two rows find two and zero recognised keys, so both fail at the root with an empty
// path. A missing "_0" is reported at the object that lacks it, {"error"}, while a payload of the
// wrong type or content is reported at the payload itself, {"error", "_0"}.
INSTANTIATE_TEST_SUITE_P(
    Rows, BadCaptureMockTest,
    ::testing::Values(
        BadMockRow{"two cases",
                   R"({"photo": {"_0": "https://h.test/a.jpg"}, "error": {"_0": "x"}})",
                   Kind::typeMismatch,
                   "Invalid number of keys found, expected one.",
                   {}},
        BadMockRow{"no case",
                   R"({"other": {}})",
                   Kind::typeMismatch,
                   "Invalid number of keys found, expected one.",
                   {}},
        BadMockRow{"no payload", R"({"error": {}})", Kind::keyNotFound, "", {"error"}},
        BadMockRow{
            "payload not text", R"({"error": {"_0": 7}})", Kind::typeMismatch, "", {"error", "_0"}},
        BadMockRow{"not a URL",
                   R"({"photo": {"_0": "face.jpg"}})",
                   Kind::dataCorrupted,
                   "Invalid URL string.",
                   {"photo", "_0"}}),
    kit::testing::RowName());

TEST(CameraMockErrorTest, CarriesItsMessage) {
  const auto error = CameraMockError::message("Expected photo URL, received video");
  EXPECT_STREQ(error.what(), "Expected photo URL, received video");
  EXPECT_EQ(error.text(), "Expected photo URL, received video");
  EXPECT_EQ(error.typeName(), "Core.CameraMockError");
}

}  // namespace
}  // namespace core
