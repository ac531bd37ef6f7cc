// Many runs of the kit in one process, in the desktop window, each through a
// hosted page and then a native step that ends one of five ways: after a
// warm-up, each of the kit's thread pools stays within its size, and no
// thread without a name (none of the kit's pools, nor the engine's or the
// local service's) is added by a later run. The engine's named threads
// (garbage collection helpers, compilers) start and end on the engine's own
// timers and are left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Core/analytics/upload_queue.h"
#include "Core/assembly/tests/start_up_test_support.h"
#include "Core/runtime/root_view.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "Core/workflow/tests/classic_flow_test_support.h"
#include "Core/workflow/tests/classic_navigator_test_support.h"
#include "platform/dispatch/main_queue.h"
#include "platform/notifications/application_notifications.h"
#include "platform/notifications/notification_center.h"
#include "platform/ui/input/window_inspector.h"
#include "platform/window/tests/kit_run_fixture.h"
#include "tools/sandbox-service/demo_service.h"

namespace platform::window::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kThreadsPatience = 60s;

// The process's threads by name (at most 15 bytes of it).
std::map<std::string, std::size_t> threadNames() {
  std::map<std::string, std::size_t> names;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    if (std::getline(comm, name)) ++names[name];
  }
  return names;
}

std::string programName() {
  std::ifstream comm("/proc/self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

std::size_t count(const std::map<std::string, std::size_t>& names, const std::string& name) {
  const auto found = names.find(name);
  return found == names.end() ? 0 : found->second;
}

struct Pool {
  std::string thread;  // the name its threads carry
  std::size_t size;
};

// The kit's threads in these runs and what bounds each kind.
std::vector<Pool> kitPools() {
  return {
      // The global queue: a worker starts only when none waits, up to the
      // hardware's threads, at least two.
      {"utility", std::max<std::size_t>(2, std::thread::hardware_concurrency())},
      // Analytics and error reports.
      {"uploads", core::UploadQueue::defaultWorkerCount},
      // One timer thread serves the process.
      {"async after", 1},
      // The ended run's thread and two kept idle for later runs.
      {"start up", 3},
      // A run's prefetches; the pool goes with its run.
      {"prefetch", 2},
      // A task's thread is joined as its owner goes.
      {"task", 0},
      // A camera session's capture and frame queues, one each while it
      // lives: none is left once its run has gone.
      {"session", 1},
      {"processing", 1},
      // Help videos: at most four of each.
      {"network video", 4},
      {"video pipeline", 4},
  };
}

std::string describe(const std::map<std::string, std::size_t>& names) {
  std::string text;
  for (const auto& [name, n] : names) text += name + ": " + std::to_string(n) + ", ";
  return text;
}

enum class Ending { completed, leftByThePerson, leftThroughTheAlert, failed, applicationsEnd };

std::string name(Ending ending) {
  switch (ending) {
    case Ending::completed:
      return "completed";
    case Ending::leftByThePerson:
      return "left by the person";
    case Ending::leftThroughTheAlert:
      return "left through the alert";
    case Ending::failed:
      return "failed";
    case Ending::applicationsEnd:
      return "the application's end";
  }
  return {};
}

// The face step, noting when its run has left it however it left.
class FaceModule final : public core::testing::ScriptedNativeModule {
 public:
  core::ExecutionResult start(const core::JSON& input, ContinuationSetup setup,
                              std::stop_token stopToken) override {
    struct Ended {
      FaceModule& module;
      ~Ended() { ++module.ended; }
    } ended{*this};
    return ScriptedNativeModule::start(input, std::move(setup), std::move(stopToken));
  }
  using ScriptedNativeModule::start;

  std::atomic<int> started = 0;
  std::atomic<int> ended = 0;
};

class KitRunThreads : public KitRunFixture<sandbox::DemoService> {
 protected:
  KitRunThreads() : KitRunFixture(sandbox::DemoOptions{true, 0ms, std::nullopt}) {}

  void SetUp() override {
    KitRunFixture::SetUp();
    face->whenStarted = [face = face.get()](core::SDKCaptureModuleBase::Continuation&) {
      ++face->started;
    };
    face->root = [] {
      return core::RootView::viewController(std::make_shared<ui::controllers::ViewController>());
    };
    core::PXFlexModuleRegistration::registerModule(
        std::make_shared<core::testing::ScriptedModuleRegistration>("facePhoto", face));
  }

  void runTo(Ending ending) {
    const auto callbacksBefore = recorded.received().size();
    const int startedBefore = face->started;
    const int endedBefore = face->ended;
    presenter->present(
        container->startSDK(classicRun({documentStep(), core::start_up_testing::facePhoto()}),
                            recorded.callbacks()),
        false);
    const std::weak_ptr<ui::controllers::ViewController> root =
        presenter->presentedViewController();
    ASSERT_TRUE(
        MainQueue::runUntil([&] { return face->started > startedBefore; }, kThreadsPatience));
    const auto box = face->continuation();
    switch (ending) {
      case Ending::completed:
        box->resume(core::testing::nativeOutput(core::testing::faceOutput()));
        break;
      case Ending::leftByThePerson:
        box->resume(core::ExecutionResult::exit(core::ExecutionResult::ExitReason::userExit));
        break;
      case Ending::failed:
        box->resume(std::make_exception_ptr(std::runtime_error("camera lost")));
        break;
      case Ending::leftThroughTheAlert:
        ASSERT_TRUE(MainQueue::runUntil([&] { return ui::WindowInspector(*window).tap("exit"); },
                                        kThreadsPatience));
        ASSERT_TRUE(MainQueue::runUntil(
            [&] { return ui::WindowInspector(*window).tap("exit-confirm"); }, kThreadsPatience));
        break;
      case Ending::applicationsEnd:
        NotificationCenter::defaultCenter()->post(ApplicationNotifications::willTerminate);
        break;
    }
    ASSERT_TRUE(MainQueue::runUntil([&] { return face->ended > endedBefore; }, kThreadsPatience))
        << ::testing::PrintToString(face->calls()) << ::testing::PrintToString(recorded.received());
    // The kit frees the host's presenter however the run ended; at the
    // application's end without a callback.
    const auto heard = ending == Ending::applicationsEnd ? 0u : 1u;
    ASSERT_TRUE(MainQueue::runUntil(
        [&] {
          return recorded.received().size() >= callbacksBefore + heard &&
                 !presenter->hasPresentedViewController();
        },
        kThreadsPatience))
        << "the host's presenter still presents the kit's screen";
    // Let go of by the kit, and what was queued to upload has gone.
    ASSERT_TRUE(MainQueue::runUntil([&] { return root.expired(); }, kThreadsPatience));
    core::UploadQueue::shared()->waitForSubmittedTasks();
  }

  std::shared_ptr<FaceModule> face = std::make_shared<FaceModule>();
  std::shared_ptr<ui::controllers::ViewController> presenter =
      std::make_shared<ui::controllers::ViewController>();
};

TEST_F(KitRunThreads, ManyRunsOfEveryEndingStayWithinTheKitsPools) {
  constexpr int kRounds = 6;
  const std::vector<Ending> endings{Ending::completed, Ending::leftByThePerson,
                                    Ending::leftThroughTheAlert, Ending::failed,
                                    Ending::applicationsEnd};
  open(presenter, "kit-run-threads");
  const auto unnamed = programName();
  // A first round starts what stays: the engine's processes and their
  // threads here, the session's connections, the pools' first workers.
  for (const auto ending : endings) ASSERT_NO_FATAL_FAILURE(runTo(ending));
  const auto warm = threadNames();
  const auto unnamedWarm = count(warm, unnamed);

  for (int round = 1; round < kRounds; ++round) {
    for (const auto ending : endings) {
      ASSERT_NO_FATAL_FAILURE(runTo(ending));
      const auto names = threadNames();
      const std::string context = "after round " + std::to_string(round) + ", ending " +
                                  name(ending) + ": " + describe(names);
      for (const auto& pool : kitPools()) {
        EXPECT_LE(count(names, pool.thread), pool.size) << pool.thread << " " << context;
      }
      EXPECT_LE(count(names, unnamed), unnamedWarm)
          << "after the warm-up: " << describe(warm) << "\n"
          << context;
      if (::testing::Test::HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace platform::window::testing
