// The authenticated client and the service requests, against the sandbox
// service over loopback: default headers byte for byte, body encodings, the
// workflow-task header, uploads and their signatures.

#include "Core/network/pralix_network_client.h"

#include <gtest/gtest.h>

#include "Core/network/analytics_sqs_request.h"
#include "Core/network/applicant_consent_response.h"
#include "Core/network/applicant_consents_request.h"
#include "Core/network/applicant_location_request.h"
#include "Core/network/data_signer.h"
#include "Core/network/default_api_headers.h"
#include "Core/network/document_capture_complete_request.h"
#include "Core/network/network_error.h"
#include "Core/network/pralix_multipart_request.h"
#include "Core/network/sdk_config_request.h"
#include "Core/network/sdk_config_response.h"
#include "Core/network/tests/network_test_support.h"
#include "Core/network/upload_parameter_builder.h"
#include "Core/network/workflow_task_id_store.h"
#include "analytics-events/analytics_json_encoder.h"
#include "tests/support/row_name.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

using testing::as;
using testing::DocumentUpload;
using testing::failureOf;
using testing::FixedApplicationInfo;
using testing::FixedIntegrationMetadata;

// Each test sends real requests over loopback and then judges them by what the sandbox service
// recorded, not by what the client reports. The fixture owns the service, the token, the task id
// store and a sleeper, and client() puts a fresh client together from them for nearly every send,
// so a test steers the next request by changing those members first. The service answers from a
// script, or from state such as workflow runs, consents and a signing key. Later fixtures build on
// this one to run a table of paths and to sign uploads.
const SDKIntegrationMetadata kNative{"core", "native", "100.16.0"};

// GoogleTest makes a new fixture for each test, so the recorded requests, waits and task id start
// empty. only() relies on this when it demands exactly one request.
class PralixNetworkClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    service.start();
    // The token is built from the service's base URL, so the service has to be started first.
    token = testing::makeToken(service.baseURL(), "app-1");
  }

  // Reads the token at the time of the call, so a test that replaces it must do so before calling
  // this. The encoder argument reaches the network client alone: the default headers are built
  // with apiEncoder() whichever encoder the bodies use. The task id store is passed as a shared
  // pointer, so the client sees the same store the test writes to.
  PralixNetworkClient client(SDKIntegrationMetadata integration = kNative,
                             platform::JSONEncoder encoder = testing::apiEncoder()) const {
    return PralixNetworkClient(testing::makeNetworkClient(sleeper.sleeper(), std::move(encoder)),
                               token,
                               std::make_shared<DefaultAPIHeaders>(
                                   token, std::make_shared<FixedIntegrationMetadata>(integration),
                                   std::make_shared<FixedApplicationInfo>(), testing::apiEncoder()),
                               taskIds);
  }

  // Retries are recorded as requests of their own, so this also fails when a send was repeated. It
  // uses EXPECT because ASSERT can't be used in a function that returns a value; the empty record
  // then keeps front() from being called on an empty vector, and the caller's checks fail instead.
  sandbox::RecordedRequest only(const std::string& path) const {
    const auto received = service.requests(path);
    EXPECT_EQ(received.size(), 1u) << path;
    return received.empty() ? sandbox::RecordedRequest{} : received.front();
  }

  sandbox::SandboxService service;
  SDKToken token;
  // Mutable because client() is const and still takes a sleeper from it. waits() afterwards lists
  // the pauses asked for between tries.
  mutable testing::RecordingSleeper sleeper;
  std::shared_ptr<WorkflowTaskIdStore> taskIds = std::make_shared<WorkflowTaskIdStore>();
};

// A request with just a path, a version and optional headers of its own. Method, body and retry
// strategy stay at the PralixRequest defaults, so it goes out as a GET without a body.
struct Probe : PralixRequest {
  // In the initializers, the name inside the parentheses is the parameter, so the move empties the
  // argument and not the member.
  explicit Probe(PralixPath path, ApiVersion version = ApiVersion::v3_6)
      : path(std::move(path)), version(version) {}
  PralixPath pralixPath() const override { return path; }
  ApiVersion pralixApiVersion() const override { return version; }
  std::optional<RequestHeaders> additionalHeaders() const override { return headers; }
  PralixPath path;
  ApiVersion version;
  // Public so that a test can fill it before sending. Left alone, it is an empty set, the same as
  // the base class default.
  std::optional<RequestHeaders> headers = RequestHeaders{};
};

TEST_F(PralixNetworkClientTest, SendsTheDefaultHeadersExactly) {
  service.script("GET", "/v3.6/sdk/errors", {{200}});
  client().send<VoidResponse>(Probe(PralixPath::sdkErrors()));
  const auto received = only("/v3.6/sdk/errors");
  // Names are in lower case here and in mixed case in other tests. HTTP field names ignore case,
  // so either spelling has to find the header.
  const std::vector<std::pair<std::string, std::string>> expected{
      {"authorization", "Bearer " + token.rawToken},
      {"application-id", "com.example.host"},
      {"user-agent", "native/ios/100.16.0"},
      {"x-pralix-sdk-platform", "ios"},
      {"x-pralix-sdk-version", "100.16.0"},
      {"x-pralix-sdk-metadata",
       R"({"integration":"native","integration_version":"100.16.0","variant":"core"})"},
      {"accept", "application/json"},
      {"content-type", "application/json"},
  };
  for (const auto& [name, value] : expected) EXPECT_EQ(received.header(name), value) << name;
  // Absent for two reasons: no task id is set, and this path would not carry one anyway.
  EXPECT_FALSE(received.hasHeader("X-PRALIX-WORKFLOW-TASK-ID"));
}

TEST_F(PralixNetworkClientTest, AWrapperNamesItselfInTheUserAgent) {
  service.script("GET", "/v3.6/sdk/errors", {{200}});
  client({"core", "Flutter", "2.1.0"}).send<VoidResponse>(Probe(PralixPath::sdkErrors()));
  client({"core", "Flutter", std::nullopt}).send<VoidResponse>(Probe(PralixPath::sdkErrors()));
  const auto received = service.requests("/v3.6/sdk/errors");
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].header("User-Agent"), "Flutter/ios/2.1.0");
  // Without an integration version the user agent falls back to the SDK version, so the last part
  // is not left empty.
  EXPECT_EQ(received[1].header("User-Agent"), "Flutter/ios/100.16.0");
  // The metadata has no such fallback: a missing version drops the integration_version key
  // altogether, with neither null nor 100.16.0 in its place.
  EXPECT_EQ(received[1].header("x-pralix-sdk-metadata"),
            R"({"integration":"Flutter","variant":"core"})");
}

TEST_F(PralixNetworkClientTest, ARequestsOwnHeadersWin) {
  service.script("GET", "/v4/sdk/errors", {{200}});
  Probe probe(PralixPath::sdkErrors(), ApiVersion::v4);
  // Both entries must replace the default value rather than join it. The service should see
  // "Other" alone, with nothing left of the bearer token, and "text/plain" without
  // "application/json".
  probe.headers = RequestHeaders{{RequestHeader::custom("Authorization"), "Other"},
                                 {RequestHeader::accept(), "text/plain"}};
  client().send<VoidResponse>(probe);
  const auto received = only("/v4/sdk/errors");
  EXPECT_EQ(received.header("Authorization"), "Other");
  EXPECT_EQ(received.header("Accept"), "text/plain");
}

// One row of the table: name labels the test, and carries says whether the header is expected once
// a task id is set.
struct TaskHeaderCase {
  const char* name;
  PralixPath path;
  bool carries;
};

class WorkflowTaskHeaderTest : public PralixNetworkClientTest,
                               public ::testing::WithParamInterface<TaskHeaderCase> {};

TEST_P(WorkflowTaskHeaderTest, OnlyTheDocumentCompletionAndUploadPathsCarryIt) {
  // The prefix "/" covers every path in the table, so each GET gets a 200 even where the real
  // endpoint expects another method.
  service.scriptPrefix("GET", "/", {{200}});
  const Probe probe(GetParam().path);
  // Sent with an empty store first, to show that a path which may carry the header leaves it out,
  // rather than sending it empty, while there is no task.
  client().send<VoidResponse>(probe);  // no task yet
  taskIds->set("task-9");
  client().send<VoidResponse>(probe);
  const auto received = service.requests();
  // ASSERT, because the lines below index both entries.
  ASSERT_EQ(received.size(), 2u);
  EXPECT_FALSE(received[0].hasHeader("X-PRALIX-WORKFLOW-TASK-ID"));
  if (GetParam().carries) {
    EXPECT_EQ(received[1].header("X-PRALIX-WORKFLOW-TASK-ID"), "task-9");
  } else {
    EXPECT_FALSE(received[1].hasHeader("X-PRALIX-WORKFLOW-TASK-ID"));
  }
}

// Not every upload carries the header: motionUpload goes to biometrics/media and must stay without
// it. workflowComplete has the task in its path and doesn't repeat it in a header. nfcUpload and
// documentUpload give the same path text, so these two rows must always agree.
INSTANTIATE_TEST_SUITE_P(
    Paths, WorkflowTaskHeaderTest,
    ::testing::Values(TaskHeaderCase{"documentComplete", PralixPath::documentComplete(), true},
                      TaskHeaderCase{"selfieUpload", PralixPath::selfieUpload(), true},
                      TaskHeaderCase{"motionAuthUpload", PralixPath::motionAuthUpload(), true},
                      TaskHeaderCase{"nfcUpload", PralixPath::nfcUpload(), true},
                      TaskHeaderCase{"documentUpload", PralixPath::documentUpload(), true},
                      TaskHeaderCase{"motionUpload", PralixPath::motionUpload(), false},
                      TaskHeaderCase{"workflowComplete", PralixPath::workflowComplete("r", "t"),
                                     false},
                      TaskHeaderCase{"workflowTask", PralixPath::workflowTask("r"), false},
                      TaskHeaderCase{"sdkErrors", PralixPath::sdkErrors(), false}),
    kit::testing::RowName());

TEST_F(PralixNetworkClientTest, IdentifiersReachTheServiceAsSingleSegments) {
  // The run is stored under the plain identifier "a/b" while the request path holds "a%2Fb". The
  // service's own answer therefore depends on decoding that one segment; a bare slash would have
  // made two segments of it.
  sandbox::SandboxWorkflowRun run{"a/b", "w", 1, {{"finished", std::nullopt, {}}}};
  service.addWorkflowRun(run);
  client().send<VoidResponse>(Probe(PralixPath::workflowTask("a/b")));
  EXPECT_EQ(only("/v3.6/workflow_runs/a%2Fb").method, "GET");
  // No run is called "..", so this answer has to be scripted. It comes after the first send, which
  // must be answered from the stored run.
  service.scriptPrefix("GET", "/v3.6/workflow_runs/", {{200}});
  client().send<VoidResponse>(Probe(PralixPath::workflowTask("..")));
  // Unencoded, ".." is a dot segment, and resolving it would turn /v3.6/workflow_runs/.. into
  // /v3.6/. back() picks the newest request, as the first one is still recorded.
  EXPECT_EQ(service.requests().back().path, "/v3.6/workflow_runs/%2E%2E");
}

TEST_F(PralixNetworkClientTest, ATokenForAPlainHTTPHostElsewhereSendsNothing) {
  // Set before client() is called, since the client takes its host from the token. Plain HTTP is
  // accepted for loopback hosts only, so this one fails while the URL is being built.
  token = testing::makeToken("http://api.example.test");
  const auto error =
      failureOf([&] { client().send<VoidResponse>(Probe(PralixPath::sdkErrors())); });
  ASSERT_NE(as<NetworkError>(error), nullptr);
  EXPECT_EQ(as<NetworkError>(error)->kind(), NetworkError::Kind::urlCreatingError);
  // No wait means no second try: a URL that can't be built is not treated as a failure worth
  // retrying.
  EXPECT_TRUE(sleeper.waits().empty());
}

TEST_F(PralixNetworkClientTest, CompletesTheDocumentCapture) {
  taskIds->set("t-doc");
  // Order and repeats reach the body as given: back, front, back becomes three entries.
  client().send<VoidResponse>(DocumentCaptureCompleteRequest({"back", "front", "back"}));
  client().send<VoidResponse>(DocumentCaptureCompleteRequest({}));
  const auto received = service.requests("/v3.6/documents_capture_task/complete");
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].method, "POST");
  EXPECT_EQ(received[0].body, R"({"medias":[{"uuid":"back"},{"uuid":"front"},{"uuid":"back"}]})");
  // The request's own Accept replaces the default application/json.
  EXPECT_EQ(received[0].header("Accept"), "*/*");
  EXPECT_EQ(received[0].header("X-PRALIX-WORKFLOW-TASK-ID"), "t-doc");
  // An empty list is still written out as an empty array; the key is not dropped.
  EXPECT_EQ(received[1].body, R"({"medias":[]})");
}

TEST_F(PralixNetworkClientTest, FetchesTheConfigurationWithTheSameBodyOnEveryDevice) {
  service.setSDKConfiguration(
      R"({"sdk_features":{"disable_essential_analytics":true,"enable_require_applicant_consents":"x"},)"
      R"("module_overrides":{"face_photo":{"should_use_web":{"enabled":true}}},)"
      R"("experimental_features":{"flag":true}})");
  // Fetched as plain JSON because it is read in two ways below: as a typed response, and for the
  // experimental flags, which stay free-form.
  const JSON configuration = client().send<JSON>(SDKConfigRequest());
  const auto received = only("/v3.6/sdk/configurations");
  EXPECT_EQ(received.method, "POST");
  // The request takes no device, and its model and os_version are fixed texts. Uploads differ:
  // their sdk_metadata describes the device they are given.
  EXPECT_EQ(received.body,
            R"({"sdk_metadata":{"system":{"model":"iPhone","os":"iOS","os_version":"Test"}},)"
            R"("sdk_source":"pralix-ios-sdk","sdk_version":"100.16.0"})");
  // The mistyped flag costs the features; the overrides stand.
  const SDKConfigResponse typed = sdkConfigResponse(configuration);
  // The features are decoded as a whole. The well-typed disable_essential_analytics is lost with
  // the bad flag, so all of them read as defaults.
  EXPECT_EQ(typed.sdkFeatures, SDKConfigResponse::SdkFeatures::defaultValue());
  ASSERT_EQ(typed.moduleOverrides.count("face_photo"), 1u);
  EXPECT_EQ(typed.moduleOverrides.at("face_photo").shouldUseWeb->enabled, true);
  EXPECT_EQ(sdkConfigurationExperimentalFeatureFlagsJSON(configuration),
            JSON::object({{"flag", true}}));
}

// A body with record keys and a free-form value inside.
struct CompletionBody {
  std::string workflowRunId;
  JSON data;
  // Names are given in camel case and changed during encoding: workflowRunId is sent as
  // workflow_run_id. Only record fields are changed this way; keys inside data are content and
  // stay as they are.
  static constexpr auto codingFields() {
    return std::tuple{platform::field("workflowRunId", &CompletionBody::workflowRunId),
                      platform::field("data", &CompletionBody::data)};
  }
};

// The identifiers in the path must match the run and task a test registers, here r1 and t1.
struct Completion : PralixRequest {
  PralixPath pralixPath() const override { return PralixPath::workflowComplete("r1", "t1"); }
  RequestMethod method() const override { return RequestMethod::post; }
  std::optional<RequestBody> body() const override {
    // documentType is listed before b_key on purpose: the expected body has them the other way
    // round, which shows that free-form keys are sorted though not renamed.
    return RequestBody::encodable(CompletionBody{
        "r1", JSON::object({{"documentType", "passport"}, {"b_key", JSON::array({1, 2.5})}})});
  }
};

TEST_F(PralixNetworkClientTest, BodiesAreSnakeCaseSortedAndCompactFreeFormKeysUntouched) {
  // t1 is the running task of r1, so the service can answer the completion itself, without a
  // script.
  service.addWorkflowRun({"r1", "w", 1, {{"running", sandbox::SandboxTask{"t1", "d"}, {}}}});
  client().send<VoidResponse>(Completion());
  EXPECT_EQ(only("/v3.6/workflow_runs/r1/tasks/t1/complete").body,
            R"({"data":{"b_key":[1,2.5],"documentType":"passport"},"workflow_run_id":"r1"})");
}

TEST_F(PralixNetworkClientTest, APostIsRetriedAndTheServiceAcceptsTheRepeat) {
  service.addWorkflowRun(
      {"r1",
       "w",
       1,
       {{"running", sandbox::SandboxTask{"t1", "d"}, {}}, {"finished", std::nullopt, {}}}});
  // 502 falls in the 500 to 600 range that requests retry by default. The first try gets the
  // scripted error, and the second goes to the service's own logic, which has to accept it.
  service.script("POST", "/v3.6/workflow_runs/r1/tasks/t1/complete",
                 {{502, "gateway"}, sandbox::ScriptedResponse::builtInAnswer()});
  client().send<VoidResponse>(Completion());
  const auto received = service.requests("/v3.6/workflow_runs/r1/tasks/t1/complete");
  ASSERT_EQ(received.size(), 2u);
  // The body must survive the first try unchanged, or the repeat would complete the task with
  // different data.
  EXPECT_EQ(received[0].body, received[1].body);
  // One retry, so only the first of the default pauses is used: 0.5 seconds. A second failure
  // would have added a wait of 2 seconds.
  EXPECT_EQ(sleeper.waits(), std::vector<std::chrono::nanoseconds>{std::chrono::milliseconds(500)});
  client().send<VoidResponse>(Probe(PralixPath::workflowTask("r1")));
  // Completions are recorded under a longer path, so they don't count towards the single request
  // expected here.
  EXPECT_EQ(only("/v3.6/workflow_runs/r1").path, "/v3.6/workflow_runs/r1");
}

TEST_F(PralixNetworkClientTest, AnalyticsGoThroughTheirOwnEncoder) {
  // The encoder belongs to the client, not to the request, so analytics need a client of their
  // own.
  const auto analytics = client(kNative, eventline::analyticsJSONEncoder());
  analytics.send<VoidResponse>(AnalyticsSQSRequest(JSON::object(
      {{"eventName", "Screen"}, {"event_time", 1}, {"nested", JSON::object({{"aB", true}})}})));
  const auto received = only("/v4/sdk/analytics");
  EXPECT_EQ(received.method, "POST");
  // Both spellings, eventName and event_time, pass through as they are, at the nested level too.
  EXPECT_EQ(received.body, R"({"eventName":"Screen","event_time":1,"nested":{"aB":true}})");
}

TEST_F(PralixNetworkClientTest, ReadsTheApplicantsConsents) {
  service.setApplicantConsents(
      R"([{"name":"privacy","granted":true,"required":true},{"name":"x","granted":false,"required":false}])");
  const auto consents =
      client().send<std::vector<ApplicantConsentResponse>>(ApplicantConsentsRequest("app-1"));
  EXPECT_EQ(consents,
            (std::vector<ApplicantConsentResponse>{{"privacy", true, true}, {"x", false, false}}));
  // Checked before the sends below, which use the same path and would raise the count above one.
  EXPECT_EQ(only("/v3.5/applicants/app-1/consents").method, "GET");

  // An empty array is a valid answer meaning no consents, not a decoding error.
  service.setApplicantConsents("[]");
  EXPECT_TRUE(client()
                  .send<std::vector<ApplicantConsentResponse>>(ApplicantConsentsRequest("app-1"))
                  .empty());

  // The required field is missing. The entry is neither skipped nor filled with a default: the
  // whole answer fails to decode.
  service.setApplicantConsents(R"([{"name":"privacy","granted":true}])");
  const auto error = failureOf([&] {
    client().send<std::vector<ApplicantConsentResponse>>(ApplicantConsentsRequest("app-1"));
  });
  ASSERT_NE(as<NetworkError>(error), nullptr);
  EXPECT_EQ(as<NetworkError>(error)->kind(), NetworkError::Kind::responseDecodingError);
}

TEST_F(PralixNetworkClientTest, RecordsTheLocationWithABodilessPatch) {
  client().send<VoidResponse>(ApplicantLocationRequest("app-1"));
  const auto received = only("/v3.5/applicants/app-1/location");
  EXPECT_EQ(received.method, "PATCH");
  EXPECT_TRUE(received.body.empty());
}

// Adds what a signed upload needs. The service and the signer must hold the same key for a
// signature to verify, so the tests hand it to both.
class UploadTest : public PralixNetworkClientTest {
 protected:
  // Static because the signer and the parameter builder are given the function itself and not its
  // result. The slash in the model is there to exercise JSON escaping.
  static SDKConfigRequestDTO device() {
    return SDKConfigRequestDTO("100.16.0", {SystemInfo{"Box 1/2", "Linux", "6.1"}});
  }

  // A signed upload the way a capture module builds one.
  DocumentUpload signedUpload(const platform::Data& key, const std::string& photo) const {
    // The lookup answers for keyVariable and returns nothing for other names. It holds its own
    // copy of the encoded text, so it doesn't depend on how long the key argument lives.
    auto keySetting = std::make_shared<UploadSigningKey>(
        [base64 =
             key.base64EncodedString()](const std::string& name) -> std::optional<std::string> {
          if (name == UploadSigningKey::keyVariable) return base64;
          return std::nullopt;
        });
    const auto source = InputStreamUtility::Source::data(platform::Data::fromString(photo));
    // Signs the same source that is added to the form below. Signing one source and sending
    // another would make the service refuse the upload.
    const auto signature = DataSigner(token, device, keySetting).sign(source, std::nullopt);
    FormData form(platform::UUID(), UploadParameterBuilder(device).getParameters());
    form.add(signature.signature, "signature");
    // Signature and nonce come from one sign call and must travel together: the service is
    // configured with the key alone, so it needs the nonce from the form.
    form.add(signature.captureNonce, "capture_nonce");
    form.add(source, "file", "front.jpg",
             FormData::MimeType::image(FormData::MimeType::ImageType::jpeg));
    return DocumentUpload(form);
  }

  const platform::Data key{std::vector<std::uint8_t>(32, 0x42)};
};

TEST_F(UploadTest, TheServiceParsesTheFormAndVerifiesItsSignature) {
  service.setUploadSigningKey(key.base64EncodedString());
  taskIds->set("t-up");
  // The length is given because the third byte is zero; without it the string would end after two
  // bytes. The eight are FF, D8, 00 and the five letters of "photo".
  const DocumentUpload upload = signedUpload(key, std::string("\xFF\xD8\x00photo", 8));
  client().send<VoidResponse>(upload);
  const auto received = only("/v3.6/documents");
  EXPECT_EQ(received.signatureVerified, true);
  // The multipart type replaces the default application/json, and its boundary has to be the one
  // the form was written with, or the service couldn't split the parts.
  EXPECT_EQ(received.header("Content-Type"),
            "multipart/form-data; boundary=" + upload.form.boundary);
  EXPECT_EQ(received.header("X-PRALIX-WORKFLOW-TASK-ID"), "t-up");
  std::map<std::string, sandbox::RecordedPart> parts;
  // Keyed by name so that the checks don't depend on the order of the parts. A repeated name would
  // keep just the last one.
  for (const auto& part : received.parts) parts[part.name] = part;
  EXPECT_EQ(parts.at("sdk_source").content, "pralix-ios-sdk");
  EXPECT_EQ(parts.at("sdk_version").content, "100.16.0");
  // The slash is sent as \/, which JSON reads as a plain slash. The part is compared as text, so
  // the escape belongs in the expected value.
  EXPECT_EQ(parts.at("sdk_metadata").content,
            R"({"system":{"model":"Box 1\/2","os":"Linux","os_version":"6.1"}})");
  EXPECT_EQ(parts.at("file").filename, "front.jpg");
  EXPECT_EQ(parts.at("file").contentType, "image/jpeg");
  EXPECT_EQ(parts.at("file").content, std::string("\xFF\xD8\x00photo", 8));
}

TEST_F(UploadTest, AnUploadSignedWithAnotherKeyIsRefused) {
  service.setUploadSigningKey(key.base64EncodedString());
  // Same length as the right key and different bytes, so the refusal is down to the key's value
  // and not its size.
  const platform::Data otherKey(std::vector<std::uint8_t>(32, 0x43));
  const auto error =
      failureOf([&] { client().send<VoidResponse>(signedUpload(otherKey, "photo")); });
  ASSERT_NE(as<NetworkError>(error), nullptr);
  EXPECT_EQ(as<NetworkError>(error)->kind(), NetworkError::Kind::unsuccessfulRequestError);
  // The upload did arrive, and just once: the refusal is not retried.
  EXPECT_EQ(only("/v3.6/documents").signatureVerified, false);
}

}  // namespace
}  // namespace core
