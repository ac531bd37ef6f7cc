/*
 * Checks two messages: the answer that asks for an external link to be opened, and the start
 * message with its free-form named arguments. Link rows carry a text, the members expected from it
 * and the exact text written back, so one test body covers reading and writing. Rejected texts are
 * Failure rows passed to expectFailure with the message type under test. The start message is also
 * checked for keeping the types of arbitrary JSON values, including a nested null.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "public-api/bridge_start.h"
#include "public-api/capture_sdk_external_link_response.h"
#include "public-api/tests/json_test_support.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::decoded;
using checks::encoded;
using checks::expectFailure;
using checks::Failure;
using checks::Kind;

// One accepted link text with everything expected from it. Initialisation is positional, so each
// row has to follow the order of these members.
struct LinkCase {
  std::string name;
  std::string json;
  // Empty when the text leaves the key out or gives it as null; both inputs lead to the same
  // value.
  std::optional<bool> fullscreen;
  std::optional<LinkTarget> target;
  std::string url;
  // Exact output, which need not resemble json: keys come as fullscreen, target, url whatever the
  // input order, empty members are dropped, and slashes are escaped.
  std::string written;
};

// Lets GoogleTest print a row by name in failure messages instead of dumping its bytes. It has to
// stay in the namespace of LinkCase to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const LinkCase& c) {
  return out << c.name;
}

class ExternalLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(ExternalLinkTest, DecodesAndWritesBack) {
  const auto& c = GetParam();
  const auto link = decoded<CaptureSdkExternalLinkResponse>(c.json);
  EXPECT_EQ(link.fullscreen, c.fullscreen);
  EXPECT_EQ(link.target, c.target);
  EXPECT_EQ(link.url, c.url);
  EXPECT_EQ(encoded(link), c.written);
}

// In the Browser row the input order is url, target, fullscreen, yet the output starts with
// fullscreen and ends with url. The row with the key "extra" shows that unknown keys are ignored
// on reading and do not come back on writing.
INSTANTIATE_TEST_SUITE_P(
    ExternalLink, ExternalLinkTest,
    ::testing::Values(
        LinkCase{"OnlyUrl", R"({"url": "https://example.test/terms"})", std::nullopt, std::nullopt,
                 "https://example.test/terms", R"({"url":"https:\/\/example.test\/terms"})"},
        LinkCase{"Browser", R"({"url": "u", "target": "browser", "fullscreen": true})", true,
                 LinkTarget::browser, "u", R"({"fullscreen":true,"target":"browser","url":"u"})"},
        LinkCase{"Overlay", R"({"target": "overlay", "fullscreen": false, "url": "u"})", false,
                 LinkTarget::overlay, "u", R"({"fullscreen":false,"target":"overlay","url":"u"})"},
        LinkCase{"NullsAreAbsent", R"({"url": "u", "target": null, "fullscreen": null})",
                 std::nullopt, std::nullopt, "u", R"({"url":"u"})"},
        // Refusing an empty address is the opener's decision.
        LinkCase{"EmptyUrl", R"({"url": "", "extra": 1})", std::nullopt, std::nullopt, "",
                 R"({"url":""})"}),
    kit::testing::RowName());

class ExternalLinkFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(ExternalLinkFailureTest, FailsWithKindAndPath) {
  expectFailure<CaptureSdkExternalLinkResponse>(GetParam());
}

// Null is judged by whether the member is required: a null url fails here with valueNotFound,
// while a null target or fullscreen is accepted in the rows above. The number 1 is not taken for
// true, and target names must match in case.
INSTANTIATE_TEST_SUITE_P(
    ExternalLink, ExternalLinkFailureTest,
    ::testing::Values(
        Failure{"UnknownTarget", R"({"url": "u", "target": "inApp"})", Kind::dataCorrupted,
                "target"},
        Failure{"CapitalisedTarget", R"({"url": "u", "target": "Browser"})", Kind::dataCorrupted,
                "target"},
        Failure{"UpperCaseTarget", R"({"url": "u", "target": "OVERLAY"})", Kind::dataCorrupted,
                "target"},
        Failure{"TargetNotText", R"({"url": "u", "target": 1})", Kind::typeMismatch, "target"},
        Failure{"FullscreenAsText", R"({"url": "u", "fullscreen": "true"})", Kind::typeMismatch,
                "fullscreen"},
        Failure{"FullscreenAsNumber", R"({"url": "u", "fullscreen": 1})", Kind::typeMismatch,
                "fullscreen"},
        Failure{"WithoutUrl", R"({"target": "browser"})", Kind::keyNotFound, "<root>", "url"},
        Failure{"NullUrl", R"({"url": null})", Kind::valueNotFound, "url"},
        Failure{"UrlNotText", R"({"url": ["u"]})", Kind::typeMismatch, "url"}),
    kit::testing::RowName());

TEST(LinkTarget, RawValues) {
  EXPECT_EQ(platform::fromRawValue<LinkTarget>("browser"), LinkTarget::browser);
  EXPECT_EQ(platform::fromRawValue<LinkTarget>("overlay"), LinkTarget::overlay);
  EXPECT_EQ(platform::rawValue(LinkTarget::overlay), "overlay");
  // Matching is exact, with no trimming or case folding: even one trailing blank makes "overlay "
  // unknown.
  for (const auto& raw : {"Browser", "OVERLAY", "overlay ", ""}) {
    EXPECT_FALSE(platform::fromRawValue<LinkTarget>(raw).has_value()) << raw;
  }
  const auto cases = platform::allCases<LinkTarget>();
  EXPECT_EQ(std::vector(cases.begin(), cases.end()),
            (std::vector{LinkTarget::browser, LinkTarget::overlay}));
}

// Absent and null both read as nullopt, and nullopt is written without the key, so a null in the
// input does not survive a read and a write.
TEST(BridgeStart, WithoutNamedArgsIsAnEmptyObject) {
  EXPECT_EQ(encoded(BridgeStart{std::nullopt}), "{}");
  EXPECT_FALSE(decoded<BridgeStart>("{}").namedArgs.has_value());
  EXPECT_FALSE(decoded<BridgeStart>(R"({"namedArgs": null})").namedArgs.has_value());
}

TEST(BridgeStart, CarriesAnyJSONInput) {
  constexpr std::string_view json = R"({"namedArgs": {"input": {
      "documentTypes": ["passport", "id_card"], "attempt": 2, "ratio": 0.75,
      "flags": {"nfc": true, "hint": null}, "label": "front"}}})";
  const auto start = decoded<BridgeStart>(json);
  ASSERT_TRUE(start.namedArgs.has_value());
  const auto& input = start.namedArgs->input;
  // Stops the test before the at calls below, which throw on a missing key, when the number of
  // entries is off.
  ASSERT_EQ(input.size(), 5u);
  // Number types are kept apart: 2 is compared as a std::int64_t and 0.75 as a double.
  EXPECT_EQ(input.at("attempt").value(), JSONAny::Value(std::int64_t{2}));
  EXPECT_EQ(input.at("ratio").value(), JSONAny::Value(0.75));
  // A null inside the input stays in the map as a JSONNull entry, unlike a null namedArgs, which
  // counts as absent.
  EXPECT_EQ(input.at("flags").value(),
            JSONAny::Value(JSONAny::Map{{"nfc", true}, {"hint", JSONNull()}}));
  json_checks::expectRoundTrip<BridgeStart>(json);
}

// An empty input is still present, so its key is written back. Leaving the key out is an error, as
// the WithoutInput row shows.
TEST(NamedArgs, EmptyInputIsAnEmptyObject) {
  const auto args = decoded<NamedArgs>(R"({"input": {}})");
  EXPECT_TRUE(args.input.empty());
  EXPECT_EQ(encoded(args), R"({"input":{}})");
}

class NamedArgsFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(NamedArgsFailureTest, FailsWithKindAndPath) {
  expectFailure<BridgeStart>(GetParam());
}

// Only namedArgs itself may be missing or null. Once it is an object, input is required and must
// be an object too, and the path gains a step: "namedArgs" for the missing key, "namedArgs.input"
// for a bad value.
INSTANTIATE_TEST_SUITE_P(
    BridgeStart, NamedArgsFailureTest,
    ::testing::Values(Failure{"WithoutInput", R"({"namedArgs": {}})", Kind::keyNotFound,
                              "namedArgs", "input"},
                      Failure{"NullInput", R"({"namedArgs": {"input": null}})", Kind::valueNotFound,
                              "namedArgs.input"},
                      Failure{"InputNotAnObject", R"({"namedArgs": {"input": [1, 2]}})",
                              Kind::typeMismatch, "namedArgs.input"},
                      Failure{"NamedArgsNotAnObject", R"({"namedArgs": "input"})",
                              Kind::typeMismatch, "namedArgs"}),
    kit::testing::RowName());

}  // namespace
}  // namespace portica
