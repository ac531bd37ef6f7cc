// The capture run's own cost per step: ten native steps whose executors
// finish at once, each going through the executor lookup (the module
// factory's native lookup), the main-queue hops (step controller, showing
// it, the loading screen), the module events and the navigator's next.
// Goal: under a tenth of a 60 Hz frame (1.7 ms) per step.
//
// The collaborators outside the run cost nothing here: the tracker only
// takes the events (its own work is measured with the analytics code), the
// logger runs each message and drops it, and leftover capture media are not
// looked for. The run starts on a thread of its own while this thread pumps
// the main queue, as in the kit.

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "Core/runtime/capture_run.h"
#include "Core/runtime/dynamic_registration_module_factory.h"
#include "Core/runtime/tests/inert_capture_module.h"
#include "platform/dispatch/main_queue.h"

namespace {

using namespace core;

constexpr int kSteps = 10;

class Navigator : public Navigating {
 public:
  portica::ClientConfiguration preInitialize() override { return {"placeholder"}; }
  portica::ClientConfiguration initialize(const std::optional<SDKConfigResponse>&,
                                          std::stop_token) override {
    return {"token"};
  }
  platform::Channel<CaptureInstruction> instructions(std::stop_token) override {
    advance();
    return channel_;
  }
  void next(std::stop_token) override { advance(); }
  std::vector<Instruction> prefetch(std::stop_token) override { return {}; }
  void store(const JSON&, ModuleOptions, std::stop_token) override {}
  portica::Callbacks::CaptureResults completeData(std::stop_token) override { return {}; }

 private:
  void advance() {
    if (position_ < kSteps) {
      const auto name = "module" + std::to_string(position_++);
      channel_.yield(CaptureInstruction::next(
          Instruction(name, std::nullopt, JSON::emptyObject(), nullptr,
                      portica::Module::hosted(name, "1"), WebBridgeVersion::manuallyMapped),
          {}));
    } else {
      channel_.yield(CaptureInstruction::finish(Instruction::complete()));
      channel_.finish();
    }
  }
  platform::Channel<CaptureInstruction> channel_;
  int position_ = 0;
};

class Registration : public PXFlexModuleFactory {
 public:
  explicit Registration(std::string name) : name_(std::move(name)) {}
  std::optional<std::string> moduleName() const override { return name_; }
  std::string moduleVersion() const override { return "1"; }
  std::shared_ptr<platform::RuntimeObject> captureModule() const override {
    return std::make_shared<testing::InertCaptureModule>();
  }

 private:
  std::string name_;
};

// A native executor whose module finishes at once with a small output.
class ImmediateExecutor : public ModuleExecuting {
 public:
  ModuleVariant variant() const override { return ModuleVariant::native; }
  void prefetch(const Instruction&, std::stop_token) override {}
  ExecutionResult execute(const Instruction&, std::stop_token) override {
    return ExecutionResult::output(ExecutionResult::Output::data(
        JSON::object({{"id", "0F0F0F0F"}, {"side", "front"}}), {true}));
  }
  void cleanup() override {}
};

struct TakingTracker : AnalyticsTrackerProtocol {
  void track(const eventline::AnalyticsEvent&) const override { ++events; }
  void track(const UntypedMap&, const UntypedMap&) const override {}
  mutable std::atomic<int> events = 0;
};

struct DroppingLogger : Logging {
  void log(Level, std::exception_ptr, LogMessageProducer message, UntypedMap,
           SourceLocation) const override {
    benchmark::DoNotOptimize(message());
  }
};

struct NoMedia : FilePathHelping {
  std::optional<std::filesystem::path> captureMediaDirectory() const override {
    return std::nullopt;
  }
  void removeOrphanedCaptureMedia() const override {}
};

void tenNativeSteps(benchmark::State& state) {
  PXFlexModuleRegistration::Modules modules;
  for (int i = 0; i < kSteps; ++i) {
    const auto name = "module" + std::to_string(i);
    modules[name] = std::make_shared<Registration>(name);
  }
  auto logger = std::make_shared<DroppingLogger>();
  auto tracker = std::make_shared<TakingTracker>();
  auto factory = std::make_shared<DynamicRegistrationModuleFactory>(
      logger, false, modules, nullptr,
      [](const auto&, const auto&, const auto&) { return std::make_shared<ImmediateExecutor>(); },
      nullptr);
  auto callbacks = std::make_shared<portica::Callbacks>(
      [](const portica::Callbacks::CaptureResults&) {}, [](const portica::IdvError&) {},
      [](portica::UserAction) {});
  auto root = std::make_shared<RootContainerViewController>(tokenry::TokensTheme());
  auto moduleInfo = std::make_shared<CurrentModuleInfoProvider>();
  auto media = std::make_shared<NoMedia>();
  const auto sdkConfig = SDKConfigResponse::defaultValue();

  for (auto _ : state) {
    auto run = std::make_shared<CaptureRun>(
        CaptureRun::Dependencies{.navigator = std::make_shared<Navigator>(),
                                 .moduleFactory = factory,
                                 .logger = logger,
                                 .analyticsTracker = tracker,
                                 .sdkParameters = nullptr,
                                 .callbacks = callbacks,
                                 .rootContainerViewController = root,
                                 .sdkConfig = sdkConfig,
                                 .analyticsAppStateObserver = nullptr,
                                 .currentModuleInfoProvider = moduleInfo,
                                 .moduleExecutorCache = std::make_shared<ModuleExecutorCache>(),
                                 .workflowRunID = std::nullopt,
                                 .filePathHelper = media});
    std::atomic<bool> done = false;
    std::jthread thread([&](std::stop_token stopToken) {
      run->start(stopToken);
      done = true;
    });
    if (!platform::MainQueue::runUntil([&] { return done.load(); }, std::chrono::seconds(10))) {
      state.SkipWithError("the run did not end");
      break;
    }
  }
  // Seconds per step (shown in the counter's unit).
  state.counters["per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kSteps),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["events_per_step"] =
      static_cast<double>(tracker->events) / static_cast<double>(state.iterations() * kSteps);
}
BENCHMARK(tenNativeSteps)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
