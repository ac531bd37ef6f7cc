// One workflow step as the navigator takes it: store (the task's completion
// POST) then next (the run's GET, the mapping, the task's instruction and
// the prefetch configurations of the remaining tasks: 10 to 640 of them),
// against the local service answering at once; beside the same two requests
// made with plain libcurl on one reused handle, the run's answer parsed with
// nlohmann/json. Goal: the navigator's step costs the client at most twice
// the CPU of the plain requests, at every number of tasks.
//
// The service runs in a child process, so that its work (it compresses
// every answer, most of the CPU of a step) stays out of this process's CPU
// time, which is then the client's alone: its threads and the navigator's.
// StepAgainstPlainCurl takes the two in turns, which goes first alternating
// step by step, and gives the medians of wall time ("us", "curl_us",
// "ratio") and of this process's CPU time ("cpu_us", "curl_cpu_us",
// "cpu_ratio"); the wall ratio measures the service as much as the client.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Core/network/tests/network_test_support.h"
#include "Core/workflow/api_workflow_run_repository.h"
#include "Core/workflow/talven_navigator.h"
#include "bench/in_turns.h"
#include "bench/samples.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace {

constexpr const char* kRunPath = "/v3.6/workflow_runs/run-1";
constexpr const char* kCompletionPath = "/v3.6/workflow_runs/run-1/tasks/t0/complete";

nlohmann::json task(int index, const std::string& taskDefId, nlohmann::json config) {
  return {{"id", "t" + std::to_string(index)},
          {"task_def_id", taskDefId},
          {"config", std::move(config)},
          {"input", nlohmann::json::object()}};
}

// A run whose current task is a face photo, with `count` tasks of every
// mapper still to come.
std::string runAnswer(int count) {
  const std::vector<std::pair<std::string, nlohmann::json>> kinds = {
      {"upload_document_photo",
       {{"nfc_options", "Optional"},
        {"document_selection",
         {{{"document_type", "passport"}, {"issuing_country", "GBR"}, {"config", nullptr}}}}}},
      {"upload_face_motion", {{"show_intro", true}}},
      {"retry", {{"reason", "document"}}},
      {"proof_of_address", {{"capture_module", {{"module", "poa"}}}, {"region", "EU"}}},
      {"biometric_token_retrieval", nlohmann::json::object()}};
  nlohmann::json remaining = nlohmann::json::array();
  for (int i = 1; i <= count; ++i) {
    const auto& [kind, config] = kinds[static_cast<std::size_t>(i) % kinds.size()];
    remaining.push_back(task(i, kind, config));
  }
  return nlohmann::json{
      {"id", "run-1"},
      {"workflow_id", "workflow-1"},
      {"workflow_version_id", 7},
      {"current_applicant_task", task(0, "upload_face_photo", {{"show_intro", false}})},
      {"remaining_applicant_tasks", remaining},
      {"interactive_tasks_status", "running"}}
      .dump();
}

const core::JSON kFaceOutput =
    core::JSON::object({{"id", "5B1D4C2A-8F0E-4E3B-9A57-1C2D3E4F5A6B"}, {"variant", "standard"}});

struct NoConsent : core::UserConsentProcessing {
  bool doesUserRequireConsentPresentation(std::stop_token) const override { return false; }
};

// The local service in a child process of its own, ended with this object.
class ChildService {
 public:
  explicit ChildService(int taskCount) {
    int ports[2];
    if (pipe(ports) != 0) std::abort();
    child_ = fork();
    if (child_ < 0) std::abort();
    if (child_ == 0) {
      // Ends with the benchmark, whatever way that ends.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      // Its threads take the name, so a profile can leave them out.
      prctl(PR_SET_NAME, "bench-service");
      sandbox::SandboxService service;
      service.script("GET", kRunPath, {{200, runAnswer(taskCount)}});
      service.script("POST", kCompletionPath, {{200, "{}"}});
      const int port = service.start();
      if (write(ports[1], &port, sizeof port) != sizeof port) _exit(1);
      for (;;) pause();
    }
    close(ports[1]);
    int port = 0;
    if (read(ports[0], &port, sizeof port) != sizeof port) std::abort();
    close(ports[0]);
    baseURL_ = "http://127.0.0.1:" + std::to_string(port);
  }
  ~ChildService() {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  ChildService(const ChildService&) = delete;
  ChildService& operator=(const ChildService&) = delete;

  const std::string& baseURL() const { return baseURL_; }

 private:
  pid_t child_ = -1;
  std::string baseURL_;
};

class Fixture {
 public:
  explicit Fixture(int taskCount) : service_(taskCount) {
    token_ = core::testing::makeToken(service_.baseURL());
    auto store = std::make_shared<core::WorkflowTaskIdStore>();
    client_ = core::testing::makePralixNetworkClient(token_, sleeper_.sleeper(), store);
    navigator_ = std::make_shared<core::TalvenNavigator>(
        std::make_shared<NoConsent>(),
        std::make_shared<core::ApiWorkflowRunRepository>("run-1", client_,
                                                         std::chrono::milliseconds(1), nullptr),
        client_, store);
    stream_ = navigator_->instructions({});
    stream_.next();
  }

  // store, then next, then the element it yields.
  void step() {
    navigator_->store(kFaceOutput, {true}, {});
    navigator_->next({});
    const auto element = stream_.next();
    benchmark::DoNotOptimize(element->instruction().configuration.kind());
  }

  std::string url(const char* path) const { return service_.baseURL() + path; }
  const core::SDKToken& token() const { return token_; }

 private:
  ChildService service_;
  core::testing::RecordingSleeper sleeper_;
  core::SDKToken token_;
  std::shared_ptr<core::PralixNetworkClient> client_;
  std::shared_ptr<core::TalvenNavigator> navigator_;
  platform::Channel<core::CaptureInstruction> stream_;
};

size_t append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// The same two requests on one reused handle.
class PlainCurlStep {
 public:
  explicit PlainCurlStep(const Fixture& f)
      : handle_(curl_easy_init()),
        completionURL_(f.url(kCompletionPath)),
        runURL_(f.url(kRunPath)) {
    const std::vector<std::string> headers = {"Accept: application/json",
                                              "Content-Type: application/json",
                                              "Authorization: Bearer " + f.token().rawToken};
    for (const auto& header : headers) {
      headers_ = curl_slist_append(headers_, header.c_str());
    }
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
    // Compressed answers, as the kit's session asks for them.
    curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &body_);
  }
  ~PlainCurlStep() {
    curl_slist_free_all(headers_);
    curl_easy_cleanup(handle_);
  }
  PlainCurlStep(const PlainCurlStep&) = delete;
  PlainCurlStep& operator=(const PlainCurlStep&) = delete;

  bool step() {
    body_.clear();
    curl_easy_setopt(handle_, CURLOPT_URL, completionURL_.c_str());
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, completion_.c_str());
    if (curl_easy_perform(handle_) != CURLE_OK) return false;
    body_.clear();
    curl_easy_setopt(handle_, CURLOPT_URL, runURL_.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
    if (curl_easy_perform(handle_) != CURLE_OK) return false;
    benchmark::DoNotOptimize(nlohmann::json::parse(body_).size());
    return true;
  }

 private:
  CURL* handle_;
  curl_slist* headers_ = nullptr;
  std::string completionURL_, runURL_;
  std::string completion_ = R"({"data":[{"id":"5B1D4C2A-8F0E-4E3B-9A57-1C2D3E4F5A6B"}]})";
  std::string body_;
};

void NavigatorStep(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  for (auto _ : state) f.step();
}

void PlainCurl(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  PlainCurlStep plain(f);
  for (auto _ : state) {
    if (!plain.step()) state.SkipWithError("request failed");
  }
}

// Wall time and this process's CPU time (every thread of the client).
struct Instant {
  std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
  std::chrono::nanoseconds cpu = processCPUTime();

  static std::chrono::nanoseconds processCPUTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
  }
};

void StepAgainstPlainCurl(benchmark::State& state) {
  Fixture f(static_cast<int>(state.range(0)));
  PlainCurlStep plain(f);
  bench::WallAndCPU ours, curl;
  for (auto _ : state) {
    const auto times = bench::timeInTurn<Instant>(
        ours.wall.size(), [&] { f.step(); },
        [&] {
          if (!plain.step()) state.SkipWithError("request failed");
        });
    ours.add(times.oursStart, times.oursEnd);
    curl.add(times.theirsStart, times.theirsEnd);
  }
  bench::reportWallAndCPU(state, ours, "curl_", curl);
}

}  // namespace

// Every figure at every number of remaining tasks rests on at least 31
// samples: a step's cost grows with the tasks (about half a second of wall
// time a pair at 640 on a busy machine), so a time limit alone gave the
// largest counts two or three. Smaller counts take more, about as long.
int samplesAt(int tasks) {
  return std::max(31, 6400 / tasks);
}

int main(int argc, char** argv) {
  const std::pair<const char*, void (*)(benchmark::State&)> families[] = {
      {"NavigatorStep", NavigatorStep},
      {"PlainCurl", PlainCurl},
      {"StepAgainstPlainCurl", StepAgainstPlainCurl}};
  for (const auto& [name, run] : families) {
    for (const int tasks : {10, 40, 160, 640}) {
      benchmark::RegisterBenchmark(name, run)
          ->ArgName("tasks")
          ->Arg(tasks)
          ->Iterations(samplesAt(tasks))
          ->UseRealTime()
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
