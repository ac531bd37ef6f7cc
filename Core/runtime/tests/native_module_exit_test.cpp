// Leaving a native module's step: the exit button brings up the exit alert;
// "exit-confirm" ends the step with exit(userExit), cancel lets it go on; an
// exit confirmed before the module's run started is kept for it; an exit
// after the executor is gone does nothing.

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

#include "Core/runtime/navigation_middleware_protocol.h"
#include "Core/runtime/tests/native_executor_test_support.h"
#include "platform/dispatch/continuation.h"
#include "platform/ui/controllers/tests/controller_test_support.h"

namespace core {
namespace {

using testing::describeResult;
using testing::instructionFor;

class NativeModuleExitTest : public testing::NativeStepTest {
 protected:
  // Runs a step whose module shows its screen and skips at once; returns
  // its executor.
  std::shared_ptr<NativeModuleExecutor> runSkippingStep() {
    showOwnScreen();
    module->whenStarted = [](SDKCaptureModuleBase::Continuation& box) {
      box.resume(ExecutionResult::skip());
    };
    auto executor = makeExecutor();
    EXPECT_EQ(describeResult(execute(executor, instructionFor("facePhoto"))->get()), "skip");
    return executor;
  }
};

TEST_F(NativeModuleExitTest, ConfirmingTheAlertEndsTheStepWithUserExit) {
  showOwnScreen();
  auto run = execute(makeExecutor(), instructionFor("facePhoto"));
  ASSERT_TRUE(pumpUntilReceived("start"));

  const auto alert = tapExit();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Leave the verification?");
  EXPECT_EQ(alert->message(), "What you have done so far will not be kept.");
  EXPECT_EQ(
      navigation->topViewController()->navigationItem().rightBarButtonItem()->accessibilityLabel(),
      "Exit");
  choose(alert, "exit-confirm");
  EXPECT_EQ(describeResult(run->get()), "exit(userExit)");
}

TEST_F(NativeModuleExitTest, CancellingLetsTheStepGoOnAndResumesDeferredPresentations) {
  showOwnScreen();
  auto run = execute(makeExecutor(), instructionFor("facePhoto"));
  ASSERT_TRUE(pumpUntilReceived("start"));
  const auto alert = tapExit();
  ASSERT_NE(alert, nullptr);
  // The module presents while the alert is up: the presentation waits.
  const auto sheet = std::make_shared<platform::ui::controllers::ViewController>();
  module->navigationMiddleware()->present(sheet, false, false, nullptr);
  EXPECT_EQ(navigation->presentedViewController(), alert);

  choose(alert, "");
  ASSERT_TRUE(pumpUntil([&] { return navigation->presentedViewController() == sheet; }));
  EXPECT_FALSE(run->done());

  module->continuation()->resume(ExecutionResult::skip());
  EXPECT_EQ(describeResult(run->get()), "skip");
}

TEST_F(NativeModuleExitTest, AnExitConfirmedBeforeTheRunStartedEndsItAtOnce) {
  showOwnScreen();
  // The input is read after the root view is shown and before the run
  // starts; it waits there until the user has left.
  std::atomic<bool> reading = false;
  auto leftAlready = std::make_shared<platform::Continuation<void>>();
  auto run = execute(makeExecutor(), instructionFor("facePhoto", JSON::emptyObject(), [&] {
                       reading = true;
                       leftAlready->wait();
                       return JSON::emptyObject();
                     }));
  // Released however the test ends, before the run is.
  const std::unique_ptr<void, std::function<void(void*)>> release(
      leftAlready.get(), [leftAlready](void*) { leftAlready->resume(); });
  ASSERT_TRUE(pumpUntil([&] { return reading.load(); }));
  const auto alert = tapExit();
  ASSERT_NE(alert, nullptr);
  choose(alert, "exit-confirm");
  leftAlready->resume();

  EXPECT_EQ(describeResult(run->get()), "exit(userExit)");
  EXPECT_TRUE(module->received("start"));
}

TEST_F(NativeModuleExitTest, TheExitButtonDoesNothingOnceTheExecutorIsGone) {
  auto executor = runSkippingStep();
  const std::weak_ptr<NativeModuleExecutor> gone = executor;
  executor.reset();
  ASSERT_TRUE(gone.expired());

  // The module and its screen are still there; the button is not wired to it.
  const auto top = navigation->topViewController();
  ASSERT_NE(top, nullptr);
  tapInWindow(*window, "exit");
  runMainQueueTurn();
  runMainQueueTurn();
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

// A module may call onExit itself, from a control of its own, after its
// step has ended: nothing is shown, the step's texts are not kept, and the
// call is logged.
TEST_F(NativeModuleExitTest, AnExitCalledByTheModuleAfterItsStepEndedDoesNothing) {
  auto executor = runSkippingStep();
  executor.reset();
  runMainQueueTurn();
  ASSERT_EQ(module->navigationMiddleware(), nullptr) << "the step was not released";
  EXPECT_THROW(module->displayedLocale({}), SDKCaptureModuleError);

  platform::ui::controllers::testing::CapturedWarnings warnings;
  module->onExit();
  runMainQueueTurn();
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  EXPECT_NE(warnings.text().find("onExit came after the module's step had ended"),
            std::string::npos)
      << warnings.text();
}

TEST_F(NativeModuleExitTest, AnExitOfAnEarlierStepIsNotKeptForTheNextBootstrap) {
  auto executor = runSkippingStep();
  // The user confirms leaving after the module has already finished.
  const auto alert = tapExit();
  ASSERT_NE(alert, nullptr);
  choose(alert, "exit-confirm");

  // The same module object runs the next step.
  module->whenStarted = [](SDKCaptureModuleBase::Continuation& box) {
    box.resume(ExecutionResult::output(ExecutionResult::Output::data(JSON::emptyObject(), {true})));
  };
  auto next = execute(makeExecutor(), instructionFor("facePhoto"));
  EXPECT_EQ(describeResult(next->get()), "data {}");
}

}  // namespace
}  // namespace core
