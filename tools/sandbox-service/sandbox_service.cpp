/*
 * Answers HTTP requests on the loopback address from handlers, scripts and built-in replies, and
 * keeps a record of what arrived. A request with a body passes through receive, which bounds its
 * size; one without goes straight to handle. There a matching handler comes first, then a script,
 * then the built-in reply, with 404 for the rest, and the request is recorded and shown to the
 * observer before its answer is sent. One mutex guards the settings, runs and record, and is not
 * held while handlers, the observer or delays run. Stopping wakes delayed answers, closes the
 * connections and then joins the listening thread.
 */
#include "tools/sandbox-service/sandbox_service.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <tuple>

#include "platform/coding/data.h"
#include "platform/coding/uuid.h"
#include "platform/crypto/crypto.h"
#include "platform/dispatch/thread_name.h"
#include "platform/environment/process_info.h"
#include "tools/sandbox-service/sandbox_connections.h"

namespace sandbox {

namespace {

using Json = nlohmann::ordered_json;

// std::tolower is undefined for negative values, so each character passes through unsigned char
// first.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct Script {
  std::string method;
  std::string path;
  bool prefix = false;
  std::vector<ScriptedResponse> responses;
  std::size_t served = 0;
};

// The cursor is an index into the run's states. It moves forward one state at a time and stops at
// the last one.
struct RunProgress {
  SandboxWorkflowRun run;
  std::size_t cursor = 0;
};

// The path's segments, percent-decoded: "/v3.6/a%2Fb/c" -> {"v3.6", "a/b", "c"}.
// The bridge version whose page the content host serves.
constexpr const char* kBridgeVersion = "4.6.0";

// A file name ending the content host serves, with its content type.
using FileKind = std::pair<std::string_view, const char*>;
// These lists also limit what can be read from the folders: a name with another ending gets no
// file.
constexpr std::array<FileKind, 1> kTranslationFileKinds{{{".json", "application/json"}}};
constexpr std::array<FileKind, 2> kPageFileKinds{{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
}};

// Splitting comes before decoding, so an encoded slash stays inside its segment. The leading slash
// is skipped, and a trailing one adds an empty segment: "/a/" gives {"a", ""}.
std::vector<std::string> segmentsOf(const std::string& path) {
  std::vector<std::string> segments;
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    segments.push_back(httplib::detail::decode_url(path.substr(start, end - start), false));
    start = end + 1;
  }
  return segments;
}

ScriptedResponse json(int status, const Json& body) {
  return ScriptedResponse(status, body.dump());
}

// A run's keys as the service writes them: snake case unless the run asks
// for camel case.
std::string key(const SandboxWorkflowRun& run, const char* snake, const char* camel) {
  return run.camelCaseKeys ? camel : snake;
}

// The config and input are kept as JSON text and parsed here so that they nest as values instead
// of strings. addWorkflowRun has already refused text that does not parse.
Json taskJSON(const SandboxWorkflowRun& run, const SandboxTask& task) {
  return Json{{"id", task.id},
              {key(run, "task_def_id", "taskDefId"), task.taskDefId},
              {"config", Json::parse(task.config)},
              {"input", Json::parse(task.input)}};
}

Json runStateJSON(const SandboxWorkflowRun& run, const SandboxRunState& state) {
  // Starts as an array, so that no remaining tasks give [] and not null. A missing current task,
  // by contrast, is written as null under its key.
  Json remaining = Json::array();
  for (const auto& task : state.remainingTasks) remaining.push_back(taskJSON(run, task));
  return Json{{"id", run.id},
              {key(run, "workflow_id", "workflowId"), run.workflowId},
              {key(run, "workflow_version_id", "workflowVersionId"), run.workflowVersionId},
              {key(run, "current_applicant_task", "currentApplicantTask"),
               state.currentTask ? taskJSON(run, *state.currentTask) : Json()},
              {key(run, "remaining_applicant_tasks", "remainingApplicantTasks"), remaining},
              {key(run, "interactive_tasks_status", "interactiveTasksStatus"), state.status}};
}

// The claims of a compact token, without checking its signature.
std::optional<Json> tokenClaims(const std::string& authorization) {
  const std::string prefix = "Bearer ";
  if (!authorization.starts_with(prefix)) return std::nullopt;
  const std::string token = authorization.substr(prefix.size());
  const auto first = token.find('.');
  // When there is no first dot the search starts at npos and finds nothing, so both positions fail
  // the check below together.
  const auto second = token.find('.', first == std::string::npos ? first : first + 1);
  if (first == std::string::npos || second == std::string::npos) return std::nullopt;
  std::string body = token.substr(first + 1, second - first - 1);
  // Tokens use the URL alphabet without padding, so the standard characters and the padding are
  // put back before decoding: a body of 22 characters gets two "=" to make 24.
  std::replace(body.begin(), body.end(), '-', '+');
  std::replace(body.begin(), body.end(), '_', '/');
  while (body.size() % 4 != 0) body += '=';
  const auto bytes = platform::Data::fromBase64(body);
  if (!bytes) return std::nullopt;
  try {
    return Json::parse(bytes->toString());
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// Trims the surrounding white space, such as the newline at the end of a key file, and accepts the
// text if it decodes to exactly 32 bytes. Blank text gives nothing.
std::optional<platform::Data> keyFromText(std::string text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  const auto last = text.find_last_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  auto key = platform::Data::fromBase64(text.substr(first, last - first + 1));
  if (!key || key->size() != 32) return std::nullopt;
  return key;
}

// The kit's own signing-key setting, so the demo needs it set only once.
std::optional<platform::Data> keyFromEnvironment() {
  // The key given directly goes before the file. Once this variable has a value the file is not
  // consulted, even when that value is not a valid key.
  if (auto text = platform::ProcessInfo::environmentValue("KIT_UPLOAD_SIGNING_KEY")) {
    return keyFromText(*text);
  }
  if (auto path = platform::ProcessInfo::environmentValue("KIT_UPLOAD_SIGNING_KEY_FILE")) {
    std::ifstream file(*path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return keyFromText(contents.str());
  }
  return std::nullopt;
}

}  // namespace

// Stored names are already in lower case (see recordOf), so just the wanted name is converted. The
// first of several equal headers is returned. An absent header and an empty one both give an empty
// string; hasHeader tells them apart.
std::string RecordedRequest::header(const std::string& name) const {
  const std::string wanted = lower(name);
  for (const auto& [key, value] : headers) {
    if (key == wanted) return value;
  }
  return {};
}

bool RecordedRequest::hasHeader(const std::string& name) const {
  const std::string wanted = lower(name);
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& entry) { return entry.first == wanted; });
}

struct SandboxService::Impl {
  SandboxConnections connections;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
  bool secure = false;

  // Guards the fields below it. The server, thread, port and secure flag above are outside it, so
  // starting and stopping must not overlap with each other or with port() and baseURL().
  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool stopRequested = false;
  std::vector<Script> scripts;
  std::deque<RecordedRequest> received;
  // The sum of sizeOf over the received requests. It has to change with every request added or
  // dropped, or the recording limit would be applied to a wrong total.
  std::size_t receivedSize = 0;
  std::size_t recordingLimit = std::size_t{64} << 20;
  std::string sdkConfiguration = "{}";
  std::string applicantConsents = "[]";
  std::map<std::string, RunProgress> runs;
  // Taken from the environment at construction and replaced by setUploadSigningKey. Without a key,
  // an upload that carries a signature or nonce is refused.
  std::optional<platform::Data> signingKey = keyFromEnvironment();
  std::string translationsFolder = SANDBOX_TRANSLATIONS_PATH;
  std::string pagesFolder = SANDBOX_PAGES_PATH;
  std::vector<std::tuple<std::string, std::string, Handler>> handlers;
  Observer observer;
  std::size_t maxBodySize = std::size_t{64} << 20;

  // Counts the text a request holds, not the overhead of its containers. A request must give the
  // same size when it is dropped as when it was added, so stored requests are not to be altered.
  static std::size_t sizeOf(const RecordedRequest& recorded) {
    std::size_t size = recorded.method.size() + recorded.path.size() + recorded.body.size();
    for (const auto& [key, value] : recorded.query) size += key.size() + value.size();
    for (const auto& [name, value] : recorded.headers) size += name.size() + value.size();
    for (const auto& part : recorded.parts) {
      size +=
          part.name.size() + part.filename.size() + part.contentType.size() + part.content.size();
    }
    return size;
  }

  // Lock held.
  void record(const RecordedRequest& recorded) {
    received.push_back(recorded);
    receivedSize += sizeOf(recorded);
    forgetOldest();
  }

  // Keeps the newest requests within the recording limit. Lock held.
  void forgetOldest() {
    // The newest request stays even when it alone is over the limit. With a limit of 100 and sizes
    // 60, 30 and 50, the total of 140 drops the 60 and settles at 80.
    while (receivedSize > recordingLimit && received.size() > 1) {
      receivedSize -= sizeOf(received.front());
      received.pop_front();
    }
  }

  RecordedRequest recordOf(const httplib::Request& request) const {
    RecordedRequest recorded;
    recorded.method = request.method;
    // Drops the query: "/a?b=1" becomes "/a". The path stays percent-encoded here, which is the
    // form that scripts, handlers and requests(path) compare with.
    recorded.path = request.target.substr(0, request.target.find('?'));
    // A query parameter given twice keeps its last value, while repeated headers are each kept.
    for (const auto& [key, value] : request.params) recorded.query[key] = value;
    for (const auto& [key, value] : request.headers)
      recorded.headers.emplace_back(lower(key), value);
    recorded.body = request.body;
    for (const auto& [name, file] : request.files) {
      recorded.parts.push_back({file.name, file.filename, file.content_type, file.content});
    }
    return recorded;
  }

  // The scripted answer for the request, if any. Called with the lock held.
  std::optional<ScriptedResponse> scripted(const std::string& method, const std::string& path) {
    // The first match wins. Exact scripts are inserted at the front of the list and prefix scripts
    // at its end, so an exact path goes before any prefix that also covers it.
    for (auto& script : scripts) {
      const bool matches = script.prefix ? path.starts_with(script.path) : path == script.path;
      if (script.method != method || !matches || script.responses.empty()) continue;
      // The last response repeats once the list is used up: with two responses, successive
      // requests get index 0, 1, 1 and so on.
      const std::size_t index = std::min(script.served, script.responses.size() - 1);
      ++script.served;
      return script.responses[index];
    }
    return std::nullopt;
  }

  // Moves the run on when `taskId` is its current task. Lock held.
  void complete(RunProgress& progress, const std::string& taskId) {
    const auto& states = progress.run.states;
    if (progress.cursor >= states.size()) return;
    const auto& current = states[progress.cursor].currentTask;
    // Another task's id leaves the run where it is, and so does completing the task of the last
    // state. A completion sent twice therefore moves the run once, unless the next state has the
    // same task id.
    if (current && current->id == taskId && progress.cursor + 1 < states.size()) {
      ++progress.cursor;
    }
  }

  // The built-in answer, if the request is one the kit makes. Lock held.
  std::optional<ScriptedResponse> builtIn(const httplib::Request& request,
                                          RecordedRequest& recorded) {
    const auto s = segmentsOf(recorded.path);
    const std::string& method = request.method;
    // Compares the whole path segment by segment, where "*" stands for exactly one segment of any
    // content. The counts must agree, so a trailing slash, which adds an empty segment, prevents a
    // match.
    const auto is = [&](std::initializer_list<const char*> expected) {
      if (s.size() != expected.size()) return false;
      std::size_t i = 0;
      for (const char* segment : expected) {
        if (segment[0] != '*' && s[i] != segment) return false;
        ++i;
      }
      return true;
    };

    if (method == "POST" && is({"v3.6", "sdk", "configurations"})) {
      return ScriptedResponse(200, sdkConfiguration);
    }
    if (method == "GET" && is({"v3.6", "workflow_runs", "*"})) {
      auto found = runs.find(s[2]);
      if (found == runs.end() || found->second.run.states.empty()) return std::nullopt;
      auto& progress = found->second;
      const auto& state = progress.run.states[progress.cursor];
      ScriptedResponse answer = json(200, runStateJSON(progress.run, state));
      // A state without a current task has nothing to complete, so being polled is what moves it
      // on: it is shown once and the next poll sees the following state. The answer was built
      // beforehand and still shows the old state. The last state repeats for as long as it is
      // polled.
      if (!state.currentTask && progress.cursor + 1 < progress.run.states.size()) {
        ++progress.cursor;
      }
      return answer;
    }
    if (method == "POST" && is({"v3.6", "workflow_runs", "*", "tasks", "*", "complete"})) {
      auto found = runs.find(s[2]);
      if (found == runs.end()) return std::nullopt;
      // The answer is the same whether or not the task was the current one; a later poll of the
      // run shows if it moved.
      complete(found->second, s[4]);
      return json(200, Json::object());
    }
    if (method == "GET" && is({"v3.6", "sdk", "configuration", "ios", "*", "*"})) {
      // The request names a workflow and its version, not a run. When several runs share both, the
      // one whose id sorts first supplies the settings.
      for (const auto& [id, progress] : runs) {
        if (progress.run.workflowId == s[4] &&
            std::to_string(progress.run.workflowVersionId) == s[5]) {
          return json(200, Json{{"disable_welcome_screen", progress.run.disableWelcomeScreen},
                                {"use_code_configurations", progress.run.useCodeConfigurations}});
        }
      }
      return std::nullopt;
    }
    if (method == "POST" && is({"v3.6", "documents_capture_task", "complete"})) {
      // The task is named in a header and its run is not named, so the completion is offered to
      // every run. Those whose current task has this id move on, which is why task ids should
      // differ between runs.
      const std::string taskId = recorded.header("X-PRALIX-WORKFLOW-TASK-ID");
      for (auto& [id, progress] : runs) complete(progress, taskId);
      return json(200, Json::object());
    }
    if (method == "PATCH" && is({"v3.5", "applicants", "*", "location"})) {
      return json(200, Json::object());
    }
    if (method == "GET" && is({"v3.5", "applicants", "*", "consents"})) {
      return ScriptedResponse(200, applicantConsents);
    }
    if (method == "POST" && (is({"v4", "sdk", "analytics"}) || is({"v4", "sdk", "errors"}))) {
      return json(200, Json::object());
    }
    // Takes a multipart POST to any path the routes above have not claimed, so a more specific
    // POST route has to stand before this line.
    if (method == "POST" && request.is_multipart_form_data()) return upload(request, recorded);
    // The three or four segments allow a file directly under i18n or one folder further down; the
    // names after the first two are looked up in the folder.
    if (method == "GET" && s.size() >= 3 && s.size() <= 4 && s[0] == "capture" && s[1] == "i18n") {
      return folderFile(translationsFolder, {s.begin() + 2, s.end()}, kTranslationFileKinds);
    }
    if (method == "GET" && s.size() >= 4 && s.size() <= 5 && s[0] == "capture" &&
        s[1] == "bridge" && s[2] == kBridgeVersion) {
      return folderFile(pagesFolder, {s.begin() + 3, s.end()}, kPageFileKinds);
    }
    if (method == "GET" && is({"lottie", "1.0.0", "index.html"})) {
      return folderFile(pagesFolder, {"lottie-player.html"}, kPageFileKinds);
    }
    return std::nullopt;
  }

  // A file of the folder of one of the kinds; nothing for a name that is
  // not one plain file name (decoded segments may hold "/" or be "..").
  static std::optional<ScriptedResponse> folderFile(const std::string& folder,
                                                    const std::vector<std::string>& names,
                                                    std::span<const FileKind> kinds) {
    std::string relative;
    for (const auto& name : names) {
      if (name.empty() || name == "." || name == ".." ||
          name.find_first_of("/\\") != std::string::npos) {
        return std::nullopt;
      }
      relative += "/" + name;
    }
    const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const FileKind& entry) {
      // The ending is checked before the file is opened, so a file of another kind gets the same
      // result as one that does not exist.
      return relative.ends_with(entry.first);
    });
    if (kind == kinds.end()) return std::nullopt;
    std::ifstream file(folder + relative, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    ScriptedResponse answer(200, contents.str());
    answer.contentType = kind->second;
    return answer;
  }

  // Lock held.
  ScriptedResponse upload(const httplib::Request& request, RecordedRequest& recorded) const {
    const auto field = [&](const std::string& name) -> std::optional<std::string> {
      auto found = request.files.find(name);
      if (found == request.files.end()) return std::nullopt;
      return found->second.content;
    };
    const auto signature = field("signature");
    const auto nonce = field("capture_nonce");
    // An upload with neither field is accepted unchecked and signatureVerified is not set. With
    // just one of them the other counts as empty, and the check then fails.
    if (signature || nonce) {
      recorded.signatureVerified = verify(request, signature.value_or(""), nonce.value_or(""));
      if (!*recorded.signatureVerified) {
        return json(403, Json{{"error", "invalid signature"}});
      }
    }
    return json(201, Json{{"id", platform::UUID().uuidString()}});
  }

  // Repeats the client's signature and compares the Base64 text. The HMAC-SHA256 runs over the
  // file, the metadata and the nonce, in that order, with the applicant id followed by the signing
  // key as its key.
  bool verify(const httplib::Request& request, const std::string& signature,
              const std::string& nonce) const {
    if (!signingKey) return false;
    // The applicant id comes from the "app" claim inside "payload". A token that cannot be read,
    // or that lacks this text claim, fails the upload's check.
    const auto claims = tokenClaims(request.get_header_value("Authorization"));
    if (!claims || !claims->contains("payload") || !(*claims)["payload"].contains("app") ||
        !(*claims)["payload"]["app"].is_string()) {
      return false;
    }
    const std::string applicantId = (*claims)["payload"]["app"].get<std::string>();
    // The nonce must be the applicant id followed by at least one digit: for "abc", "abc17" passes
    // while "abc" and "abc1x" fail. The minimum keeps substr from throwing when the nonce is
    // shorter than the id.
    const std::string digits = nonce.substr(std::min(nonce.size(), applicantId.size()));
    if (!nonce.starts_with(applicantId) || digits.empty() ||
        !std::all_of(digits.begin(), digits.end(),
                     [](unsigned char c) { return std::isdigit(c); })) {
      return false;
    }
    std::string message;
    // The signed file is the first part that has a file name. The parts are ordered by field name,
    // not by arrival, so an upload with several files is checked against the one whose field sorts
    // first.
    for (const auto& [name, part] : request.files) {
      if (!part.filename.empty()) {
        message = part.content;
        break;
      }
    }
    if (auto metadata = request.files.find("sdk_metadata"); metadata != request.files.end()) {
      message += metadata->second.content;
    }
    message += nonce;
    platform::Data key = platform::Data::fromString(applicantId);
    key.bytes.insert(key.bytes.end(), signingKey->bytes.begin(), signingKey->bytes.end());
    const auto expected = platform::crypto::hmacSha256(platform::Data::fromString(message), key)
                              .base64EncodedString();
    return expected == signature;
  }

  // The handler for the request, if any. Lock held.
  Handler handlerFor(const std::string& method, const std::string& path) const {
    // The first handler registered wins, so a narrower prefix must be registered before a wider
    // one. The handler is returned as a copy, which can be called after the lock is released.
    for (const auto& [handlerMethod, prefix, answer] : handlers) {
      if (handlerMethod == method && path.starts_with(prefix)) return answer;
    }
    return nullptr;
  }

  void handle(const httplib::Request& request, httplib::Response& response) {
    RecordedRequest recorded = recordOf(request);
    std::optional<ScriptedResponse> answer;
    Handler handler;
    Observer observing;
    {
      // The handler and the observer are copied under the lock and called outside it. They may
      // then call the service's own methods, which take the same mutex and would otherwise block
      // for good.
      std::lock_guard lock(mutex);
      handler = handlerFor(request.method, recorded.path);
      observing = observer;
    }
    if (handler) answer = handler(recorded);
    {
      std::lock_guard lock(mutex);
      if (!answer) answer = scripted(request.method, recorded.path);
      // An answer marked builtIn lends just its delay: its status and body are replaced by the
      // built-in reply. If there is no such reply, the request ends as a 404 without the delay.
      if (!answer || answer->builtIn) {
        const auto delay = answer ? answer->delay : std::chrono::milliseconds(0);
        answer = builtIn(request, recorded);
        if (answer) answer->delay = delay;
      }
      // Comes after builtIn, because an upload notes the result of its signature check in the
      // record, and before the answer is sent, so that a client holding its answer can count on
      // the request being recorded.
      record(recorded);
    }
    if (!answer) {
      answer = json(404, Json{{"error", "no answer for " + request.method + " " + recorded.path}});
    }
    if (observing) observing(recorded, *answer);
    if (answer->delay.count() > 0) {
      std::unique_lock lock(mutex);
      // Waiting releases the mutex, so other requests go on meanwhile. stop() sets the flag and
      // ends the wait early.
      stopping.wait_for(lock, answer->delay, [&] { return stopRequested; });
    }
    response.status = answer->status;
    for (const auto& [name, value] : answer->headers) response.set_header(name, value);
    if (answer->dripInterval.count() > 0 || answer->closeAfter) {
      sendInPieces(response, *answer);
      return;
    }
    response.set_content(answer->body, answer->contentType);
  }

  void sendInPieces(httplib::Response& response, const ScriptedResponse& answer) {
    // The library calls the provider after this function has returned, when the answer no longer
    // exists. The provider therefore shares ownership of the body and copies the other values.
    auto body = std::make_shared<const std::string>(answer.body);
    const auto interval = answer.dripInterval;
    const std::size_t piece =
        interval.count() > 0 ? std::max<std::size_t>(answer.dripSize, 1) : body->size();
    // The full body size is still announced, so a client can tell that an answer was cut short.
    // With a body of 100 bytes, closeAfter 40 and dripSize 25, it gets 25 bytes, then 15, and then
    // the connection breaks off. A dripSize of 0 counts as 1, as an empty piece would make no
    // progress.
    const std::size_t end = std::min(answer.closeAfter.value_or(body->size()), body->size());
    response.set_content_provider(
        body->size(), answer.contentType,
        [this, body, interval, piece, end](std::size_t offset, std::size_t,
                                           httplib::DataSink& sink) {
          if (offset >= end) return false;  // breaks the connection off
          if (interval.count() > 0) {
            std::unique_lock lock(mutex);
            if (stopping.wait_for(lock, interval, [&] { return stopRequested; })) return false;
          }
          const std::size_t count = std::min(piece, end - offset);
          return sink.write(body->data() + offset, count);
        });
  }

  // Reads the body itself to hold no more of it than the limit allows, also
  // when it is chunked or compressed; past the limit the rest is read and
  // dropped, so that the client gets its answer before the connection ends.
  void receive(const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader& reader) {
    // Read once, so a changed limit applies from the next request on and the lock is not held
    // while a slow client sends its body.
    const std::size_t limit = [&] {
      std::lock_guard lock(mutex);
      return maxBodySize;
    }();
    httplib::Request whole = request;
    std::size_t size = 0;
    // The size goes on growing past the limit, so nothing is kept after the first piece that does
    // not fit. With a limit of 10, pieces of 6, 6 and 2 bytes bring it to 6, 12 and 14, and just
    // the first is kept.
    const auto fits = [&](std::size_t length) {
      size += length;
      return size <= limit;
    };
    bool read = false;
    if (request.is_multipart_form_data()) {
      std::string* content = nullptr;
      read = reader(
          [&](const httplib::MultipartFormData& part) {
            // The names count as well, so that a great many empty parts also reach the limit.
            const bool kept =
                fits(part.name.size() + part.filename.size() + part.content_type.size());
            // Points at the stored part that the data callback below appends to, or is null for a
            // dropped part. Adding further parts to the multimap does not move the stored ones, so
            // the pointer stays valid.
            content = kept ? &whole.files.emplace(part.name, part)->second.content : nullptr;
            return true;
          },
          [&](const char* data, std::size_t length) {
            // The length is counted first, so the data of a dropped part still adds to the size.
            if (fits(length) && content) content->append(data, length);
            return true;
          });
    } else {
      read = reader([&](const char* data, std::size_t length) {
        if (fits(length)) whole.body.append(data, length);
        return true;
      });
    }
    // Checked before the read result, so a body over the limit is answered with 413 in either
    // case. Neither this answer nor the 400 passes through handle, so such a request is not
    // recorded or observed.
    if (size > limit) {
      response.status = 413;
      response.set_content(
          Json{{"error", "a body of more than " + std::to_string(limit) + " bytes"}}.dump(),
          "application/json");
    } else if (!read) {
      response.status = 400;
    } else {
      handle(whole, response);
    }
  }

  int listen(int requestedPort) {
    auto handler = [this](const httplib::Request& request, httplib::Response& response) {
      handle(request, response);
    };
    auto bodyHandler = [this](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
      receive(request, response, reader);
    };
    // A request without a length or chunked encoding has no body; answer it
    // before the server waits for one (a PATCH without a body would
    // otherwise time out).
    server->set_pre_routing_handler(
        [this](const httplib::Request& request, httplib::Response& response) {
          if (request.has_header("Content-Length") ||
              request.get_header_value("Transfer-Encoding") == "chunked") {
            return httplib::Server::HandlerResponse::Unhandled;
          }
          handle(request, response);
          return httplib::Server::HandlerResponse::Handled;
        });
    // Matches every path, which leaves the choice of an answer, including the 404, to handle.
    const std::string any = R"(/.*)";
    server->Get(any, handler);
    server->Post(any, bodyHandler);
    server->Put(any, bodyHandler);
    server->Patch(any, bodyHandler);
    server->Delete(any, bodyHandler);
    {
      std::lock_guard lock(mutex);
      // An earlier stop() left the flag set; with it, each delay would end at once and dripped
      // answers would break off.
      stopRequested = false;
    }
    // Lifts the refusal of new connections that closeAll put in place, so a stopped service can
    // start again.
    connections.open();
    // Binding happens on the caller's thread, so a failure reaches the caller as an exception,
    // before there is a thread to join.
    port = SandboxConnections::bind(*server, requestedPort);
    if (port <= 0) throw std::runtime_error("The sandbox service could not bind its port");
    thread = std::thread([this] {
      platform::nameThisThread("sandbox listen");
      server->listen_after_bind();
    });
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port;
  }
};

SandboxService::SandboxService() : impl_(std::make_unique<Impl>()) {}

// The listening thread has to be joined before the members go: destroying a joinable std::thread
// ends the process.
SandboxService::~SandboxService() {
  stop();
}

// A service that is running must be stopped before it is started again. This replaces the server
// its thread is using, and assigning over a joinable std::thread ends the process.
int SandboxService::start(int port) {
  impl_->server = impl_->connections.makeServer();
  impl_->secure = false;
  return impl_->listen(port);
}

// Throws before anything starts when the certificate or its key cannot be loaded.
int SandboxService::startTLS(const SandboxCertificate& certificate, int port) {
  impl_->server = impl_->connections.makeServer(certificate);
  impl_->secure = true;
  return impl_->listen(port);
}

void SandboxService::stop() {
  {
    // The flag changes under the lock so that a delayed answer cannot test it, miss the
    // notification and then sleep out its full delay.
    std::lock_guard lock(impl_->mutex);
    impl_->stopRequested = true;
  }
  impl_->stopping.notify_all();
  // Close the clients' connections first: stopping the server waits for them.
  impl_->connections.closeAll();
  // Both checks allow a stop before any start, as well as a second one, which the destructor makes
  // after an explicit stop.
  if (impl_->server) impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

void SandboxService::setRequestReadTimeout(std::chrono::milliseconds timeout) {
  impl_->connections.setReadTimeout(timeout);
}

void SandboxService::setMaxRequestBodySize(std::size_t bytes) {
  std::lock_guard lock(impl_->mutex);
  impl_->maxBodySize = bytes;
}

void SandboxService::setRecordingLimit(std::size_t bytes) {
  std::lock_guard lock(impl_->mutex);
  impl_->recordingLimit = bytes;
  // A lower limit takes effect at once, not with the next request.
  impl_->forgetOldest();
}

int SandboxService::port() const {
  return impl_->port;
}

std::string SandboxService::baseURL() const {
  return std::string(impl_->secure ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(impl_->port);
}

// Replaces an earlier script for the same method and exact path, and the new one starts from its
// first response. A prefix script with the same text is left alone. An empty list of responses
// removes the script in effect, since matching passes over it.
void SandboxService::script(const std::string& method, const std::string& path,
                            std::vector<ScriptedResponse> responses) {
  std::lock_guard lock(impl_->mutex);
  std::erase_if(impl_->scripts,
                [&](const Script& s) { return s.method == method && s.path == path && !s.prefix; });
  impl_->scripts.insert(impl_->scripts.begin(), Script{method, path, false, std::move(responses)});
}

void SandboxService::scriptPrefix(const std::string& method, const std::string& prefix,
                                  std::vector<ScriptedResponse> responses) {
  std::lock_guard lock(impl_->mutex);
  std::erase_if(impl_->scripts, [&](const Script& s) {
    return s.method == method && s.path == prefix && s.prefix;
  });
  // Goes to the end of the list, so among overlapping prefixes the one scripted earlier wins.
  impl_->scripts.push_back(Script{method, prefix, true, std::move(responses)});
}

// The text becomes the response body as it stands and is not checked to be JSON.
void SandboxService::setSDKConfiguration(std::string json) {
  std::lock_guard lock(impl_->mutex);
  impl_->sdkConfiguration = std::move(json);
}

void SandboxService::setApplicantConsents(std::string json) {
  std::lock_guard lock(impl_->mutex);
  impl_->applicantConsents = std::move(json);
}

// Every task is checked before the lock is taken and the run stored, so a refused run leaves the
// service as it was, and a mistake shows here rather than in the middle of a poll.
void SandboxService::addWorkflowRun(SandboxWorkflowRun run) {
  for (const auto& state : run.states) {
    std::vector<const SandboxTask*> tasks;
    if (state.currentTask) tasks.push_back(&*state.currentTask);
    for (const auto& task : state.remainingTasks) tasks.push_back(&task);
    for (const auto* task : tasks) {
      if (!Json::accept(task->config) || !Json::accept(task->input)) {
        throw std::invalid_argument("Task " + task->id + " has a config or input that is not JSON");
      }
    }
  }
  std::lock_guard lock(impl_->mutex);
  // Copied first, because the run is moved from in the same call that needs its id.
  const std::string id = run.id;
  // A run with an id already in use replaces the earlier one and starts again at its first state.
  impl_->runs.insert_or_assign(id, RunProgress{std::move(run), 0});
}

void SandboxService::setUploadSigningKey(const std::string& base64Key) {
  // The text is checked before anything changes, so the previous key stays in use when this
  // throws.
  auto key = keyFromText(base64Key);
  if (!key) throw std::invalid_argument("An upload signing key is 32 bytes in Base64");
  std::lock_guard lock(impl_->mutex);
  impl_->signingKey = std::move(key);
}

void SandboxService::setTranslationsFolder(std::string folder) {
  std::lock_guard lock(impl_->mutex);
  impl_->translationsFolder = std::move(folder);
}

void SandboxService::setPagesFolder(std::string folder) {
  std::lock_guard lock(impl_->mutex);
  impl_->pagesFolder = std::move(folder);
}

// Handlers add up in the order of registration and go before scripts and built-in replies.
// Registering the same method and prefix again has no effect on requests, since the earlier
// handler still matches first.
void SandboxService::handle(const std::string& method, const std::string& prefix, Handler answer) {
  std::lock_guard lock(impl_->mutex);
  impl_->handlers.emplace_back(method, prefix, std::move(answer));
}

// Replaces the previous observer, though a request in progress may still call its own copy of it.
// What an observer refers to must therefore outlive such requests, for instance until stop() has
// returned.
void SandboxService::setObserver(Observer observer) {
  std::lock_guard lock(impl_->mutex);
  impl_->observer = std::move(observer);
}

// Returns copies, oldest first, which later requests do not change. Requests dropped to keep
// within the recording limit are missing from it.
std::vector<RecordedRequest> SandboxService::requests() const {
  std::lock_guard lock(impl_->mutex);
  return {impl_->received.begin(), impl_->received.end()};
}

// The path is compared as it was sent, percent-encoded and without its query.
std::vector<RecordedRequest> SandboxService::requests(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  std::vector<RecordedRequest> matching;
  for (const auto& request : impl_->received) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

// The size is reset along with the list, or later requests would be dropped too early. Scripts
// keep their place and runs keep their state.
void SandboxService::clearRequests() {
  std::lock_guard lock(impl_->mutex);
  impl_->received.clear();
  impl_->receivedSize = 0;
}

}  // namespace sandbox
