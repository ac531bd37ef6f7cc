/*
 * Checks that a stop request ends a capture run quietly, whether it arrives during a module's
 * execution, on a silent instruction stream or while a prefetch is pending. Each case scripts the
 * navigator and executors so that the run blocks at a known point, gives rig.run a condition that
 * recognises this point, and requests the stop from the main thread once it holds. rig.run joins
 * the run's thread before it returns, so the checks that follow look at a start() that is over.
 */
#include <gtest/gtest.h>

#include "Core/runtime/tests/capture_run_test_support.h"

namespace core {
namespace {

using testing::hostedInstruction;
using testing::RunRig;
using testing::ScriptedExecutor;
using testing::ScriptedNavigator;

// Every case stops the run while it waits somewhere; the run then returns
// without a callback or an error, and removes the capture media.
TEST(CaptureRunStopTest, AStopWhileAModuleWaitsEndsTheRunSilently) {
  RunRig rig;
  auto waiting = std::make_shared<std::atomic<bool>>(false);
  auto executor = std::make_shared<ScriptedExecutor>(testing::waitForStop(waiting));
  rig.executors.set("document", executor);
  auto navigator = std::make_shared<ScriptedNavigator>(
      std::vector{CaptureInstruction::next(hostedInstruction("document"), {}),
                  CaptureInstruction::finish(Instruction::complete())});
  auto run = rig.makeRun(navigator);

  const auto outcome = rig.run(
      run, [&] { return waiting->load(); },
      [&](std::jthread& thread) {
        // Left midway and not before the run, because a run empties the folder as it starts; only
        // a file added now shows that stopping removes it too.
        rig.leaveCaptureMedia("recording.mp4");
        thread.request_stop();
      });

  ASSERT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.thrown.has_value());
  EXPECT_TRUE(rig.recorder.received().empty());
  // No "next" and no "completeData": the stopped step does not count as done, so the scripted
  // finish is never handed out.
  EXPECT_EQ(navigator->calls(), (std::vector<std::string>{"initialize", "instructions"}));
  EXPECT_EQ(rig.captureMediaCount(), 0u);
  // The module ran off the main thread, which the test kept pumping.
  EXPECT_FALSE(executor->executedOnMainThread);
  EXPECT_EQ(rig.events(), (std::vector<std::string>{"FlowStateEvent Started",
                                                    "ModuleStateEvent Started document"}));
}

TEST(CaptureRunStopTest, AStopWhileTheStreamIsSilentEndsTheRun) {
  RunRig rig;
  // With no elements and an open ending, instructions() returns a channel that neither yields nor
  // closes, so only the stop can end the wait.
  auto navigator = std::make_shared<ScriptedNavigator>(std::vector<CaptureInstruction>{},
                                                       ScriptedNavigator::Ending::open);
  const auto outcome = rig.run(
      rig.makeRun(navigator), [&] { return navigator->calls().size() == 2; },
      [](std::jthread& thread) { thread.request_stop(); });
  ASSERT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.thrown.has_value());
  EXPECT_TRUE(rig.recorder.received().empty());
}

TEST(CaptureRunStopTest, AStopEndsTheWaitingPrefetchesAndWarnsOfNone) {
  RunRig rig;
  auto waiting = std::make_shared<std::atomic<bool>>(false);
  auto prefetchEnded = std::make_shared<std::atomic<bool>>(false);
  rig.executors.set("document", std::make_shared<ScriptedExecutor>(testing::waitForStop(waiting)));
  rig.executors.set("facePhoto",
                    std::make_shared<ScriptedExecutor>(
                        nullptr, ModuleVariant::web,
                        [prefetchEnded](const Instruction&, std::stop_token stopToken) {
                          // Nothing resumes this continuation, so wait() can leave only by
                          // throwing on the stop. The rethrow below lets the caller see a stopped
                          // prefetch, not a finished one.
                          platform::Continuation<void> never;
                          try {
                            never.wait(stopToken);
                          } catch (...) {
                            *prefetchEnded = true;
                            throw;
                          }
                        }));
  auto navigator = std::make_shared<ScriptedNavigator>(std::vector{
      CaptureInstruction::next(hostedInstruction("document"), {hostedInstruction("facePhoto")})});
  auto run = rig.makeRun(navigator);

  const auto outcome = rig.run(
      run, [&] { return waiting->load() && rig.executors.executor("facePhoto")->prefetches == 1; },
      [](std::jthread& thread) { thread.request_stop(); });

  ASSERT_TRUE(outcome.finished);
  // The return of start() alone does not show that the prefetch has unwound, so the flag is
  // polled. It is shared by pointer, which keeps it valid for a prefetch that ends late.
  EXPECT_TRUE(testing::eventually([&] { return prefetchEnded->load(); }));
  EXPECT_TRUE(rig.recorder.received().empty());
  for (const auto& record : rig.records()) EXPECT_FALSE(record.starts_with("warning")) << record;
}

}  // namespace
}  // namespace core
