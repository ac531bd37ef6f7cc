/*
 * Plays whole capture runs in which a step announces later ones, and checks that announced steps
 * are built and prefetched early, kept, and then run with the executor prepared for them. A second
 * group pops a screen from a module's navigation controller and looks for the resulting
 * NavigationBack event. Modules and prefetches are held on continuations or poll the log, so the
 * tests, not the scheduler, decide which thread gets ahead. Counts and controllers noted inside
 * executors are compared after the run has finished.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "Core/foundation/main_queue_hop.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "platform/dispatch/concurrent_queue.h"
#include "platform/dispatch/continuation.h"

namespace core {
namespace {

using testing::dataResult;
using testing::hostedInstruction;
using testing::RunRig;
using testing::ScriptedExecutor;
using testing::ScriptedNavigator;
using ViewControllerPtr = std::shared_ptr<platform::ui::controllers::ViewController>;

// Builds the element that runs module `id` and announces the modules in `prefetch` as coming
// later; an empty list announces nothing.
CaptureInstruction announce(const std::string& id, std::vector<std::string> prefetch) {
  std::vector<Instruction> announced;
  for (const auto& each : prefetch) announced.push_back(hostedInstruction(each));
  return CaptureInstruction::next(hostedInstruction(id), std::move(announced));
}

// The controller the root container shows on top while a module runs.
ScriptedExecutor::Execute noteShownController(
    const std::shared_ptr<RootContainerViewController>& root,
    std::shared_ptr<ViewControllerPtr> shown) {
  // Both shared pointers are captured by value because the executor keeps this function after
  // noteShownController has returned. The children are read on the main queue, and the result is
  // stored where the test can compare it later.
  return [root, shown](const Instruction&, std::stop_token stopToken) {
    *shown = onMainQueue(stopToken, [root] { return root->children().back(); });
    return dataResult();
  };
}

TEST(CaptureRunPrefetchTest, AnAnnouncedStepRunsInTheAnnouncingStepsControllerAndLeavesTheCache) {
  RunRig rig;
  auto shownForFace = std::make_shared<ViewControllerPtr>();
  auto shownForDocument = std::make_shared<ViewControllerPtr>();
  rig.executors.set("document", std::make_shared<ScriptedExecutor>(
                                    noteShownController(rig.root, shownForDocument)));
  rig.executors.set(
      "facePhoto", std::make_shared<ScriptedExecutor>(noteShownController(rig.root, shownForFace)));
  auto navigator = std::make_shared<ScriptedNavigator>(
      std::vector{announce("document", {"facePhoto"}), announce("facePhoto", {}),
                  CaptureInstruction::finish(Instruction::complete())});

  ASSERT_TRUE(rig.run(rig.makeRun(navigator)).finished);

  const auto builds = rig.executors.builds();
  // The announced module is built before the step that announces it, hence facePhoto first. The
  // indexes 0 and 1 used below depend on this order and on there being two builds, so a mismatch
  // ends the test here.
  ASSERT_EQ(rig.executors.builtModules(), (std::vector<std::string>{"facePhoto", "document"}));
  // The face module was built on the document step's controller, and shown in it.
  EXPECT_EQ(*shownForFace, builds[0].navigationController);
  // The document was not announced: it ran in a controller of its own.
  EXPECT_EQ(*shownForDocument, builds[1].navigationController);
  // Without this check the two comparisons above would also hold if the whole run shared a single
  // controller.
  EXPECT_NE(builds[0].navigationController, builds[1].navigationController);
  EXPECT_EQ(rig.executors.executor("facePhoto")->prefetches, 1);
  EXPECT_EQ(rig.executors.executor("facePhoto")->executions, 1);
  // Once the step has run, its entry must be gone from the cache.
  EXPECT_FALSE(rig.cache->contains("facePhoto"));
}

TEST(CaptureRunPrefetchTest, AStepAnnouncedAgainIsNeitherRebuiltNorPrefetchedAgain) {
  RunRig rig;
  auto navigator = std::make_shared<ScriptedNavigator>(
      std::vector{announce("welcome", {"facePhoto"}), announce("document", {"facePhoto"}),
                  announce("facePhoto", {}), CaptureInstruction::finish(Instruction::complete())});

  ASSERT_TRUE(rig.run(rig.makeRun(navigator)).finished);

  // Two steps in a row announce facePhoto, yet it is listed once, ahead of welcome. When its own
  // turn comes it adds no further build, and document, which nobody announced, is built after
  // welcome.
  EXPECT_EQ(rig.executors.builtModules(),
            (std::vector<std::string>{"facePhoto", "welcome", "document"}));
  EXPECT_EQ(rig.executors.executor("facePhoto")->prefetches, 1);
  EXPECT_EQ(rig.executors.executor("facePhoto")->executions, 1);
}

TEST(CaptureRunPrefetchTest, AFailedPrefetchIsOneWarningAndTheStepStillRunsWithItsExecutor) {
  RunRig rig;
  // Only the prefetch function is scripted, and it throws; the execute function is null, and the
  // step is still expected to count one execution.
  rig.executors.set("facePhoto",
                    std::make_shared<ScriptedExecutor>(
                        nullptr, ModuleVariant::native, [](const Instruction&, std::stop_token) {
                          throw std::runtime_error("page did not load");
                        }));
  // The document step waits for the warning of the failed prefetch, which a
  // released run would no longer give.
  const auto printer = rig.printer;
  rig.executors.set("document", std::make_shared<ScriptedExecutor>(
                                    [printer](const Instruction&, std::stop_token) {
                                      // Polls the printed records, because the prefetch fails
                                      // independently of this step and its warning may not have
                                      // been printed yet.
                                      EXPECT_TRUE(testing::eventually([&] {
                                        for (const auto& record : printer->records()) {
                                          if (record.level == PrintableLog::Level::warning) {
                                            return true;
                                          }
                                        }
                                        return false;
                                      }));
                                      return dataResult();
                                    }));
  auto navigator = std::make_shared<ScriptedNavigator>(
      std::vector{announce("document", {"facePhoto"}), announce("facePhoto", {}),
                  CaptureInstruction::finish(Instruction::complete())});

  ASSERT_TRUE(rig.run(rig.makeRun(navigator)).finished);

  // The integrator hears of the completion and nothing else: a failed prefetch stays in the log.
  EXPECT_EQ(rig.recorder.received(), std::vector<std::string>{"complete []"});
  EXPECT_EQ(rig.executors.builtModules(), (std::vector<std::string>{"facePhoto", "document"}));
  EXPECT_EQ(rig.executors.executor("facePhoto")->prefetches, 1);
  // Together with the single facePhoto build above, this shows that the executor whose prefetch
  // failed is the one that runs the step, without a second prefetch.
  EXPECT_EQ(rig.executors.executor("facePhoto")->executions, 1);
  std::vector<std::string> warnings;
  for (const auto& record : rig.records()) {
    // Collects the warnings and leaves other levels out, so the comparison fails on a second
    // warning but not on unrelated records. The text must match exactly, including the two spaces
    // before "Instruction".
    if (record.starts_with("warning")) warnings.push_back(record);
  }
  EXPECT_EQ(warnings, std::vector<std::string>{
                          "warning Prefetching failed for  Instruction(id: facePhoto, module: "
                          "hosted(facePhoto, 1), webBridgeVersion: manuallyMapped)"});
}

// How many threads the process has.
std::size_t threadCount() {
  // Linux keeps one directory per thread of the process under /proc/self/task, so the number of
  // entries is the number of threads. It is a snapshot: threads may start or end right after it.
  // On a system without that path the iterator throws.
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                    std::filesystem::directory_iterator()));
}

TEST(CaptureRunPrefetchTest, AFewOfManyAnnouncedStepsArePrefetchedAndTheCurrentStepRuns) {
  RunRig rig;
  // Every prefetch holds its thread until the current step ran, so that all
  // the threads prefetching takes are there while the step runs.
  auto currentRan = std::make_shared<platform::Continuation<void>>();
  rig.executors.set("later", std::make_shared<ScriptedExecutor>(
                                 nullptr, ModuleVariant::web,
                                 [currentRan](const Instruction&, std::stop_token stopToken) {
                                   currentRan->wait(stopToken);
                                 }));
  std::size_t threadsWhileCurrentRan = 0;
  std::size_t buildsWhileCurrentRan = 0;
  int prefetchesWhileCurrentRan = 0;
  rig.executors.set("current",
                    std::make_shared<ScriptedExecutor>([&](const Instruction&, std::stop_token) {
                      // The three counts are taken on the run's side and kept in locals, to be
                      // compared once the run is over. They must be read before the continuation
                      // is resumed, since that frees the held prefetches and the counts would no
                      // longer show the state while they were blocked.
                      threadsWhileCurrentRan = threadCount();
                      buildsWhileCurrentRan = rig.executors.builds().size();
                      prefetchesWhileCurrentRan = rig.executors.executor("later")->prefetches;
                      currentRan->resume();
                      return dataResult();
                    }));
  std::vector<Instruction> remaining;
  for (int i = 0; i < 40'000; ++i) {
    // The ids differ, "task0" to "task39999", but all share the module name "later". One scripted
    // executor thus stands behind all of them, and its `prefetches` is the total over all
    // announced steps.
    remaining.push_back(hostedInstruction("task" + std::to_string(i), "later"));
  }
  auto navigator = std::make_shared<ScriptedNavigator>(
      std::vector{CaptureInstruction::next(hostedInstruction("current"), std::move(remaining)),
                  CaptureInstruction::finish(Instruction::complete())});
  auto run = rig.makeRun(navigator);
  // The threads the rig starts on first use are there before counting.
  rig.logger->debug("start");
  ASSERT_TRUE(rig.printer->waitFor(1));
  platform::globalQueue()->sync([] {});
  const auto threadsBefore = threadCount();

  ASSERT_TRUE(rig.run(run).finished);

  EXPECT_EQ(rig.recorder.received(), std::vector<std::string>{"complete []"});
  EXPECT_EQ(rig.executors.executor("current")->executions, 1);
  // Prefetching 40,000 steps at once took a thread each; the run's own
  // thread, the tracker's and a few prefetching stay well below this.
  EXPECT_LT(threadsWhileCurrentRan, threadsBefore + 16);
  EXPECT_LE(prefetchesWhileCurrentRan, 3);
  // Four is the three announced steps that may be prefetched plus the current step's own build.
  EXPECT_LE(buildsWhileCurrentRan, 4u);
  run.reset();
  // Looked at again after the run is released: the prefetches held earlier were freed meanwhile,
  // and that must not have let further announced steps move up.
  EXPECT_LE(rig.executors.executor("later")->prefetches, 3);
}

// Back navigation: the module's controller pops a screen while the module
// waits; the test resumes the module afterwards.
// Runs the elements; while the module `waiting` waits, one of two screens in
// the controller it was built on is popped, and once the back navigation
// reached the integrator the module finishes. The run's events.
std::vector<std::string> eventsPoppingIn(std::vector<CaptureInstruction> elements,
                                         const std::string& waiting) {
  RunRig rig;
  // Atomic because the module's executor sets it while the condition passed to rig.run reads it
  // from another thread.
  std::atomic<bool> isWaiting = false;
  platform::Continuation<ExecutionResult> resume;
  rig.executors.set(waiting, std::make_shared<ScriptedExecutor>(
                                 [&](const Instruction&, std::stop_token stopToken) {
                                   isWaiting = true;
                                   return resume.wait(stopToken);
                                 }));
  // The second argument tells when to act and the third what to do then. The order inside matters:
  // pop, wait until the integrator has heard of it, then resume the module. Resuming first could
  // let the run finish before the back navigation was reported.
  const auto outcome = rig.run(
      rig.makeRun(std::make_shared<ScriptedNavigator>(std::move(elements))),
      [&] { return isWaiting.load(); },
      [&](std::jthread&) {
        for (const auto& build : rig.executors.builds()) {
          if (build.moduleName != waiting) continue;
          // Two screens are put in place so that the pop has one to remove and one to leave.
          build.navigationController->setViewControllers(
              {std::make_shared<platform::ui::controllers::ViewController>(),
               std::make_shared<platform::ui::controllers::ViewController>()},
              false);
          build.navigationController->popViewController(false);
        }
        EXPECT_TRUE(rig.integrator.waitFor(1));
        resume.resume(dataResult());
      });
  // A non-fatal check, because GoogleTest's ASSERT macros return without a value and cannot be
  // used in a function that returns one.
  EXPECT_TRUE(outcome.finished);
  return rig.events();
}

TEST(CaptureRunBackNavigationTest, APopIsReportedWithTheModulesAnalyticsName) {
  const auto events = eventsPoppingIn(
      {CaptureInstruction::next(
           hostedInstruction("selfie", "face", JSON::object({{"analyticsName", "faceVideo"}})), {}),
       CaptureInstruction::finish(Instruction::complete())},
      "face");
  // The step's id is "selfie" and its module "face", but both events use the configured
  // analyticsName. NavigationBack writes it with a capital, "FaceVideo"; the module event keeps
  // "faceVideo".
  EXPECT_EQ(std::count(events.begin(), events.end(), "NavigationBack FaceVideo"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "ModuleStateEvent Started faceVideo"), 1);
}

TEST(CaptureRunBackNavigationTest, APopInAPrefetchedModuleNamesTheAnnouncingStepsModule) {
  const auto events =
      eventsPoppingIn({announce("document", {"facePhoto"}), announce("facePhoto", {}),
                       CaptureInstruction::finish(Instruction::complete())},
                      "facePhoto");
  // The pop happens while facePhoto waits, in the controller it was prefetched on, and the event
  // still names document, the step that announced it. The next check rules out an additional event
  // under facePhoto's own name.
  EXPECT_EQ(std::count(events.begin(), events.end(), "NavigationBack Document"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "NavigationBack FacePhoto"), 0);
}

TEST(CaptureRunBackNavigationTest, AfterTheRunIsReleasedAPopReportsNothing) {
  RunRig rig;
  auto navigator = std::make_shared<ScriptedNavigator>(
      std::vector{announce("document", {}), CaptureInstruction::finish(Instruction::complete())});
  auto run = rig.makeRun(navigator);
  ASSERT_TRUE(rig.run(run).finished);
  // Drops the test's reference to the run. The rig's list of builds still holds the navigation
  // controller, so a screen can be popped after the run is gone.
  run.reset();

  const auto controller = rig.executors.builds().at(0).navigationController;
  controller->setViewControllers({std::make_shared<platform::ui::controllers::ViewController>(),
                                  std::make_shared<platform::ui::controllers::ViewController>()},
                                 false);
  // Makes sure a screen really was popped; if nothing had been removed, finding no event
  // afterwards would prove nothing.
  ASSERT_NE(controller->popViewController(false), nullptr);

  const auto events = rig.events();
  // Matches by prefix, so a back navigation reported under whatever module name would be counted.
  EXPECT_EQ(std::count_if(events.begin(), events.end(),
                          [](const auto& event) { return event.starts_with("NavigationBack"); }),
            0);
}

}  // namespace
}  // namespace core
