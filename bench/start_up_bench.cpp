// From startSDK to the first module's start: the checks and wiring on the
// caller's thread, the configuration, the translations and the capture run
// up to the first native module, against the local service answering at
// once. Beside it, the requests the run made before that module started
// (its configuration, translations and service checks; not the analytics
// that leave in the background) made again with plain libcurl on one
// reused handle. Goal: the kit adds less than 5 ms beyond them.
//
// Each iteration runs one classic flow of one native step, as a host does:
// this thread calls startSDK, presents the root container and pumps the
// main queue until the run has ended and the root container is gone; then
// the same requests go out through libcurl. "us" and "curl_us" are the
// medians, "added_ms" their difference: a warm start. The first iteration is
// the process's first startSDK (libraries, resources and connections all
// cold) beside plain libcurl's first requests on a new handle: "first_us",
// "first_curl_us" and "first_added_ms". The service has answered a request
// on a connection of its own before either is measured, so that its own
// first answer is counted against neither.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Core/assembly/shared_container.h"
#include "Core/foundation/flex_module_registration.h"
#include "Core/network/tests/network_test_support.h"
#include "Core/runtime/tests/inert_capture_module.h"
#include "bench/samples.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controllers/window.h"
#include "public-api/classic_parameters.h"
#include "public-api/face_photo.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the run starts it and finishes at once.
class StartProbe final : public core::testing::InertCaptureModule {
 public:
  core::ExecutionResult start(const core::JSON&, ContinuationSetup, std::stop_token) override {
    started = Clock::now();
    hasStarted = true;
    return core::ExecutionResult::skip();
  }
  Clock::time_point started;
  std::atomic<bool> hasStarted = false;
};

class ProbeRegistration final : public core::PXFlexModuleFactory {
 public:
  explicit ProbeRegistration(std::shared_ptr<StartProbe> probe) : probe_(std::move(probe)) {}
  std::optional<std::string> moduleName() const override { return "facePhoto"; }
  std::string moduleVersion() const override { return "1"; }
  std::shared_ptr<platform::RuntimeObject> captureModule() const override { return probe_; }

 private:
  std::shared_ptr<StartProbe> probe_;
};

size_t append(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// The same requests, one after the other, on one reused handle.
class PlainCurl {
 public:
  explicit PlainCurl(std::string baseURL)
      : handle_(curl_easy_init()), baseURL_(std::move(baseURL)) {
    curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, append);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &body_);
  }
  ~PlainCurl() { curl_easy_cleanup(handle_); }
  PlainCurl(const PlainCurl&) = delete;
  PlainCurl& operator=(const PlainCurl&) = delete;

  bool send(const sandbox::RecordedRequest& request) {
    body_.clear();
    std::string url = baseURL_ + request.path;
    char separator = '?';
    for (const auto& [name, value] : request.query) {
      url += separator + name + "=" + value;
      separator = '&';
    }
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) {
      if (name == "host" || name == "content-length" || name == "accept-encoding" ||
          name == "connection")
        continue;
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
    }
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers);
    if (request.method == "GET") {
      curl_easy_setopt(handle_, CURLOPT_HTTPGET, 1L);
      curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, nullptr);
    } else {
      curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, request.body.c_str());
      curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
      curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    const bool sent = curl_easy_perform(handle_) == CURLE_OK;
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);
    return sent;
  }

 private:
  CURL* handle_;
  std::string baseURL_;
  std::string body_;
};

// Analytics and error reports leave in the background: not on the way to
// the first module.
bool onTheWayToTheModule(const sandbox::RecordedRequest& request) {
  return request.path.rfind("/v4/sdk/", 0) != 0;
}

void StartUpAgainstPlainCurl(benchmark::State& state) {
  sandbox::SandboxService service;
  service.start();
  // Translations come from the local service too.
  ::setenv("KIT_CONTENT_HOST_URL", service.baseURL().c_str(), 1);
  auto probe = std::make_shared<StartProbe>();
  core::PXFlexModuleRegistration::registerModule(std::make_shared<ProbeRegistration>(probe));

  auto manager = std::make_shared<platform::di::ContainerManager>();
  auto container = std::make_shared<core::SharedContainer>(manager);
  auto presenter = std::make_shared<platform::ui::controllers::ViewController>();
  auto window = std::make_shared<platform::ui::controllers::Window>();
  window->setRootViewController(presenter);
  // A client and an applicant named by UUIDs, as in a real token, so that
  // the run's analytics events are mapped as a host's are.
  const std::string token =
      core::testing::makeToken(service.baseURL(), "0f8e5d2c-3b4a-4c6d-9e7f-1a2b3c4d5e6f",
                               "6a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d")
          .rawToken;
  {
    sandbox::RecordedRequest request;
    request.method = "GET";
    request.path = "/";
    PlainCurl warmUp(service.baseURL());
    if (!warmUp.send(request)) {
      state.SkipWithError("the local service did not answer");
      return;
    }
  }
  PlainCurl plain(service.baseURL());

  std::vector<std::chrono::nanoseconds> ours, curl;
  for (auto _ : state) {
    std::atomic<int> ended = 0;
    auto callbacks = std::make_shared<const portica::Callbacks>(
        [&](const portica::Callbacks::CaptureResults&) { ++ended; },
        [&](const portica::IdvError&) { ended += 100; },
        [&](portica::UserAction) { ended += 100; });
    auto parameters = std::make_shared<const portica::ClassicParameters>(
        token,
        std::vector<std::shared_ptr<const portica::Step>>{
            std::make_shared<const portica::FacePhoto>(
                std::nullopt, portica::FacePhoto::FacePhotoOptions{false})},
        portica::Configuration{});
    probe->hasStarted = false;
    const auto before = service.requests().size();

    const auto start = Clock::now();
    auto root = container->startSDK(parameters, callbacks);
    presenter->present(root, false);
    if (!platform::MainQueue::runUntil([&] { return probe->hasStarted.load(); },
                                       std::chrono::seconds(20))) {
      state.SkipWithError("the first module never started");
      break;
    }
    ours.push_back(probe->started - start);
    auto requests = service.requests();
    if (!platform::MainQueue::runUntil(
            [&] { return ended != 0 && !presenter->hasPresentedViewController(); },
            std::chrono::seconds(20)) ||
        ended != 1) {
      state.SkipWithError("the run did not end with onComplete");
      break;
    }

    // Those the run had made by the time the module started.
    requests.erase(requests.begin(), requests.begin() + static_cast<std::ptrdiff_t>(before));
    std::erase_if(requests, [](const auto& request) { return !onTheWayToTheModule(request); });
    const auto between = Clock::now();
    for (const auto& request : requests) {
      if (!plain.send(request)) state.SkipWithError("a plain request failed");
    }
    curl.push_back(Clock::now() - between);
    state.counters["requests"] = static_cast<double>(requests.size());
    std::string label;
    for (const auto& request : requests)
      label += (label.empty() ? "" : " ") + request.method + " " + request.path;
    state.SetLabel(label);
  }
  if (ours.empty()) return;
  const auto wall = bench::median(ours), curlWall = bench::median(curl);
  state.counters["us"] = static_cast<double>(wall.count()) / 1000;
  state.counters["curl_us"] = static_cast<double>(curlWall.count()) / 1000;
  state.counters["added_ms"] = static_cast<double>((wall - curlWall).count()) / 1e6;
  state.counters["first_us"] = static_cast<double>(ours.front().count()) / 1000;
  state.counters["first_curl_us"] = static_cast<double>(curl.front().count()) / 1000;
  state.counters["first_added_ms"] =
      static_cast<double>((ours.front() - curl.front()).count()) / 1e6;
  container.reset();
  manager->reset();
  service.stop();
}

}  // namespace

BENCHMARK(StartUpAgainstPlainCurl)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(50);

BENCHMARK_MAIN();
