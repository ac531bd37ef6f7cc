// One workflow step as the navigator takes it: store (the task's completion
// POST) then next (the run's GET, the mapping, the task's instruction and
// the prefetch configurations of ten remaining tasks), against the local
// service answering at once; beside the same two requests made with plain
// libcurl on one reused handle, the run's answer parsed with nlohmann/json.
// Goal: the navigator's step costs at most twice the plain requests.
//
// StepAgainstPlainCurl alternates the two step by step and gives the medians
// ("us", "curl_us") and their ratio.

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Core/network/tests/network_test_support.h"
#include "Core/workflow/api_workflow_run_repository.h"
#include "Core/workflow/talven_navigator.h"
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

// A run whose current task is a face photo, with ten tasks of every mapper
// still to come.
std::string runAnswer() {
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
  for (int i = 1; i <= 10; ++i) {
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

class Fixture {
 public:
  Fixture() {
    service_.script("GET", kRunPath, {{200, runAnswer()}});
    service_.script("POST", kCompletionPath, {{200, "{}"}});
    service_.start();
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
  sandbox::SandboxService service_;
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

std::chrono::nanoseconds median(std::vector<std::chrono::nanoseconds> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

void NavigatorStep(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) f.step();
}

void PlainCurl(benchmark::State& state) {
  Fixture f;
  PlainCurlStep plain(f);
  for (auto _ : state) {
    if (!plain.step()) state.SkipWithError("request failed");
  }
}

void StepAgainstPlainCurl(benchmark::State& state) {
  Fixture f;
  PlainCurlStep plain(f);
  std::vector<std::chrono::nanoseconds> ours, curl;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    f.step();
    const auto between = std::chrono::steady_clock::now();
    if (!plain.step()) state.SkipWithError("request failed");
    ours.push_back(between - start);
    curl.push_back(std::chrono::steady_clock::now() - between);
  }
  const auto wall = median(ours), curlWall = median(curl);
  state.counters["us"] = static_cast<double>(wall.count()) / 1000;
  state.counters["curl_us"] = static_cast<double>(curlWall.count()) / 1000;
  state.counters["ratio"] =
      static_cast<double>(wall.count()) / static_cast<double>(curlWall.count());
}

}  // namespace

BENCHMARK(NavigatorStep)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainCurl)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(StepAgainstPlainCurl)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
