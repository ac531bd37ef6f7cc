#pragma once
// What the entry tests share: the local service, a presenter in a window of
// the headless controllers, the native face module the runs reach (held
// there or let through), and the callbacks of what reached the integrator.
// The entry object works on the process's shared container, so a test ends
// by posting the application's end, which stops the run it left running.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Core/assembly/tests/start_up_test_support.h"
#include "Core/runtime/root_container_view_controller.h"
#include "Core/workflow/tests/classic_flow_test_support.h"
#include "Core/workflow/tests/classic_navigator_test_support.h"
#include "entry/umbrix.h"
#include "platform/dispatch/main_queue.h"
#include "platform/notifications/application_notifications.h"
#include "platform/notifications/notification_center.h"
#include "platform/ui/controllers/window.h"
#include "platform/ui/input/tests/window_test_support.h"
#include "public-api/classic_parameters.h"
#include "public-api/talven_parameters.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace umbrix::testing {

using platform::ui::controllers::ModalPresentationStyle;
using platform::ui::controllers::ViewController;

// How the face module treats the run that reaches it.
enum class Face { held, passes };

// The face step of the runs: it keeps its script and what it saw itself,
// since a run may still reach it while its test ends. Notes "start ended"
// once its run has left it, however it left.
class FaceModule final : public core::testing::ScriptedNativeModule {
 public:
  FaceModule() {
    whenStarted = [this](Continuation& box) {
      if (script == Face::passes) {
        box.resume(core::testing::nativeOutput(core::testing::faceOutput()));
      }
    };
  }

  core::ExecutionResult start(const core::JSON& input, ContinuationSetup setup,
                              std::stop_token stopToken) override {
    {
      std::lock_guard lock(mutex_);
      stopToken_ = stopToken;
    }
    struct Ended {
      FaceModule& module;
      ~Ended() { module.note("start ended"); }
    } ended{*this};
    return ScriptedNativeModule::start(input, std::move(setup), std::move(stopToken));
  }
  using ScriptedNativeModule::start;

  // The stop token of the run, once it reached the module.
  std::optional<std::stop_token> stopToken() const {
    std::lock_guard lock(mutex_);
    return stopToken_;
  }

  std::atomic<Face> script = Face::held;

 private:
  mutable std::mutex mutex_;
  std::optional<std::stop_token> stopToken_;
};

// For tests that drive transitions on a virtual clock through the window's
// input while a run reaches the local service on threads of its own.
class EntryWindowTest : public platform::ui::controllers::testing::WindowTest {
 protected:
  // The bound is generous: the test waits for the event itself.
  static bool pumpUntil(const std::function<bool()>& condition) {
    return platform::MainQueue::runUntil(condition, std::chrono::seconds(60));
  }

  // Lets the transitions under way end.
  void settle() {
    for (int turn = 0; turn < 4; ++turn) {
      advance(0.5);
      runMainQueueTurn();
    }
  }
};

class EntryRig {
 public:
  EntryRig() {
    service.start();
    window->setRootViewController(presenter);
    core::PXFlexModuleRegistration::registerModule(
        std::make_shared<core::testing::ScriptedModuleRegistration>("facePhoto", face));
  }

  ~EntryRig() {
    platform::NotificationCenter::defaultCenter()->post(
        platform::ApplicationNotifications::willTerminate);
    service.stop();
  }

  std::shared_ptr<const portica::SdkParameters> classicRun(
      std::optional<portica::Theme> theme = std::nullopt) const {
    portica::Configuration configuration;
    configuration.theme = std::move(theme);
    return std::make_shared<portica::ClassicParameters>(
        core::start_up_testing::rawToken({}, {}, service.baseURL()),
        std::vector{core::start_up_testing::facePhoto()}, std::move(configuration));
  }

  // A workflow run that stays running: it polls the service until stopped.
  std::shared_ptr<const portica::SdkParameters> pollingWorkflowRun() {
    sandbox::SandboxWorkflowRun run;
    run.id = "run-1";
    run.states = {sandbox::SandboxRunState{"running", std::nullopt, {}}};
    run.disableWelcomeScreen = true;
    service.addWorkflowRun(run);
    return std::make_shared<portica::TalvenParameters>(
        core::start_up_testing::rawToken("talven", "run-1", service.baseURL()),
        portica::Configuration{});
  }

  std::shared_ptr<Umbrix> entry(std::shared_ptr<const portica::SdkParameters> parameters) {
    return std::make_shared<Umbrix>(std::move(parameters), callbacks());
  }

  // The recorder's callbacks, keeping it alive as long as a run holds them;
  // `then` runs inside onComplete or onError, before the outcome is noted.
  std::shared_ptr<const portica::Callbacks> callbacks(std::function<void()> then = {}) const {
    auto recording = recorder->callbacks();
    return std::make_shared<const portica::Callbacks>(
        [recording, then, keep = recorder](const portica::Callbacks::CaptureResults& results) {
          if (then) then();
          recording->onComplete()(results);
        },
        [recording, then, keep = recorder](const portica::IdvError& error) {
          if (then) then();
          recording->onError()(error);
        },
        [recording, keep = recorder](portica::UserAction action) {
          recording->onUserExit()(action);
        });
  }

  std::shared_ptr<core::RootContainerViewController> presentedRoot() const {
    return std::dynamic_pointer_cast<core::RootContainerViewController>(
        presenter->presentedViewController());
  }

  std::vector<std::string> outcomes() const { return core::start_up_testing::outcomes(*recorder); }

  sandbox::SandboxService service;
  std::shared_ptr<core::testing::CallbackRecorder> recorder =
      std::make_shared<core::testing::CallbackRecorder>();
  std::shared_ptr<ViewController> presenter = std::make_shared<ViewController>();
  std::shared_ptr<platform::ui::controllers::Window> window =
      std::make_shared<platform::ui::controllers::Window>();
  std::shared_ptr<FaceModule> face = std::make_shared<FaceModule>();
};

}  // namespace umbrix::testing
