/*
 * Runs a demo backend on a scripted HTTP service and keeps a record of how far each demo flow
 * gets. A page asks for a flow and receives a token; later requests that carry it as a bearer
 * token, and the page's own events, become milestones of the flow. The record can be fetched over
 * HTTP and, when a file is set, is rewritten there after each change. Tokens embed the service's
 * address, so start comes before makeFlow. mutex_ guards the flows and fileMutex_ the file; where
 * both are needed, fileMutex_ is taken first.
 */
#include "tools/sandbox-service/demo_service.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/coding/data.h"

namespace sandbox {

namespace {

using Json = nlohmann::ordered_json;

// UUIDs as a real backend's tokens carry them: the kit's analytics drop
// every event of a token whose applicant or client is not one.
constexpr const char* kApplicantId = "7d1f6a2e-3c4b-4e8a-9f10-2b5c6d7e8f90";
constexpr const char* kClientId = "0a9b8c7d-6e5f-4a3b-8c2d-1e0f9a8b7c6d";

// Base64 in the URL-safe alphabet and without padding, as the parts of a JWT are written: "a"
// gives "YQ" rather than "YQ==", and ">>>" gives "Pj4-" rather than "Pj4+".
std::string base64url(const std::string& text) {
  std::string encoded = platform::Data::fromString(text).base64EncodedString();
  std::replace(encoded.begin(), encoded.end(), '+', '-');
  std::replace(encoded.begin(), encoded.end(), '/', '_');
  while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
  return encoded;
}

// A token the kit decodes: the service's address, the applicant and, for a
// workflow, the run. The signature is not checked by the kit or the service.
std::string tokenFor(const std::string& apiURL, const std::optional<std::string>& runId) {
  Json claims{{"urls", {{"pralix_api_url", apiURL}}},
              {"payload", {{"client_uuid", kClientId}, {"app", kApplicantId}}}};
  if (runId) {
    claims["iss"] = "talven";
    claims["sub"] = *runId;
  }
  return base64url(R"({"alg":"HS256","typ":"JWT"})") + "." + base64url(claims.dump()) +
         ".demo-signature";
}

// A workflow of two tasks: a document, then a face.
SandboxWorkflowRun demoRun(const std::string& id) {
  SandboxWorkflowRun run;
  run.id = id;
  run.workflowId = "demo-workflow";
  // observe reads the task's kind from the text after the last dash, so these endings show up in
  // the record.
  const SandboxTask document{id + "-document", "upload_document_photo"};
  const SandboxTask face{id + "-face", "upload_face_photo"};
  run.states = {SandboxRunState{"running", document, {face}}, SandboxRunState{"running", face, {}},
                SandboxRunState{"finished", std::nullopt, {}}};
  return run;
}

// Empty when the header is missing or has another scheme; the prefix is matched with its exact
// case.
std::string bearerOf(const RecordedRequest& request) {
  const std::string authorization = request.header("Authorization");
  const std::string prefix = "Bearer ";
  return authorization.starts_with(prefix) ? authorization.substr(prefix.size()) : std::string();
}

ScriptedResponse answer(int status, const Json& body) {
  return ScriptedResponse(status, body.dump());
}

}  // namespace

DemoService::DemoService(DemoOptions options) : options_(std::move(options)) {
  service_.setPagesFolder(SANDBOX_DEMO_PAGES_PATH);
  // A JSON object is also a JavaScript literal, so the page gets its settings by loading a script
  // such as: window.sandboxDemo = {"automatic":true,"delay":500};
  ScriptedResponse mode(
      200,
      "window.sandboxDemo = " +
          Json{{"automatic", options_.automatic}, {"delay", options_.pageDelay.count()}}.dump() +
          ";\n");
  mode.contentType = "text/javascript; charset=utf-8";
  service_.script("GET", "/capture/bridge/4.6.0/demo-mode.js", {mode});

  service_.handle("POST", "/demo/tokens", [this](const RecordedRequest& request) {
    // Parsing without exceptions turns a malformed body into a value that is no object. The kind
    // is then empty, makeFlow refuses it and the answer is 400.
    const Json body = Json::parse(request.body, nullptr, false);
    const auto kind = body.is_object() && body.contains("flow") && body["flow"].is_string()
                          ? body["flow"].get<std::string>()
                          : std::string();
    const auto flow = makeFlow(kind);
    if (!flow) return answer(400, Json{{"error", "flow is \"classic\" or \"workflow\""}});
    return answer(200, Json{{"id", flow->id}, {"flow", flow->flow}, {"token", flow->token}});
  });
  service_.handle("POST", "/demo/events", [this](const RecordedRequest& request) {
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("event") || !body["event"].is_string()) {
      return answer(400, Json{{"error", "an event is a text"}});
    }
    // An event with an unknown token is dropped by note but still answered with 200.
    note(bearerOf(request), body["event"].get<std::string>());
    return answer(200, Json::object());
  });
  service_.handle("GET", "/demo/record",
                  [this](const RecordedRequest&) { return ScriptedResponse(200, record()); });
  service_.setObserver([this](const RecordedRequest& request, const ScriptedResponse& response) {
    observe(request, response);
  });
  // Puts an empty list of flows in the file at once, replacing the record of an earlier run.
  writeRecord();
}

// The handlers hold this object's address, so the service is stopped before the members go.
DemoService::~DemoService() {
  stop();
}

// A fixed port is only a preference: if it fails with a runtime_error, port 0 is tried instead. A
// failure of that second try reaches the caller.
int DemoService::start(int port) {
  if (port != 0) {
    try {
      return service_.start(port);
    } catch (const std::runtime_error&) {
      // Taken: any free port will do.
    }
  }
  return service_.start(0);
}

void DemoService::stop() {
  service_.stop();
}

void DemoService::setConfigurationDelay(std::chrono::milliseconds delay) {
  auto configuration = ScriptedResponse::builtInAnswer();
  configuration.delay = delay;
  service_.script("POST", "/v3.6/sdk/configurations", {configuration});
}

std::string DemoService::baseURL() const {
  return service_.baseURL();
}

std::optional<DemoFlow> DemoService::makeFlow(const std::string& kind) {
  if (kind != "classic" && kind != "workflow") return std::nullopt;
  DemoFlow flow;
  {
    std::lock_guard lock(mutex_);
    // The count runs across both kinds: a classic flow followed by a workflow gives "classic-1"
    // and "workflow-2".
    flow.id = kind + "-" + std::to_string(flows_.size() + 1);
  }
  flow.flow = kind;
  std::optional<std::string> runId;
  if (kind == "workflow") {
    runId = flow.id;
    // Added before the token is handed out, so the run is there when the page first asks for it.
    service_.addWorkflowRun(demoRun(*runId));
  }
  flow.token = tokenFor(service_.baseURL(), runId);
  {
    std::lock_guard lock(mutex_);
    flows_.push_back(flow);
  }
  // Called with mutex_ released, because writeRecord takes it again through record and flows.
  writeRecord();
  return flow;
}

// Returns a copy, so callers can read it without holding the lock.
std::vector<DemoFlow> DemoService::flows() const {
  std::lock_guard lock(mutex_);
  return flows_;
}

std::string DemoService::record() const {
  Json flows = Json::array();
  for (const auto& flow : this->flows()) {
    flows.push_back(Json{{"id", flow.id}, {"flow", flow.flow}, {"reached", flow.reached}});
  }
  return Json{{"flows", flows}}.dump(2) + "\n";
}

// Keeps the first occurrence of a milestone, in the order reached, so repeated polling neither
// lengthens the record nor rewrites the file.
void DemoService::note(const std::string& token, const std::string& milestone) {
  {
    std::lock_guard lock(mutex_);
    const auto found = std::find_if(flows_.begin(), flows_.end(),
                                    [&](const DemoFlow& flow) { return flow.token == token; });
    if (token.empty() || found == flows_.end()) return;
    auto& reached = found->reached;
    if (std::find(reached.begin(), reached.end(), milestone) != reached.end()) return;
    reached.push_back(milestone);
  }
  writeRecord();
}

void DemoService::observe(const RecordedRequest& request, const ScriptedResponse& response) {
  const std::string token = bearerOf(request);
  // Refused requests do not count as progress.
  if (token.empty() || response.status >= 400) return;
  const std::string& path = request.path;
  if (request.method == "POST" && path == "/v3.6/sdk/configurations") {
    note(token, "configuration");
  } else if (request.method == "GET" && path.starts_with("/v3.6/workflow_runs/")) {
    note(token, "run polled");
    const Json state = Json::parse(response.body, nullptr, false);
    if (state.is_object() && state.value("interactive_tasks_status", "") == "finished") {
      note(token, "run finished");
    }
  } else if (request.method == "POST" && path.ends_with("/complete")) {
    // The task's identifier ends with its kind ("workflow-2-document").
    std::string task = request.header("X-PRALIX-WORKFLOW-TASK-ID");
    // Without the header the task comes from the path: the segment before "/complete", so
    // ".../workflow-2-document/complete" gives "workflow-2-document" and the milestone "task
    // document completed".
    if (task.empty()) {
      const auto end = path.rfind("/complete");
      const auto start = path.rfind('/', end - 1);
      task = path.substr(start + 1, end - start - 1);
    }
    const auto dash = task.rfind('-');
    note(token,
         "task " + (dash == std::string::npos ? task : task.substr(dash + 1)) + " completed");
  }
}

void DemoService::writeRecord() const {
  if (!options_.recordFile) return;
  // Under the file's own lock, so that a newer record is never overwritten
  // by an older one.
  std::lock_guard lock(fileMutex_);
  // Read after fileMutex_ is taken: text built earlier could be out of date by the time it is
  // written.
  const std::string text = record();
  // Written beside the target and then renamed over it, so a reader does not meet a half-written
  // record. The inner block closes the file, and so flushes it, before the rename.
  const auto temporary = std::filesystem::path(options_.recordFile->string() + ".new");
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
  }
  // With an error code the rename does not throw; a failure is ignored and the next change tries
  // again.
  std::error_code error;
  std::filesystem::rename(temporary, *options_.recordFile, error);
}

}  // namespace sandbox
