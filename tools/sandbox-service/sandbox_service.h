#pragma once
// A local verification service for tests and the demo: an HTTP server on
// loopback that answers what the kit calls. It is a test double, not a copy
// of the kit's logic: every answer is either a fixed default, a value a test
// set, or what a test scripted, and every request it receives is recorded
// for assertions.
//
//   sandbox::SandboxService service;
//   service.script("GET", "/v3.6/workflow_runs/run-1", {{503}, {200, R"({...})"}});
//   service.start();
//   ... the kit talks to service.baseURL() ...
//   EXPECT_EQ(service.requests("/v3.6/workflow_runs/run-1").size(), 2);
//
// Built-in answers (a script for the same method and path takes precedence;
// a scripted ScriptedResponse::builtInAnswer() hands back to them, e.g. to
// fail once and then behave):
//
//   POST  /v3.6/sdk/configurations            the SDK configuration (setSDKConfiguration)
//   GET   /v3.6/workflow_runs/<run>           the run's current state (addWorkflowRun)
//   POST  /v3.6/workflow_runs/<run>/tasks/<task>/complete
//                                             200 {}; completes the task
//   GET   /v3.6/sdk/configuration/ios/<workflow>/<version>
//                                             the workflow's settings for the kit
//   POST  /v3.6/documents_capture_task/complete
//                                             200 {}; completes the task named by
//                                             "X-PRALIX-WORKFLOW-TASK-ID"
//   PATCH /v3.5/applicants/<applicant>/location    200 {}
//   GET   /v3.5/applicants/<applicant>/consents    the consents (setApplicantConsents)
//   POST  /v4/sdk/analytics, /v4/sdk/errors        200 {}
//   GET   /capture/i18n/index.json             the translation files (setTranslationsFolder):
//   GET   /capture/i18n/<module>/<file>.json   the folder's file of that path, else 404
//   GET   /capture/bridge/4.6.0/<file>.html|.js, /capture/bridge/4.6.0/modules/<file>.js
//                                             the bridge page and the module scripts
//                                             of the "pages" folder (see pages/README.md)
//   GET   /lottie/1.0.0/index.html            the animation player page (pages/lottie-player.html)
//   POST  any other path with a multipart/form-data body: an upload, see below
//
// Path segments are compared after percent-decoding. Completing a task twice
// is accepted (the kit retries a completion whose answer it did not get).
//
// Workflow runs: a run is a list of states. A state with a current task is
// served until that task is completed; any other state is served once and
// then gives way to the next. The last state repeats.
//
// Uploads: a form that carries the text fields "signature" and
// "capture_nonce" is checked. The applicant is the "app" claim of the
// bearer token's payload; the nonce must be that identifier followed by
// digits; the signature must be the Base64 HMAC-SHA256 of the file part's
// bytes, then the "sdk_metadata" field (when present), then the nonce, keyed
// with the applicant identifier followed by the 32-byte upload signing key.
// The key is the kit's own setting (KIT_UPLOAD_SIGNING_KEY, or the file
// named by KIT_UPLOAD_SIGNING_KEY_FILE) unless setUploadSigningKey gives
// one; without a key every signature is refused. A good signature (or none) is answered 201 {"id":
// "<new id>"}, a bad one 403; the outcome is recorded in RecordedRequest::signatureVerified.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sandbox {

struct RecordedPart {
  std::string name;
  std::string filename;
  std::string contentType;
  std::string content;
};

struct RecordedRequest {
  std::string method;
  std::string path;  // as sent, percent-encoding kept
  std::map<std::string, std::string> query;
  // Names in lower case; the raw bytes of every value.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The parts of a multipart/form-data body.
  std::vector<RecordedPart> parts;
  // For an upload that carried a signature: whether it verified.
  std::optional<bool> signatureVerified;

  // The first value of a header, any case of its name; empty when absent.
  std::string header(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
};

struct ScriptedResponse {
  ScriptedResponse(int status = 200, std::string body = "{}",
                   std::chrono::milliseconds delay = std::chrono::milliseconds(0))
      : status(status), body(std::move(body)), delay(delay) {}

  int status = 200;
  std::string body = "{}";
  std::string contentType = "application/json";
  // The answer waits this long (cut short when the service stops).
  std::chrono::milliseconds delay{0};
  std::vector<std::pair<std::string, std::string>> headers;
  // When set, the body goes out `dripSize` bytes at a time with this pause
  // before each piece (cut short when the service stops): a slow server.
  std::chrono::milliseconds dripInterval{0};
  std::size_t dripSize = 16;
  // When set, the answer announces the whole body but the connection closes
  // after this many of its bytes: a server that breaks off.
  std::optional<std::size_t> closeAfter;
  // Answer as the service would without a script (the built-in answer), for
  // scripts such as "fail once, then behave".
  bool builtIn = false;

  static ScriptedResponse builtInAnswer() {
    ScriptedResponse response;
    response.builtIn = true;
    return response;
  }
};

// A task as the service hands it out; config and input are JSON texts.
struct SandboxTask {
  std::string id;
  std::string taskDefId;
  std::string config = "{}";
  std::string input = "{}";
};

struct SandboxRunState {
  // "running", "finished", "abandoned" or "error" (anything else is sent as
  // it stands, for tests of bad answers).
  std::string status = "running";
  std::optional<SandboxTask> currentTask;
  std::vector<SandboxTask> remainingTasks;
};

struct SandboxWorkflowRun {
  std::string id;
  std::string workflowId = "workflow-1";
  std::int64_t workflowVersionId = 1;
  std::vector<SandboxRunState> states;
  // The workflow's settings for the kit.
  bool disableWelcomeScreen = false;
  bool useCodeConfigurations = false;
  // The run's keys in camel case ("workflowId") rather than snake case.
  bool camelCaseKeys = false;
};

// A self-signed certificate for 127.0.0.1 and localhost, valid for an hour.
struct SandboxCertificate {
  std::string certificateFile;  // PEM; trust it as the certificate authority
  std::string privateKeyFile;   // PEM
  // Base64 SHA-256 of the public key (SubjectPublicKeyInfo): the pin.
  std::string publicKeyPin;

  // Writes "cert.pem" and "key.pem" into the existing directory.
  static SandboxCertificate make(const std::string& directory);
};

class SandboxService {
 public:
  SandboxService();
  ~SandboxService();
  SandboxService(const SandboxService&) = delete;
  SandboxService& operator=(const SandboxService&) = delete;

  // Serves on 127.0.0.1 at a free port (or the given one); returns the port.
  int start(int port = 0);
  // The same over TLS with the certificate.
  int startTLS(const SandboxCertificate& certificate, int port = 0);
  // Closes every client connection; does not wait for slow clients.
  void stop();
  int port() const;
  // "http://127.0.0.1:<port>" ("https://" after startTLS).
  std::string baseURL() const;

  // A request must arrive whole within this time of the service starting to
  // wait for it (after the client connects, or after the previous answer on
  // the connection); a client that sends nothing, or drips, is disconnected.
  // 5 s until set.
  void setRequestReadTimeout(std::chrono::milliseconds timeout);
  // A request whose body (after decoding it) is larger is answered 413 and
  // not recorded. 64 MB until set.
  void setMaxRequestBodySize(std::size_t bytes);

  // Answers `method` on `path` (exact, percent-encoding kept) with the
  // responses in turn; the last one repeats. Replaces an earlier script and
  // takes precedence over the built-in answers.
  void script(const std::string& method, const std::string& path,
              std::vector<ScriptedResponse> responses);
  // Answers every path that starts with `prefix`.
  void scriptPrefix(const std::string& method, const std::string& prefix,
                    std::vector<ScriptedResponse> responses);

  // The remote SDK configuration, a JSON text; "{}" until set.
  void setSDKConfiguration(std::string json);
  // The applicant's consents, a JSON text; "[]" until set.
  void setApplicantConsents(std::string json);
  // Adds a run, or replaces the run with the same id (and restarts it).
  // Throws std::invalid_argument when a task's config or input is not JSON.
  void addWorkflowRun(SandboxWorkflowRun run);
  // The upload signing key as Base64 text (32 bytes).
  void setUploadSigningKey(const std::string& base64Key);
  // Where the content host's translation files are read from, at each
  // request; the service's own "translations" folder until set. Only
  // ".json" files inside it are served.
  void setTranslationsFolder(std::string folder);
  // Where the bridge page and module scripts are read from, at each request;
  // the service's own "pages" folder until set.
  void setPagesFolder(std::string folder);

  // Answers `method` on every path that starts with `prefix` by calling
  // `answer` (on the service's thread, without the service's lock, so that it
  // may call the service). Takes precedence over scripts and built-in answers.
  using Handler = std::function<ScriptedResponse(const RecordedRequest&)>;
  void handle(const std::string& method, const std::string& prefix, Handler answer);
  // Called with every request once it is recorded and its answer known (on
  // the service's thread, without the service's lock).
  using Observer = std::function<void(const RecordedRequest&, const ScriptedResponse&)>;
  void setObserver(Observer observer);

  // Everything received so far, in order of arrival; or only what hit `path`.
  // The oldest requests are forgotten once the recorded ones take more than
  // the recording limit (their paths, headers, bodies and parts); the newest
  // is always kept.
  std::vector<RecordedRequest> requests() const;
  std::vector<RecordedRequest> requests(const std::string& path) const;
  void clearRequests();
  // 64 MB until set.
  void setRecordingLimit(std::size_t bytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace sandbox
