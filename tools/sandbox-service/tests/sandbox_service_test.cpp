/*
 * Runs the sandbox service inside the test process and talks to it over loopback, mostly through
 * the URL session and, for the body limit, through a bare socket. A test starts the service,
 * scripts answers or changes settings while it runs, sends blocking requests, and then checks the
 * replies or what the service recorded. The plain fixture gives each test a fresh service and
 * session; the upload fixture adds a token and a signing key to it. Small builders near the end
 * put together the raw bodies of the limit table, whose sizes decide the expected status.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <thread>

#include "platform/coding/data.h"
#include "platform/crypto/crypto.h"
#include "platform/http/url_session.h"
#include "tools/sandbox-service/sandbox_service.h"
#include "tools/sandbox-service/tests/raw_client.h"

namespace sandbox {
namespace {

class SandboxServiceTest : public ::testing::Test {
 protected:
  void SetUp() override { service.start(); }

  // Returns body and status, and throws platform::URLError when the connection breaks off. The
  // path is appended as it is, so percent-encoding in it is the caller's: "a%2Fb" stays one
  // segment. Without a body none is set, which differs from an empty one.
  std::pair<std::string, int> send(const std::string& method, const std::string& path,
                                   std::optional<std::string> body = std::nullopt,
                                   platform::HTTPHeaderFields headers = {}) {
    platform::URLRequest request(*platform::URL::fromString(service.baseURL() + path));
    request.httpMethod = method;
    request.setValue("application/json", "Content-Type");
    for (const auto& [name, value] : headers) request.setValue(value, name);
    if (body) request.httpBody = platform::Data::fromString(*body);
    auto [data, response] = session.data(request);
    return {data.toString(), response.statusCode};
  }

  // Declared before the session, so the session is destroyed first.
  SandboxService service;
  platform::URLSession session;
};

TEST_F(SandboxServiceTest, ScriptedAnswersComeInTurnAndTheLastRepeats) {
  // Two answers for three requests: 503, then 200, then 200 again. The script belongs to this one
  // path, and another path gets 404.
  service.script("GET", "/v3.6/runs/a%2Fb", {{503, "busy"}, {200, R"({"n":1})"}});
  EXPECT_EQ(send("GET", "/v3.6/runs/a%2Fb"), (std::pair<std::string, int>{"busy", 503}));
  EXPECT_EQ(send("GET", "/v3.6/runs/a%2Fb"), (std::pair<std::string, int>{R"({"n":1})", 200}));
  EXPECT_EQ(send("GET", "/v3.6/runs/a%2Fb").second, 200);
  EXPECT_EQ(send("GET", "/v3.6/runs/other").second, 404);
}

TEST_F(SandboxServiceTest, ABodyCanDripInPiecesOrBreakOff) {
  const std::string body = "0123456789abcdefghijklmnopqrstuvwxyz";
  ScriptedResponse dripping(200, body);
  dripping.dripInterval = std::chrono::milliseconds(1);
  // The 36 characters go out as seven pieces of 5 and a last one of 1; the client has to join them
  // into the same body.
  dripping.dripSize = 5;
  ScriptedResponse brokenOff(200, body);
  // The connection ends after 10 of the 36 bytes, which the client must report as an error and not
  // as a short answer.
  brokenOff.closeAfter = 10;
  service.script("GET", "/drip", {dripping});
  service.script("GET", "/broken", {brokenOff});

  EXPECT_EQ(send("GET", "/drip"), (std::pair<std::string, int>{body, 200}));
  try {
    send("GET", "/broken");
    // Reached only when send() returned, as the expected exception skips it.
    ADD_FAILURE() << "a body cut short arrived as a whole answer";
  } catch (const platform::URLError&) {
  }
}

TEST_F(SandboxServiceTest, RecordsEveryRequest) {
  // Answers whatever path starts with /v4/. The record is still looked up by the full path,
  // without the query.
  service.scriptPrefix("POST", "/v4/", {{204, ""}});
  send("POST", "/v4/sdk/analytics?x=1", R"({"events":[]})");
  const auto requests = service.requests("/v4/sdk/analytics");
  // Stops the test here when nothing was recorded, as the lines below index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].body, R"({"events":[]})");
  EXPECT_EQ(requests[0].query.at("x"), "1");
  // Sent as "Content-Type" and asked for in small letters: the lookup must not depend on case.
  EXPECT_EQ(requests[0].header("content-type"), "application/json");
  EXPECT_FALSE(requests[0].hasHeader("Authorization"));
  service.clearRequests();
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(SandboxServiceTest, ForgetsTheOldestRequestsBeyondTheRecordingLimit) {
  service.scriptPrefix("POST", "/v4/", {{204, ""}});
  // Three such bodies make 3000 bytes, over the limit of 2500; two make 2000, which leaves 500 for
  // whatever else the service counts to a request.
  const std::string body(1000, 'a');
  // Room for two of these requests, not three.
  service.setRecordingLimit(2500);
  for (const char* path : {"/v4/1", "/v4/2", "/v4/3"}) send("POST", path, body);
  auto recorded = service.requests();
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded[0].path, "/v4/2");
  EXPECT_EQ(recorded[1].path, "/v4/3");
  // The newest stays, even alone over the limit.
  service.setRecordingLimit(10);
  // Lowering the limit drops recorded requests at once, without waiting for the next one to
  // arrive.
  EXPECT_EQ(service.requests().size(), 1u);
  // The new request pushes out the one kept before it, though neither fits the limit of 10.
  send("POST", "/v4/4", body);
  recorded = service.requests();
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].body, body);
}

TEST_F(SandboxServiceTest, ParsesMultipartBodies) {
  service.script("POST", "/upload", {{201}});
  platform::URLRequest request(*platform::URL::fromString(service.baseURL() + "/upload"));
  request.httpMethod = "POST";
  request.setValue("multipart/form-data; boundary=XyZ", "Content-Type");
  // The boundary XyZ is preceded by two dashes at each part and followed by two more at the end.
  // The first part is a plain field, the second a file with its own content type.
  request.httpBody = platform::Data::fromString(
      "--XyZ\r\nContent-Disposition: form-data; name=\"sdk_source\"\r\n\r\nkit\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
      "Content-Type: image/jpeg\r\n\r\nJPEG\r\n--XyZ--\r\n");
  EXPECT_EQ(session.data(request).second.statusCode, 201);
  const auto parts = service.requests("/upload").at(0).parts;
  ASSERT_EQ(parts.size(), 2u);
  // Looked up by name, so the test does not depend on the order in which the parts are listed.
  const auto file =
      std::find_if(parts.begin(), parts.end(), [](auto& p) { return p.name == "file"; });
  ASSERT_NE(file, parts.end());
  EXPECT_EQ(file->filename, "a.jpg");
  EXPECT_EQ(file->content, "JPEG");
}

TEST_F(SandboxServiceTest, AnswersTheConfigurationAndApplicantRequests) {
  // The answer before a configuration is set is an empty object. The setters below take effect on
  // the running service, from the next request on.
  EXPECT_EQ(send("POST", "/v3.6/sdk/configurations", "{}"),
            (std::pair<std::string, int>{"{}", 200}));
  service.setSDKConfiguration(R"({"sdk_features":{}})");
  service.setApplicantConsents(R"([{"name":"a","granted":false,"required":true}])");
  EXPECT_EQ(send("POST", "/v3.6/sdk/configurations", "{}").first, R"({"sdk_features":{}})");
  EXPECT_EQ(send("GET", "/v3.5/applicants/a-1/consents").first,
            R"([{"name":"a","granted":false,"required":true}])");
  EXPECT_EQ(send("PATCH", "/v3.5/applicants/a-1/location").second, 200);
  EXPECT_EQ(send("POST", "/v4/sdk/analytics", "{}").second, 200);
  EXPECT_EQ(send("POST", "/v4/sdk/errors", "{}").second, 200);
  // Only the versions the kit uses.
  EXPECT_EQ(send("GET", "/v3.6/applicants/a-1/consents").second, 404);
}

TEST_F(SandboxServiceTest, ServesTheBridgePageAndModuleScriptsOfItsPagesFolder) {
  // Gives the status and the content type, with "" standing for a missing header.
  const auto page = [&](const std::string& path) {
    platform::URLRequest request(*platform::URL::fromString(service.baseURL() + path));
    auto [data, response] = session.data(request);
    return std::pair{response.statusCode, response.value("Content-Type").value_or("")};
  };
  EXPECT_EQ(page("/capture/bridge/4.6.0/bridge.html"),
            (std::pair<int, std::string>{200, "text/html; charset=utf-8"}));
  EXPECT_EQ(page("/capture/bridge/4.6.0/modules/photo.js"),
            (std::pair<int, std::string>{200, "text/javascript; charset=utf-8"}));
  EXPECT_EQ(page("/lottie/1.0.0/index.html?path=x&theme=dark"),
            (std::pair<int, std::string>{200, "text/html; charset=utf-8"}));
  // Only pages and scripts, only inside the folder, only this version.
  for (const char* path :
       {"/capture/bridge/4.6.0/README.md",
        "/capture/bridge/4.6.0/modules/..%2F..%2Fsandbox_service.h",
        "/capture/bridge/4.6.0/%2E%2E/CMakeLists.txt", "/capture/bridge/4.5.0/bridge.html",
        "/capture/bridge/4.6.0/missing.html", "/capture/bridge/4.6.0/modules",
        "/lottie/1.0.0/lottie-player.html", "/lottie/1.0.1/index.html"}) {
    // "%2E%2E" and "..%2F" are ".." and "../" once decoded, so the service has to judge the path
    // after decoding. The list also holds a folder, a missing page, a file type that is not served
    // and other versions.
    EXPECT_EQ(page(path).first, 404) << path;
  }
}

// The last two values are the task's config and input as JSON text; they turn up unquoted in the
// run's answer, as {} and [].
SandboxTask task(const std::string& id) {
  return {id, "upload_document_photo", "{}", "[]"};
}

TEST_F(SandboxServiceTest, ARunMovesOnWhenItsTaskIsCompleted) {
  // Each state is a status, the current task and the tasks remaining after it. The first has no
  // task and gives way once it was served; the next two stay until their task is completed; the
  // last one stays for good. The two flags at the end come back as disable_welcome_screen and
  // use_code_configurations.
  service.addWorkflowRun({"run/1",
                          "wf-1",
                          3,
                          {{"running", std::nullopt, {}},
                           {"running", task("t1"), {task("t2")}},
                           {"running", task("t2"), {}},
                           {"finished", std::nullopt, {}}},
                          true,
                          false});
  // The id run/1 contains a slash, which has to be encoded to stay within one segment of the path.
  const std::string run = "/v3.6/workflow_runs/run%2F1";
  // Each call is a poll and may itself move the run on, so the order and number of the calls below
  // matter: the first sees no task, the second already sees t1.
  const auto state = [&] { return send("GET", run).first; };
  EXPECT_EQ(state(), R"({"id":"run/1","workflow_id":"wf-1","workflow_version_id":3,)"
                     R"("current_applicant_task":null,"remaining_applicant_tasks":[],)"
                     R"("interactive_tasks_status":"running"})");
  EXPECT_NE(state().find(R"("current_applicant_task":{"id":"t1","task_def_id":)"
                         R"("upload_document_photo","config":{},"input":[]})"),
            std::string::npos);
  // Served until completed.
  EXPECT_NE(state().find(R"("id":"t1")"), std::string::npos);
  EXPECT_EQ(send("POST", run + "/tasks/t1/complete", R"({"data":{}})"),
            (std::pair<std::string, int>{"{}", 200}));
  // A repeated completion is accepted and changes nothing.
  EXPECT_EQ(send("POST", run + "/tasks/t1/complete", R"({"data":{}})").second, 200);
  EXPECT_NE(state().find(R"("current_applicant_task":{"id":"t2")"), std::string::npos);
  // The document-capture completion names its task in a header.
  EXPECT_EQ(send("POST", "/v3.6/documents_capture_task/complete", R"({"medias":[]})",
                 {{"X-PRALIX-WORKFLOW-TASK-ID", "t2"}})
                .second,
            200);
  EXPECT_NE(state().find(R"("interactive_tasks_status":"finished")"), std::string::npos);
  // Asked twice on purpose: the final state must still be there after it was served.
  EXPECT_NE(state().find(R"("interactive_tasks_status":"finished")"), std::string::npos);

  // The path holds the workflow's id and version, wf-1 and 3, not the run's id; version 4 has no
  // run and gives 404.
  EXPECT_EQ(send("GET", "/v3.6/sdk/configuration/ios/wf-1/3").first,
            R"({"disable_welcome_screen":true,"use_code_configurations":false})");
  EXPECT_EQ(send("GET", "/v3.6/sdk/configuration/ios/wf-1/4").second, 404);
  EXPECT_EQ(send("GET", "/v3.6/workflow_runs/other").second, 404);
}

TEST_F(SandboxServiceTest, RefusesTasksThatAreNotJSON) {
  // The config "{" does not parse while the input "{}" does. The refusal comes when the run is
  // added, not at the first poll.
  EXPECT_THROW(
      service.addWorkflowRun({"r", "w", 1, {{"running", SandboxTask{"t", "d", "{", "{}"}, {}}}}),
      std::invalid_argument);
}

// Base64 in the alphabet that tokens use: "+" becomes "-", "/" becomes "_" and the padding goes.
// The 14 bytes of {"alg":"none"} give 20 characters with one "=", so 19 remain.
std::string base64url(const std::string& text) {
  std::string result = platform::Data::fromString(text).base64EncodedString();
  for (auto& c : result) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  while (!result.empty() && result.back() == '=') result.pop_back();
  return result;
}

class SandboxUploadTest : public SandboxServiceTest {
 protected:
  // 32 bytes, each of value 7. The service is given them in base64, while sign() uses the raw
  // bytes.
  const platform::Data key{std::vector<std::uint8_t>(32, 7)};
  // Three parts joined by dots, as in a JSON Web Token; the last is plain text and no real
  // signature. The payload names app-1, the same id that sign() puts at the front of its key.
  const std::string token =
      base64url(R"({"alg":"none"})") + "." + base64url(R"({"payload":{"app":"app-1"}})") + ".sig";

  // HMAC-SHA256 in base64, under a key made of the 5 bytes of "app-1" followed by the 32 key
  // bytes, 37 in total. A change of the order here or in the service makes the signatures differ.
  std::string sign(const std::string& message) const {
    platform::Data hmacKey = platform::Data::fromString("app-1");
    hmacKey.bytes.insert(hmacKey.bytes.end(), key.bytes.begin(), key.bytes.end());
    return platform::crypto::hmacSha256(platform::Data::fromString(message), hmacKey)
        .base64EncodedString();
  }

  // Uploads the file JPEG with its metadata and returns the status. An empty signature leaves out
  // both the signature and the nonce field, which makes an unsigned upload.
  int upload(const std::string& signature, const std::string& nonce) {
    auto field = [](const std::string& name, const std::string& value) {
      return "--B\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
             "\r\n";
    };
    std::string body = field("sdk_metadata", R"({"system":{}})");
    if (!signature.empty()) body += field("signature", signature) + field("capture_nonce", nonce);
    body +=
        "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"f.jpg\"\r\n"
        "Content-Type: image/jpeg\r\n\r\nJPEG\r\n--B--\r\n";
    platform::URLRequest request(*platform::URL::fromString(service.baseURL() + "/v3.6/documents"));
    request.httpMethod = "POST";
    request.setValue("multipart/form-data; boundary=B", "Content-Type");
    request.setValue("Bearer " + token, "Authorization");
    request.httpBody = platform::Data::fromString(body);
    return session.data(request).second.statusCode;
  }
};

TEST_F(SandboxUploadTest, ChecksSignaturesWithTheSigningKey) {
  service.setUploadSigningKey(key.base64EncodedString());
  // The app id app-1 followed directly by the digits 1700000000.
  const std::string nonce = "app-11700000000";
  // The signed message is the file's content, the metadata and the nonce, in that order. The next
  // three uploads each break one thing: the nonce sent differs from the signed one in its last
  // digit, the nonce starts with another id, and the metadata is missing from the message. The
  // last is unsigned and accepted.
  EXPECT_EQ(upload(sign(R"(JPEG{"system":{}})" + nonce), nonce), 201);
  EXPECT_EQ(upload(sign(R"(JPEG{"system":{}})" + nonce), "app-11700000001"), 403);
  EXPECT_EQ(upload(sign(R"(JPEG{"system":{}})" + nonce), "other1700000000"), 403);
  EXPECT_EQ(upload(sign("JPEG" + nonce), nonce), 403);
  EXPECT_EQ(upload("", ""), 201);
  const auto uploads = service.requests("/v3.6/documents");
  // Refused uploads are recorded too, hence five.
  ASSERT_EQ(uploads.size(), 5u);
  EXPECT_EQ(uploads[0].signatureVerified, true);
  EXPECT_EQ(uploads[1].signatureVerified, false);
  // Empty, not false: there was no signature to check.
  EXPECT_EQ(uploads[4].signatureVerified, std::nullopt);
}

TEST_F(SandboxServiceTest, StoppingCutsADelayedAnswerShort) {
  service.script("GET", "/slow", {{200, "{}", std::chrono::minutes(10)}});
  std::thread client([&] {
    // The client may get an error or an answer when the service stops, and either will do. The
    // exception has to be caught here, since one that leaves a thread's function ends the whole
    // process.
    try {
      send("GET", "/slow");
    } catch (const platform::URLError&) {
    }
  });
  // Waits until the request has arrived, so that stop() meets an answer being delayed and not a
  // client yet to connect.
  while (service.requests("/slow").empty())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  service.stop();
  // Returns once the client's request is over; if stopping did not cut the ten minutes short, the
  // test would hang here.
  client.join();
}

std::string compressed(const std::string& text) {
  // The room for the worst case. compress() takes it as the space available and sets it to the
  // length really written, to which the result is then cut.
  uLongf size = compressBound(text.size());
  std::string result(size, '\0');
  compress(reinterpret_cast<Bytef*>(result.data()), &size,
           reinterpret_cast<const Bytef*>(text.data()), text.size());
  result.resize(size);
  return result;
}

// Headers passed in must end with a line break or be empty, as the length line follows directly.
// The length is that of the body as sent, so after compression.
std::string withLength(const std::string& headers, const std::string& body) {
  return headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The framing around the content takes 79 bytes, which count towards the body: 900 bytes of
// content make 979 and fit a limit of 1000, while 1000 make 1079 and do not.
std::string multipart(const std::string& content) {
  return withLength(
      "Content-Type: multipart/form-data; boundary=B\r\n",
      "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"f.jpg\"\r\n\r\n" + content +
          "\r\n--B--\r\n");
}

struct BodyLimitCase {
  std::string name;
  // The request's headers after the request line, and its body.
  std::string rest;
  int status;
};

class BodyLimitTest : public ::testing::TestWithParam<BodyLimitCase> {};

// The limit is 1000 bytes.
TEST_P(BodyLimitTest, RefusesABodyOverTheLimitAndRecordsOnlyWhatFits) {
  SandboxService service;
  service.start();
  service.setMaxRequestBodySize(1000);
  service.script("POST", "/v4/sdk/analytics", {{200}});
  RawClient client(service.port());
  // "Connection: close" makes the service hang up after its answer, which is what
  // closedByService() waits for. The row's text continues the headers, so no blank line may come
  // before it.
  client.send("POST /v4/sdk/analytics HTTP/1.1\r\nHost: a\r\nConnection: close\r\n" +
              GetParam().rest);
  ASSERT_TRUE(client.closedByService(std::chrono::seconds(5)));
  EXPECT_TRUE(client.received().starts_with("HTTP/1.1 " + std::to_string(GetParam().status)))
      << client.received();
  // A body that is refused must leave no trace in the record.
  EXPECT_EQ(service.requests().size(), GetParam().status == 200 ? 1u : 0u);
}

const std::string limit(1000, 'a');

// The chunk size 258 is hexadecimal for 600: either chunk fits, but together they make 1200, and
// no length announces that beforehand. The 100000 equal letters compress to well under 1000 bytes,
// so that row is refused only if the limit applies to the unpacked body.
INSTANTIATE_TEST_SUITE_P(
    Bodies, BodyLimitTest,
    ::testing::Values(
        BodyLimitCase{"AtTheLimit", withLength("", limit), 200},
        BodyLimitCase{"OverTheLimit", withLength("", limit + "a"), 413},
        BodyLimitCase{"InChunksOverTheLimit",
                      "Transfer-Encoding: chunked\r\n\r\n258\r\n" + std::string(600, 'a') +
                          "\r\n258\r\n" + std::string(600, 'a') + "\r\n0\r\n\r\n",
                      413},
        BodyLimitCase{"CompressedAtTheLimit",
                      withLength("Content-Encoding: gzip\r\n", compressed(limit)), 200},
        BodyLimitCase{
            "CompressedOverTheLimit",
            withLength("Content-Encoding: gzip\r\n", compressed(std::string(100000, 'a'))), 413},
        BodyLimitCase{"InAPartOverTheLimit", multipart(limit), 413},
        BodyLimitCase{"InAPartWithinTheLimit", multipart(std::string(900, 'a')), 200}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace sandbox
