// Paths, versions, headers and the building of platform requests.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Core/network/api_version.h"
#include "Core/network/default_request.h"
#include "Core/network/network_error.h"
#include "Core/network/pralix_path.h"
#include "Core/network/pralix_request.h"
#include "Core/network/request_method.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// Checks how the description of a request becomes a platform URL request, without sending
// anything. The first tests cover the parts by themselves: path text, version and method raw
// values, header keys and the defaults of PralixRequest. The later ones hand a DefaultRequest to
// build(), or to failureOf() when an error is expected, and look at the resulting URL, headers and
// body. The tests share no state and can run in any order.
struct PathCase {
  const char* name;
  PralixPath path;
  const char* text;
};

// Holds no state; each row of the table below becomes a test of its own, labelled with the row's
// name.
class PralixPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PralixPathTest, GivesItsPathText) {
  EXPECT_EQ(GetParam().path.path(), GetParam().text);
}

// Path texts have neither a leading slash nor a version; those are added when the full request is
// put together. Identifiers are encoded one segment at a time, so "a?b#c" becomes a%3Fb%23c and
// can't start a query or a fragment. Dots are encoded only when they are the whole identifier:
// ".." becomes %2E%2E, while "..a" has no special meaning and stays. A negative version number is
// written as it is.
INSTANTIATE_TEST_SUITE_P(
    AllCases, PralixPathTest,
    ::testing::Values(
        PathCase{"workflowConfiguration", PralixPath::sdkWorkflowConfiguration("w1", 3),
                 "sdk/configuration/ios/w1/3"},
        PathCase{"workflowConfigurationNegativeVersion",
                 PralixPath::sdkWorkflowConfiguration("w1", -1), "sdk/configuration/ios/w1/-1"},
        PathCase{"workflowTask", PralixPath::workflowTask("r"), "workflow_runs/r"},
        PathCase{"workflowComplete", PralixPath::workflowComplete("r", "t"),
                 "workflow_runs/r/tasks/t/complete"},
        PathCase{"applicantLocation", PralixPath::applicantLocation("a"), "applicants/a/location"},
        PathCase{"applicantConsents", PralixPath::applicantConsents("a"), "applicants/a/consents"},
        PathCase{"configurationService", PralixPath::configurationService(), "sdk/configurations"},
        PathCase{"documentComplete", PralixPath::documentComplete(),
                 "documents_capture_task/complete"},
        PathCase{"analyticsSQS", PralixPath::analyticsSQS(), "sdk/analytics"},
        PathCase{"sdkErrors", PralixPath::sdkErrors(), "sdk/errors"},
        PathCase{"selfieUpload", PralixPath::selfieUpload(), "live_photos"},
        PathCase{"motionUpload", PralixPath::motionUpload(), "biometrics/media"},
        PathCase{"motionAuthUpload", PralixPath::motionAuthUpload(), "biometrics/authenticate"},
        PathCase{"imageQualityCheck", PralixPath::imageQualityCheck(), "image_quality_check"},
        PathCase{"nfcUpload", PralixPath::nfcUpload(), "documents"},
        PathCase{"documentUpload", PralixPath::documentUpload(), "documents"},
        PathCase{"motionCaptureChallenge", PralixPath::motionCaptureChallenge(),
                 "motion_captures/challenge"},
        PathCase{"sdkDocuments", PralixPath::sdkDocuments(), "sdk/documents"},
        PathCase{"nfcProperties", PralixPath::nfcProperties(), "nfc_properties"},
        PathCase{"customerSupportedDocuments", PralixPath::customerSupportedDocuments(),
                 "supported_documents"},
        // Identifiers partly come from the server: none may change the
        // structure of the path.
        PathCase{"ordinaryIdentifiersUnchanged",
                 PralixPath::workflowComplete("3fa85f64-5717-4562-b3fc-2c963f66afa6", "t_1.x~"),
                 "workflow_runs/3fa85f64-5717-4562-b3fc-2c963f66afa6/tasks/t_1.x~/complete"},
        PathCase{"slashEncoded", PralixPath::workflowTask("a/b"), "workflow_runs/a%2Fb"},
        PathCase{"queryAndFragmentEncoded", PralixPath::applicantConsents("a?b#c"),
                 "applicants/a%3Fb%23c/consents"},
        PathCase{"dotSegmentsEncoded", PralixPath::workflowComplete("..", "."),
                 "workflow_runs/%2E%2E/tasks/%2E/complete"},
        PathCase{"dotsInsideAnIdentifierKept", PralixPath::workflowTask("..a"),
                 "workflow_runs/..a"}),
    kit::testing::RowName());

TEST(ApiVersionTest, RawValuesAreExactAndRoundTrip) {
  // The underscore in an enumerator stands for the dot in the text: v3_6 is "v3.6". The text ends
  // up in request paths, so changing it changes the endpoint.
  const std::vector<std::pair<ApiVersion, const char*>> table{
      {ApiVersion::v3, "v3"},     {ApiVersion::v3_2, "v3.2"}, {ApiVersion::v3_3, "v3.3"},
      {ApiVersion::v3_4, "v3.4"}, {ApiVersion::v3_5, "v3.5"}, {ApiVersion::v3_6, "v3.6"},
      {ApiVersion::v4, "v4"},     {ApiVersion::v5, "v5"}};
  for (const auto& [version, raw] : table) {
    EXPECT_EQ(platform::rawValue(version), raw);
    EXPECT_EQ(platform::fromRawValue<ApiVersion>(raw), version);
  }
  // Near misses: wrong case, underscore for dot, trailing space, an unknown version and no text.
  // Matching is exact, with no trimming or case folding, and a miss gives nullopt rather than a
  // default version.
  for (const char* other : {"V3.6", "v3_6", "v3.6 ", "v6", ""}) {
    EXPECT_EQ(platform::fromRawValue<ApiVersion>(other), std::nullopt) << other;
  }
}

TEST(RequestMethodTest, RawValuesAreExactAndRoundTrip) {
  // delete_ has its underscore because delete is a C++ keyword; the raw value is plain DELETE.
  const std::vector<std::pair<RequestMethod, const char*>> table{
      {RequestMethod::get, "GET"},
      {RequestMethod::post, "POST"},
      {RequestMethod::put, "PUT"},
      {RequestMethod::patch, "PATCH"},
      {RequestMethod::delete_, "DELETE"}};
  for (const auto& [method, raw] : table) {
    EXPECT_EQ(platform::rawValue(method), raw);
    EXPECT_EQ(platform::fromRawValue<RequestMethod>(raw), method);
  }
  // HTTP methods are case-sensitive, so the lower-case text must not be accepted.
  EXPECT_EQ(platform::fromRawValue<RequestMethod>("get"), std::nullopt);
}

TEST(RequestHeaderTest, NamedCasesAndCustomNamesAreDistinctKeys) {
  EXPECT_EQ(RequestHeader::contentType().fieldName(), "Content-Type");
  EXPECT_EQ(RequestHeader::accept().fieldName(), "Accept");
  // The task id header is the same key as a custom header with its name, so setting either one
  // addresses the same entry.
  EXPECT_EQ(RequestHeader::workflowTaskId(), RequestHeader::custom("X-PRALIX-WORKFLOW-TASK-ID"));
  // Content-Type behaves differently: the named case and a custom header with the same text are
  // two keys.
  EXPECT_NE(RequestHeader::contentType(), RequestHeader::custom("Content-Type"));
  // Both entries therefore fit in one set, although they name the same field. What that does to
  // the finished request is shown by the test on replacing and adding headers.
  RequestHeaders headers{{RequestHeader::contentType(), "a"},
                         {RequestHeader::custom("Content-Type"), "b"}};
  EXPECT_EQ(headers.size(), 2u);
}

// Overrides the path and nothing else, so every other answer is the base class default.
struct MinimalRequest : PralixRequest {
  PralixPath pralixPath() const override { return PralixPath::sdkErrors(); }
};

TEST(PralixRequestTest, OnlyThePathGivenMeansAGetToTheDefaultVersionWithStandardRetries) {
  const MinimalRequest request;
  EXPECT_EQ(request.pralixApiVersion(), ApiVersion::v3_6);
  EXPECT_EQ(request.method(), RequestMethod::get);
  EXPECT_EQ(request.queryItems(), std::nullopt);
  EXPECT_FALSE(request.body().has_value());
  // Headers default to an empty set, whereas query items default to no value at all.
  EXPECT_EQ(request.additionalHeaders(), RequestHeaders{});
  // Status codes from 500 to 600 are retried after pauses of 0.5, 2 and 7 seconds, which allows
  // three retries at most.
  EXPECT_EQ(request.retryStrategy(),
            RequestRetryStrategy::retryWithErrorCodes({{500, 600}}, {0.5, 2.0, 7.0}));
  const DefaultRequest resolved{.path = "/x"};
  EXPECT_EQ(resolved.host, RequestHost::pralixEU());
  // A DefaultRequest filled in by hand does not retry. The standard strategy is the default of
  // PralixRequest, so it has to be passed on when one is made from the other.
  EXPECT_EQ(resolved.retryStrategy, RequestRetryStrategy::noRetry());
}

// Uses an encoder with default settings, so the bodies below show none of the API encoder's key
// renaming.
platform::URLRequest build(const DefaultRequest& request) {
  return request.urlRequest(platform::JSONEncoder());
}

// Gives the kind of the NetworkError that building throws. Exceptions of other types are not
// caught and fail the test through GoogleTest.
NetworkError::Kind failureOf(const DefaultRequest& request) {
  try {
    build(request);
  } catch (const NetworkError& error) {
    return error.kind();
  }
  ADD_FAILURE() << "no NetworkError";
  // Reached only when nothing was thrown. The function has to return something, and no test here
  // expects this kind, so the caller's comparison fails as well.
  return NetworkError::Kind::invalidSDKToken;
}

TEST(URLRequestBuildingTest, AppendsThePathToTheHostAsPlainText) {
  const auto request =
      build({.path = "/v3.6/sdk/errors", .host = RequestHost::custom("https://api.example.test/")});
  // Host and path are joined as they stand: a host ending in a slash and a path starting with one
  // give two slashes. Hosts should therefore come without the last slash.
  EXPECT_EQ(request.url.absoluteString(), "https://api.example.test//v3.6/sdk/errors");
  EXPECT_EQ(request.httpMethod, "GET");
  EXPECT_FALSE(request.httpBody.has_value());
}

TEST(URLRequestBuildingTest, AddsQueryItemsEncoded) {
  const auto request = build(
      {.path = "/v4/x",
       .host = RequestHost::custom("https://h.test"),
       .queryItems = std::vector<platform::URLQueryItem>{{"q", "a b&c"}, {"flag", std::nullopt}}});
  // The space becomes %20 and the ampersand %26, so the value can't be taken for a second item. An
  // item without a value is written as its bare name, with no equals sign.
  EXPECT_EQ(request.url.absoluteString(), "https://h.test/v4/x?q=a%20b%26c&flag");
}

TEST(URLRequestBuildingTest, AlwaysCarriesJSONAcceptAndContentType) {
  const auto request = build({.path = "/p", .host = RequestHost::custom("https://h.test")});
  EXPECT_EQ(request.value("Accept"), "application/json");
  EXPECT_EQ(request.value("Content-Type"), "application/json");
}

TEST(URLRequestBuildingTest, ANamedHeaderReplacesTheBaseValueACustomOneAddsBesideIt) {
  const auto replaced = build({.path = "/p",
                               .host = RequestHost::custom("https://h.test"),
                               .headers = RequestHeaders{{RequestHeader::contentType(), "a/b"}}});
  // The named key is the one the base value is stored under, so it is overwritten.
  EXPECT_EQ(replaced.value("Content-Type"), "a/b");
  const auto added =
      build({.path = "/p",
             .host = RequestHost::custom("https://h.test"),
             .headers = RequestHeaders{{RequestHeader::custom("Content-Type"), "a/b"}}});
  // The custom key is a different one, so both values are set on the same field and joined with a
  // comma. Use the named header to replace the type.
  EXPECT_EQ(added.value("Content-Type"), "application/json,a/b");
}

TEST(URLRequestBuildingTest, RawBodiesAreSentUnchangedValuesAreEncoded) {
  const auto raw = build({.path = "/p",
                          .host = RequestHost::custom("https://h.test"),
                          .method = RequestMethod::put,
                          .body = RequestBody::data(platform::Data::fromString("\x01raw"))});
  EXPECT_EQ(raw.httpMethod, "PUT");
  // The leading control byte shows that raw data is passed on as bytes and not run through the
  // encoder.
  EXPECT_EQ(raw.httpBody, platform::Data::fromString("\x01raw"));
  const auto encoded =
      build({.path = "/p",
             .host = RequestHost::custom("https://h.test"),
             .body = RequestBody::encodable(std::map<std::string, int>{{"b", 1}, {"a", 2}})});
  // std::map already holds its keys in order, so a before b says nothing about sorting in the
  // encoder.
  EXPECT_EQ(encoded.httpBody->toString(), R"({"a":2,"b":1})");
}

TEST(URLRequestBuildingTest, Failures) {
  // JSON has no way to write NaN, so encoding fails, and the failure must surface as a
  // NetworkError.
  EXPECT_EQ(failureOf({.path = "/p",
                       .host = RequestHost::custom("https://h.test"),
                       .body = RequestBody::encodable(std::numeric_limits<double>::quiet_NaN())}),
            NetworkError::Kind::bodyEncodingError);
  EXPECT_EQ(failureOf({.path = "/p", .host = RequestHost::custom("not a url")}),
            NetworkError::Kind::urlCreatingError);
  EXPECT_EQ(failureOf({.path = "/p", .host = RequestHost::custom("")}),
            NetworkError::Kind::urlCreatingError);
}

TEST(URLRequestBuildingTest, ABaseURLWithoutHostOrWithAQueryIsRefused) {
  // Appending the path must never turn its first segment into the host.
  for (const char* base : {"https://", "https:///", "https:///api.example.test", "https:/h.test",
                           "http://", "http:///127.0.0.1", "https:/", "http:",
                           // The path would land in the query or the fragment.
                           "https://h.test/?q=1", "https://h.test#top"}) {
    EXPECT_EQ(failureOf({.path = "/v3.6/sdk/errors", .host = RequestHost::custom(base)}),
              NetworkError::Kind::urlCreatingError)
        << base;
  }
}

// One host and whether building a request to it should succeed.
struct SchemeCase {
  const char* host;
  bool allowed;
};

TEST(URLRequestBuildingTest, PlainHTTPOnlyToThisMachine) {
  // 127.example.test begins like a loopback address but is an ordinary name, so comparing the
  // first characters is not enough. The ftp row shows that a loopback host doesn't excuse another
  // scheme, and [::1] that IPv6 loopback counts as this machine.
  for (const auto& [host, allowed] : std::vector<SchemeCase>{
           {"https://api.example.test", true},
           {"http://127.0.0.1:8080", true},
           {"http://localhost:1", true},
           {"http://[::1]:1", true},
           {"http://api.example.test", false},
           {"http://127.example.test", false},
           {"ftp://127.0.0.1", false},
       }) {
    const DefaultRequest request{.path = "/p", .host = RequestHost::custom(host)};
    if (allowed) {
      EXPECT_NO_THROW(build(request)) << host;
    } else {
      EXPECT_EQ(failureOf(request), NetworkError::Kind::urlCreatingError) << host;
    }
  }
}

TEST(URLRequestBuildingTest, RegionalHostsAreHTTPSWithoutTrailingSlash) {
  for (const auto& host :
       {RequestHost::pralixEU(), RequestHost::pralixUS(), RequestHost::pralixCA()}) {
    const std::string base = host.baseURL();
    EXPECT_TRUE(base.starts_with("https://")) << base;
    // Paths start with a slash and are appended unchanged, so a trailing one here would put a
    // double slash into every URL.
    EXPECT_NE(base.back(), '/');
  }
}

}  // namespace
}  // namespace core
