#pragma once
// Driving the real capture run in tests: a navigator and executors that follow
// a script, the real module factory, root container, logger and analytics
// tracker (against the local service), and a rig that runs the flow on a
// thread of its own while the test thread pumps the main queue.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Core/analytics/app_lifecycle_observer.h"
#include "Core/analytics/default_logger.h"
#include "Core/analytics/tests/analytics_test_support.h"
#include "Core/analytics/tests/tracking_test_support.h"
#include "Core/camera/file_path_helper.h"
// Its eventually() polls for what another thread makes so.
#include "Core/camera/tests/camera_test_support.h"
#include "Core/runtime/capture_run.h"
#include "Core/runtime/dynamic_registration_module_factory.h"
#include "Core/runtime/execution_result_description.h"
#include "Core/runtime/output_outline.h"
#include "platform/dispatch/main_queue.h"
#include "platform/dispatch/serial_queue.h"
#include "tests/support/temporary_directory.h"

namespace core::testing {

// A guard against hanging, never a measure.
inline constexpr std::chrono::seconds kRunPatience{20};

inline ExecutionResult dataResult(JSON data = JSON::object({{"id", "a"}}), bool complete = true) {
  return ExecutionResult::output(ExecutionResult::Output::data(std::move(data), {complete}));
}

inline Instruction hostedInstruction(const std::string& id, const std::string& module = "",
                                     JSON configuration = JSON::emptyObject()) {
  return Instruction(id, std::nullopt, std::move(configuration), nullptr,
                     portica::Module::hosted(module.empty() ? id : module, "1"),
                     WebBridgeVersion::manuallyMapped);
}

// An executor whose prefetch and execution run the given bodies (by default:
// nothing, and a data output). It counts its calls.
class ScriptedExecutor : public ModuleExecuting {
 public:
  using Execute = std::function<ExecutionResult(const Instruction&, std::stop_token)>;
  using Prefetch = std::function<void(const Instruction&, std::stop_token)>;

  explicit ScriptedExecutor(Execute execute = nullptr, ModuleVariant variant = ModuleVariant::web,
                            Prefetch prefetch = nullptr)
      : execute_(std::move(execute)), prefetch_(std::move(prefetch)), variant_(variant) {}

  ModuleVariant variant() const override { return variant_; }
  void prefetch(const Instruction& instruction, std::stop_token stopToken) override {
    ++prefetches;
    if (prefetch_) prefetch_(instruction, stopToken);
  }
  ExecutionResult execute(const Instruction& instruction, std::stop_token stopToken) override {
    ++executions;
    if (platform::MainQueue::isMainThread()) executedOnMainThread = true;
    return execute_ ? execute_(instruction, stopToken) : dataResult();
  }
  void cleanup() override { ++cleanups; }

  std::atomic<int> prefetches = 0;
  std::atomic<int> executions = 0;
  std::atomic<int> cleanups = 0;
  std::atomic<bool> executedOnMainThread = false;

 private:
  Execute execute_;
  Prefetch prefetch_;
  ModuleVariant variant_;
};

// A body that waits until the run is stopped; `waiting` turns true first.
inline ScriptedExecutor::Execute waitForStop(std::shared_ptr<std::atomic<bool>> waiting) {
  return [waiting](const Instruction&, std::stop_token stopToken) -> ExecutionResult {
    platform::Continuation<ExecutionResult> never;
    *waiting = true;
    return never.wait(stopToken);
  };
}

// Hands out executors by module name and notes every build: the module name
// and the navigation controller the executor was built on.
class ExecutorScript {
 public:
  struct Build {
    std::string moduleName;
    std::shared_ptr<CorvaneNavigationController> navigationController;
  };

  // Every build for the module gives this executor.
  void set(const std::string& moduleName, std::shared_ptr<ScriptedExecutor> executor) {
    std::lock_guard lock(mutex_);
    executors_[moduleName] = std::move(executor);
  }
  std::shared_ptr<ScriptedExecutor> executor(const std::string& moduleName) {
    std::lock_guard lock(mutex_);
    auto& executor = executors_[moduleName];
    if (!executor) executor = std::make_shared<ScriptedExecutor>();
    return executor;
  }
  std::shared_ptr<ModuleExecuting> build(
      const std::shared_ptr<CorvaneNavigationController>& navigationController,
      const std::string& moduleName) {
    auto made = executor(moduleName);
    std::lock_guard lock(mutex_);
    builds_.push_back({moduleName, navigationController});
    return made;
  }
  std::vector<Build> builds() const {
    std::lock_guard lock(mutex_);
    return builds_;
  }
  std::vector<std::string> builtModules() const {
    std::vector<std::string> names;
    for (const auto& build : builds()) names.push_back(build.moduleName);
    return names;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<ScriptedExecutor>> executors_;
  std::vector<Build> builds_;
};

// A navigator that hands out the scripted elements one per next() and notes
// every call. After a finish element the stream ends; after the last element
// it ends, ends with an error or stays open, as the script says.
class ScriptedNavigator : public Navigating {
 public:
  enum class Ending { finish, error, open };

  explicit ScriptedNavigator(std::vector<CaptureInstruction> elements,
                             Ending ending = Ending::finish,
                             std::exception_ptr streamError = nullptr)
      : elements_(std::move(elements)), ending_(ending), streamError_(std::move(streamError)) {}

  portica::ClientConfiguration preInitialize() override { return {"placeholder"}; }
  portica::ClientConfiguration initialize(const std::optional<SDKConfigResponse>&,
                                          std::stop_token) override {
    note("initialize");
    return {"initialized"};
  }
  platform::Channel<CaptureInstruction> instructions(std::stop_token) override {
    note("instructions");
    advance();
    return channel_;
  }
  void next(std::stop_token) override {
    note("next");
    if (nextError) std::rethrow_exception(nextError);
    advance();
  }
  std::vector<Instruction> prefetch(std::stop_token) override { return {}; }
  void store(const JSON& output, ModuleOptions, std::stop_token) override {
    note("store " + outputOutline(output));
    if (storeError) std::rethrow_exception(storeError);
  }
  portica::Callbacks::CaptureResults completeData(std::stop_token) override {
    note("completeData");
    return results;
  }

  std::vector<std::string> calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
  }

  std::exception_ptr storeError;
  std::exception_ptr nextError;
  portica::Callbacks::CaptureResults results;

 private:
  void note(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
  }
  void advance() {
    std::size_t index;
    {
      std::lock_guard lock(mutex_);
      index = position_++;
    }
    if (index < elements_.size()) {
      channel_.yield(elements_[index]);
      if (std::holds_alternative<CaptureInstruction::Finish>(elements_[index].value)) {
        channel_.finish();
      }
      return;
    }
    if (ending_ == Ending::finish) channel_.finish();
    if (ending_ == Ending::error) channel_.finish(streamError_);
  }

  const std::vector<CaptureInstruction> elements_;
  const Ending ending_;
  const std::exception_ptr streamError_;
  platform::Channel<CaptureInstruction> channel_;
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::size_t position_ = 0;
};

// What the integrator received: "complete [keys]", "error <type>: <message>",
// "exit <action>"; and the results of the last onComplete.
class CallbackRecorder {
 public:
  std::shared_ptr<const portica::Callbacks> callbacks() {
    return std::make_shared<portica::Callbacks>(
        [this](const portica::Callbacks::CaptureResults& results) {
          std::string keys;
          for (const auto& [key, result] : results) keys += (keys.empty() ? "" : ", ") + key;
          {
            std::lock_guard lock(mutex_);
            completed_ = results;
          }
          note("complete [" + keys + "]");
        },
        [this](const portica::IdvError& error) {
          note("error " + std::string(portica::caseName(error.type())) + ": " + error.message());
        },
        [this](portica::UserAction action) {
          note("exit " + std::string(platform::rawValue(action)));
        });
  }
  std::vector<std::string> received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }
  portica::Callbacks::CaptureResults completed() const {
    std::lock_guard lock(mutex_);
    return completed_;
  }

 private:
  void note(std::string text) {
    std::lock_guard lock(mutex_);
    received_.push_back(std::move(text));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> received_;
  portica::Callbacks::CaptureResults completed_;
};

// "<identifier> <state> <reason> <module> !" with the parts an event has; "!"
// when it carries error information.
inline std::string eventSummary(const nlohmann::json& event) {
  std::string text = event.at("identifier").get<std::string>();
  for (const char* key : {"state", "stateReason"}) {
    if (event.contains(key)) text += " " + event.at(key).get<std::string>();
  }
  if (event.contains("moduleInfo"))
    text += " " + event.at("moduleInfo").at("name").get<std::string>();
  if (event.contains("module")) text += " " + event.at("module").get<std::string>();
  if (event.contains("errorInfo")) text += " !";
  return text;
}

// Everything a run needs, wired as the kit's container does.
class RunRig {
 public:
  struct Outcome {
    bool finished = false;
    std::optional<portica::IdvError> thrown;
  };

  RunRig()
      : logger(std::make_shared<DefaultLogger>(
            LoggerLabel::core, printer, std::make_shared<platform::SerialQueue>("run-test-log"))),
        tracker(analytics.tracker(integrator.callback())),
        root(std::make_shared<RootContainerViewController>(tokenry::TokensTheme())),
        filePathHelper(std::make_shared<FilePathHelper>(
            std::make_shared<const platform::FileManager>(caches.path()))) {}

  // Controllers and executors a run let go of wait on the main queue, and
  // through them the tracker and its uploads: they go before the service.
  ~RunRig() {
    bool drained = false;
    platform::mainQueue()->async([&drained] { drained = true; });
    platform::MainQueue::runUntil([&] { return drained; }, kRunPatience);
  }
  RunRig(const RunRig&) = delete;
  RunRig& operator=(const RunRig&) = delete;

  // The real factory; executors for every module come from the script.
  std::shared_ptr<ModuleFactory> factory(bool webOnly = false) {
    return std::make_shared<DynamicRegistrationModuleFactory>(
        logger, webOnly, PXFlexModuleRegistration::Modules{},
        [this](const auto& controller, const std::string& name) {
          return executors.build(controller, name);
        },
        nullptr, [this] { return executors.build(nullptr, "nfc-unavailable"); });
  }

  // With the scripted executors unless given a factory of its own.
  std::shared_ptr<CaptureRun> makeRun(std::shared_ptr<Navigating> navigator,
                                      SDKConfigResponse sdkConfig = {},
                                      std::shared_ptr<ModuleFactory> moduleFactory = nullptr) {
    return std::make_shared<CaptureRun>(CaptureRun::Dependencies{
        .navigator = std::move(navigator),
        .moduleFactory = moduleFactory ? std::move(moduleFactory) : factory(),
        .logger = logger,
        .analyticsTracker = tracker,
        .sdkParameters = nullptr,
        .callbacks = recorder.callbacks(),
        .rootContainerViewController = root,
        .sdkConfig = std::move(sdkConfig),
        .analyticsAppStateObserver = std::make_shared<AnalyticsAppStateObserver>(
            tracker, std::make_shared<AppLifecycleObserver>()),
        .currentModuleInfoProvider = moduleInfo,
        .moduleExecutorCache = cache,
        .workflowRunID = std::nullopt,
        .filePathHelper = filePathHelper});
  }

  // Runs start() on a thread of its own, pumping the main queue meanwhile,
  // until it returns; `whileRunning` runs on the main thread once `ready`
  // holds (for stops and pops in the middle of a run).
  Outcome run(const std::shared_ptr<CaptureRun>& captureRun,
              const std::function<bool()>& ready = nullptr,
              const std::function<void(std::jthread&)>& whileRunning = nullptr) {
    Outcome outcome;
    std::atomic<bool> done = false;
    std::jthread thread([&](std::stop_token stopToken) {
      try {
        captureRun->start(stopToken);
      } catch (const portica::IdvError& error) {
        outcome.thrown = error;
      }
      done = true;
    });
    if (ready) {
      EXPECT_TRUE(platform::MainQueue::runUntil([&] { return ready() || done; }, kRunPatience));
      if (whileRunning) whileRunning(thread);
    }
    outcome.finished = platform::MainQueue::runUntil([&] { return done.load(); }, kRunPatience);
    if (!outcome.finished) {
      thread.request_stop();
      // The run may still hop to the main queue on its way out.
      platform::MainQueue::runUntil([&] { return done.load(); }, kRunPatience);
    }
    thread.join();
    return outcome;
  }

  // The events tracked so far, in order, summarised: a last event of the
  // test's own marks where the run's uploads end.
  std::vector<std::string> events() {
    tracker->track(ProbeEvent("EndOfRun", eventline::EventType::essential, false));
    std::vector<std::string> summaries;
    const auto deadline = std::chrono::steady_clock::now() + kRunPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto bodies = analytics.received();
      if (!bodies.empty() && bodies.back().at("events").at(0).at("identifier") == "EndOfRun") {
        for (std::size_t i = 0; i + 1 < bodies.size(); ++i) {
          summaries.push_back(eventSummary(bodies[i].at("events").at(0)));
        }
        return summaries;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "the uploads did not arrive";
    return summaries;
  }

  // The log records so far, in order, as "<level> <message>".
  std::vector<std::string> records() {
    logger->debug("end of run");
    const auto deadline = std::chrono::steady_clock::now() + kRunPatience;
    std::vector<std::string> texts;
    while (std::chrono::steady_clock::now() < deadline) {
      const auto all = printer->records();
      if (!all.empty() && all.back().log == "end of run") {
        for (std::size_t i = 0; i + 1 < all.size(); ++i) {
          texts.push_back(std::string(platform::rawValue(all[i].level)) + " " + all[i].log);
        }
        return texts;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ADD_FAILURE() << "the log records did not arrive";
    return texts;
  }

  // A file in the capture media folder, as a module's recording leaves it.
  void leaveCaptureMedia(const std::string& name) const {
    const auto folder = filePathHelper->captureMediaDirectory();
    ASSERT_TRUE(folder.has_value());
    std::ofstream(*folder / name) << "media";
  }
  std::size_t captureMediaCount() const {
    const auto folder = filePathHelper->captureMediaDirectory();
    if (!folder) return 0;
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(*folder),
                                                  std::filesystem::directory_iterator()));
  }

  AnalyticsHarness analytics;
  IntegratorRecorder integrator;
  std::shared_ptr<RecordingPrinter> printer = std::make_shared<RecordingPrinter>();
  std::shared_ptr<DefaultLogger> logger;
  std::shared_ptr<AnalyticsTracker> tracker;
  CallbackRecorder recorder;
  ExecutorScript executors;
  std::shared_ptr<RootContainerViewController> root;
  std::shared_ptr<CurrentModuleInfoProvider> moduleInfo =
      std::make_shared<CurrentModuleInfoProvider>();
  std::shared_ptr<ModuleExecutorCache> cache = std::make_shared<ModuleExecutorCache>();
  kit::testing::TemporaryDirectory caches;
  std::shared_ptr<FilePathHelper> filePathHelper;
};

}  // namespace core::testing
