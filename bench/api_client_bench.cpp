// One API call through the kit's client (resolve the request, add the default
// headers, encode the body, send, decode a 2 KB answer into its typed value)
// against plain libcurl sending the same bytes on one reused handle and
// reading the answer into the same typed value with nlohmann/json; over
// plain http and over TLS, to the same loopback server. Session: the kit's
// URL session alone, with the plain client's bytes and reading. Goal: the kit
// costs under 10% more per call than plain libcurl.
//
// "Time" is the wall time of a call; "CPU" is the calling thread's, the
// client's own cost (the server runs on other threads). The *AgainstPlainCurl
// runs alternate the two clients call by call and give the medians of both,
// wall ("us") and the calling thread's CPU ("cpu_us"), and their ratios:
// figures that hold up best on a busy machine.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Core/foundation/integration_metadata.h"
#include "Core/network/default_api_headers.h"
#include "Core/network/pralix_network_client.h"
#include "Core/network/session_configuration.h"
#include "Core/network/tests/network_test_support.h"
#include "bench/in_turns.h"
#include "bench/samples.h"
#include "platform/http/tests/loopback_server.h"
#include "platform/http/tests/temporary_certificate.h"

namespace {

using platform::field;

struct Task {
  std::string id;
  std::string taskDefId;
  std::string status;
  std::int64_t attempt = 0;
  bool required = false;
  static constexpr auto codingFields() {
    return std::tuple{field("id", &Task::id), field("taskDefId", &Task::taskDefId),
                      field("status", &Task::status), field("attempt", &Task::attempt),
                      field("required", &Task::required)};
  }
};

struct Run {
  std::string workflowRunId;
  std::string status;
  std::vector<Task> tasks;
  static constexpr auto codingFields() {
    return std::tuple{field("workflowRunId", &Run::workflowRunId), field("status", &Run::status),
                      field("tasks", &Run::tasks)};
  }
};

// The plain client's reading of the same answer, with nlohmann/json.
void from_json(const nlohmann::json& json, Task& task) {
  json.at("id").get_to(task.id);
  json.at("task_def_id").get_to(task.taskDefId);
  json.at("status").get_to(task.status);
  json.at("attempt").get_to(task.attempt);
  json.at("required").get_to(task.required);
}

void from_json(const nlohmann::json& json, Run& run) {
  json.at("workflow_run_id").get_to(run.workflowRunId);
  json.at("status").get_to(run.status);
  json.at("tasks").get_to(run.tasks);
}

struct Outcome {
  std::string result;
  std::int64_t score = 0;
  static constexpr auto codingFields() {
    return std::tuple{field("result", &Outcome::result), field("score", &Outcome::score)};
  }
};

// About 2 KB of JSON.
std::string answer() {
  nlohmann::json tasks = nlohmann::json::array();
  for (int i = 0; i < 18; ++i) {
    tasks.push_back({{"id", "task-" + std::to_string(i)},
                     {"task_def_id", "document_capture_" + std::to_string(i)},
                     {"status", i < 9 ? "completed" : "pending"},
                     {"attempt", i},
                     {"required", i % 2 == 0}});
  }
  return nlohmann::json{{"workflow_run_id", "run-1"}, {"status", "running"}, {"tasks", tasks}}
      .dump();
}

struct Completion : core::PralixRequest {
  core::PralixPath pralixPath() const override {
    return core::PralixPath::workflowComplete("run-1", "task-1");
  }
  core::RequestMethod method() const override { return core::RequestMethod::post; }
  std::optional<core::RequestBody> body() const override {
    return core::RequestBody::encodable(Outcome{"approved", 97});
  }
};

struct FixedApplication : core::ApplicationInfoProviding {
  std::string minimumOSVersion() const override { return "1"; }
  std::string targetVersion() const override { return "2"; }
  std::string applicationId() const override { return "com.example.host"; }
  std::string applicationVersion() const override { return "3"; }
};

// A loopback server answering the completion, over http or TLS, and the
// kit's client and the same request as plain bytes for it.
class Fixture {
 public:
  explicit Fixture(bool tls)
      : server_(tls ? platform::testing::tlsServer(*certificate_)
                    : std::make_unique<httplib::Server>()),
        answer_(answer()) {
    server_.routes().set_keep_alive_max_count(1'000'000);
    server_.routes().Post("/v3.6/workflow_runs/run-1/tasks/task-1/complete",
                          [this](const httplib::Request&, httplib::Response& res) {
                            // A type the server does not compress (its brotli
                            // would cost more than everything measured here).
                            res.set_content(answer_, "application/json; charset=utf-8");
                          });
    server_.start();

    base_ = std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(server_.port());
    const core::SDKToken token = core::testing::makeToken(base_);
    auto configuration = core::sessionConfiguration();
    configuration.trustedCertificateAuthorityFile = certificate_->certificateFile;
    headers_ = std::make_shared<core::DefaultAPIHeaders>(
        token, std::make_shared<core::IntegrationMetadataProvider>(),
        std::make_shared<FixedApplication>(), core::testing::apiEncoder());
    session_ = std::make_shared<const platform::URLSession>(configuration);
    client_ = std::make_unique<core::PralixNetworkClient>(
        core::testing::makeNetworkClient(core::NetworkOperationExecutor::defaultSleeper(),
                                         core::testing::apiEncoder(), session_),
        token, headers_, nullptr);

    // What the kit sends, for plain libcurl to send as it stands.
    const core::DefaultRequest resolved{.path = "/v3.6/workflow_runs/run-1/tasks/task-1/complete",
                                        .host = core::RequestHost::custom(base_),
                                        .method = core::RequestMethod::post,
                                        .body = Completion().body(),
                                        .headers = headers_->headers()};
    request_ =
        std::make_unique<platform::URLRequest>(resolved.urlRequest(core::testing::apiEncoder()));
  }

  const core::PralixNetworkClient& client() const { return *client_; }
  const platform::URLSession& session() const { return *session_; }
  const platform::URLRequest& request() const { return *request_; }
  const std::string& base() const { return base_; }
  const core::DefaultAPIHeaders& headers() const { return *headers_; }
  const std::string& certificateFile() const { return certificate_->certificateFile; }

 private:
  platform::testing::TemporaryCertificate certificate_;
  platform::testing::LoopbackServer server_;
  std::string answer_;
  std::string base_;
  std::shared_ptr<core::DefaultAPIHeaders> headers_;
  std::shared_ptr<const platform::URLSession> session_;
  std::unique_ptr<core::PralixNetworkClient> client_;
  std::unique_ptr<platform::URLRequest> request_;
};

Fixture& fixture(bool tls) {
  static Fixture plain(false), secure(true);
  return tls ? secure : plain;
}

size_t append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// The plain client's writing of the request's value, with nlohmann/json.
void to_json(nlohmann::json& json, const Outcome& outcome) {
  json = {{"result", outcome.result}, {"score", outcome.score}};
}

// One easy handle set up once and reused for every call; each call encodes
// the request's value, as the kit's does.
class PlainCurlClient {
 public:
  explicit PlainCurlClient(const Fixture& f) : handle_(curl_easy_init()) {
    const auto& request = f.request();
    for (const auto& [name, value] : request.allHTTPHeaderFields) {
      headers_ = curl_slist_append(headers_, (name + ": " + value).c_str());
    }
    headers_ = curl_slist_append(headers_, "Expect:");
    curl_easy_setopt(handle_, CURLOPT_URL, request.url.absoluteString().c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_CAINFO, f.certificateFile().c_str());
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &body_);
  }
  ~PlainCurlClient() {
    curl_slist_free_all(headers_);
    curl_easy_cleanup(handle_);
  }
  PlainCurlClient(const PlainCurlClient&) = delete;
  PlainCurlClient& operator=(const PlainCurlClient&) = delete;

  // False when the call failed.
  bool call() {
    body_.clear();
    request_ = nlohmann::json(Outcome{"approved", 97}).dump();
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, request_.data());
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request_.size()));
    if (curl_easy_perform(handle_) != CURLE_OK) return false;
    const Run run = nlohmann::json::parse(body_).get<Run>();
    benchmark::DoNotOptimize(run.tasks.size());
    return true;
  }

 private:
  CURL* handle_;
  curl_slist* headers_ = nullptr;
  std::string request_;
  std::string body_;
};

void callKit(const Fixture& f) {
  const Run run = f.client().send<Run>(Completion());
  benchmark::DoNotOptimize(run.tasks.size());
}

// The kit's session alone: the bytes plain libcurl sends, the same parse.
void callSession(const Fixture& f) {
  const auto [body, response] = f.session().data(f.request());
  // Over the bytes as characters, as the plain client parses its text:
  // nlohmann reads byte iterators through a slower adapter.
  const auto* text = reinterpret_cast<const char*>(body.bytes.data());
  const Run run = nlohmann::json::parse(text, text + body.bytes.size()).get<Run>();
  benchmark::DoNotOptimize(run.tasks.size());
}

void Kit(benchmark::State& state) {
  const Fixture& f = fixture(state.range(0) != 0);
  for (auto _ : state) callKit(f);
}

void Session(benchmark::State& state) {
  const Fixture& f = fixture(state.range(0) != 0);
  for (auto _ : state) callSession(f);
}

void PlainCurl(benchmark::State& state) {
  PlainCurlClient plain(fixture(state.range(0) != 0));
  for (auto _ : state) {
    if (!plain.call()) state.SkipWithError("request failed");
  }
}

// Wall time and the calling thread's CPU time.
struct Instant {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::chrono::nanoseconds cpu = threadCPUTime();

  static std::chrono::nanoseconds threadCPUTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  }
};

// `call` and plain libcurl in turns, which goes first alternating call by
// call, so that the machine's other load weighs on both alike: the medians
// of both, wall and CPU, and their ratios.
void againstPlainCurl(benchmark::State& state, void (*call)(const Fixture&)) {
  const Fixture& f = fixture(state.range(0) != 0);
  PlainCurlClient plain(f);
  bench::WallAndCPU ours, curl;
  for (auto _ : state) {
    const auto times = bench::timeInTurn<Instant>(
        ours.wall.size(), [&] { call(f); },
        [&] {
          if (!plain.call()) state.SkipWithError("request failed");
        });
    ours.add(times.oursStart, times.oursEnd);
    curl.add(times.theirsStart, times.theirsEnd);
  }
  bench::reportWallAndCPU(state, ours, "curl_", curl);
}

void KitAgainstPlainCurl(benchmark::State& state) {
  againstPlainCurl(state, callKit);
}

void SessionAgainstPlainCurl(benchmark::State& state) {
  againstPlainCurl(state, callSession);
}

// The client's parts alone: decoding the answer into its typed value against
// nlohmann/json doing the same, and resolving and building the request.
void DecodeAnswer(benchmark::State& state) {
  const std::string text = answer();
  const auto decoder = core::snakeDecoder();
  for (auto _ : state) benchmark::DoNotOptimize(decoder.decode<Run>(text).tasks.size());
}

void ParseAnswer(benchmark::State& state) {
  const std::string text = answer();
  for (auto _ : state) {
    benchmark::DoNotOptimize(nlohmann::json::parse(text).get<Run>().tasks.size());
  }
}

void BuildRequest(benchmark::State& state) {
  const Fixture& f = fixture(false);
  const auto encoder = core::testing::apiEncoder();
  for (auto _ : state) {
    const core::DefaultRequest resolved{.path = "/v3.6/workflow_runs/run-1/tasks/task-1/complete",
                                        .host = core::RequestHost::custom(f.base()),
                                        .method = core::RequestMethod::post,
                                        .body = Completion().body(),
                                        .headers = f.headers().headers()};
    benchmark::DoNotOptimize(resolved.urlRequest(encoder));
  }
}

BENCHMARK(DecodeAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParseAnswer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildRequest)->Unit(benchmark::kMicrosecond);
BENCHMARK(Kit)->ArgName("tls")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(Session)->ArgName("tls")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainCurl)->ArgName("tls")->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(KitAgainstPlainCurl)->ArgName("tls")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(SessionAgainstPlainCurl)->ArgName("tls")->Arg(0)->Arg(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
