// From Umbrix::start to the loading screen's first frame, against startSDK
// alone. A host's start: the entry object made and `start` presenting the
// root screen full screen without animation, then the whole window painted
// at scale 2 as the desktop window paints a frame. Beside it startSDK on
// the same shared container, the root screen neither presented nor
// painted. Goal: the first frame at most one 60 Hz frame (16.7 ms) after
// what startSDK alone takes ("added_ms", the difference of the medians).
//
// Each iteration is one classic run of one native step against the local
// service, whose module finishes at once; the run is left to end (and its
// screen to go) outside the timed part, so each start begins from rest.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Core/assembly/shared_container.h"
#include "Core/foundation/flex_module_registration.h"
#include "Core/network/tests/network_test_support.h"
#include "Core/runtime/tests/inert_capture_module.h"
#include "bench/samples.h"
#include "entry/umbrix.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/controllers/view_controller.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/screen/window_painter.h"
#include "public-api/classic_parameters.h"
#include "public-api/face_photo.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::ui::controllers::ModalPresentationStyle;
using platform::ui::controllers::ViewController;
using platform::ui::controllers::Window;

// Finishes the run as soon as it reaches the module.
class SkippingModule final : public core::testing::InertCaptureModule {
 public:
  core::ExecutionResult start(const core::JSON&, ContinuationSetup, std::stop_token) override {
    return core::ExecutionResult::skip();
  }
};

class SkippingRegistration final : public core::PXFlexModuleFactory {
 public:
  std::optional<std::string> moduleName() const override { return "facePhoto"; }
  std::string moduleVersion() const override { return "1"; }
  std::shared_ptr<platform::RuntimeObject> captureModule() const override { return module_; }

 private:
  std::shared_ptr<SkippingModule> module_ = std::make_shared<SkippingModule>();
};

struct Rig {
  Rig() {
    service.start();
    ::setenv("KIT_CONTENT_HOST_URL", service.baseURL().c_str(), 1);
    core::PXFlexModuleRegistration::registerModule(std::make_shared<SkippingRegistration>());
    window->setRootViewController(presenter);
    window->layoutIfNeeded();
    token = core::testing::makeToken(service.baseURL()).rawToken;
  }
  ~Rig() { service.stop(); }

  std::shared_ptr<const portica::SdkParameters> parameters() const {
    return std::make_shared<const portica::ClassicParameters>(
        token,
        std::vector<std::shared_ptr<const portica::Step>>{
            std::make_shared<const portica::FacePhoto>(
                std::nullopt, portica::FacePhoto::FacePhotoOptions{false})},
        portica::Configuration{});
  }
  std::shared_ptr<const portica::Callbacks> callbacks() {
    ended = 0;
    return std::make_shared<const portica::Callbacks>(
        [this](const portica::Callbacks::CaptureResults&) { ++ended; },
        [this](const portica::IdvError&) { ended += 100; },
        [this](portica::UserAction) { ended += 100; });
  }
  // The run ended with onComplete and its screen is gone.
  bool runEnded() {
    return platform::MainQueue::runUntil(
               [&] { return ended != 0 && !presenter->hasPresentedViewController(); },
               std::chrono::seconds(20)) &&
           ended == 1;
  }

  sandbox::SandboxService service;
  std::string token;
  std::shared_ptr<ViewController> presenter = std::make_shared<ViewController>();
  std::shared_ptr<Window> window = std::make_shared<Window>();
  std::atomic<int> ended = 0;
};

void report(benchmark::State& state, const std::vector<std::chrono::nanoseconds>& times) {
  if (times.empty()) return;
  state.counters["median_us"] = static_cast<double>(bench::median(times).count()) / 1000;
}

void BM_StartToFirstFrame(benchmark::State& state) {
  Rig rig;
  std::vector<std::chrono::nanoseconds> times;
  for (auto _ : state) {
    auto parameters = rig.parameters();
    auto callbacks = rig.callbacks();
    const auto start = Clock::now();
    auto kit = std::make_shared<umbrix::Umbrix>(std::move(parameters), std::move(callbacks));
    kit->start(*rig.presenter, ModalPresentationStyle::fullScreen, false);
    kit.reset();
    platform::ui::Painter frame = platform::ui::paintWindow(*rig.window, 2);
    const auto elapsed = Clock::now() - start;
    benchmark::DoNotOptimize(frame.pixel(0, 0));
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    times.push_back(elapsed);
    const auto& root = rig.presenter->presentedViewController();
    if (!root || !root->viewIfLoaded() || root->viewIfLoaded()->window() != rig.window) {
      state.SkipWithError("the first frame did not show the root screen");
      break;
    }
    if (!rig.runEnded()) {
      state.SkipWithError("the run did not end with onComplete");
      break;
    }
  }
  report(state, times);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_StartSDKAlone(benchmark::State& state) {
  Rig rig;
  std::vector<std::chrono::nanoseconds> times;
  for (auto _ : state) {
    auto parameters = rig.parameters();
    auto callbacks = rig.callbacks();
    const auto start = Clock::now();
    auto root = core::SharedContainer::shared()->startSDK(parameters, callbacks);
    const auto elapsed = Clock::now() - start;
    state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    times.push_back(elapsed);
    // The rest of the run as a host's, untimed.
    rig.presenter->present(root, false);
    root.reset();
    if (!rig.runEnded()) {
      state.SkipWithError("the run did not end with onComplete");
      break;
    }
  }
  report(state, times);
}
BENCHMARK(BM_StartSDKAlone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
