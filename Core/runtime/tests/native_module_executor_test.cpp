// The native module executor driving a module derived from the kit's base
// class: prefetch once, the order of calls, skip, input read off the main
// thread, one result whatever the module does, media, and stop requests.

#include "Core/runtime/native_module_executor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/dispatch/continuation.h"

#include "Core/runtime/navigation_middleware_protocol.h"
#include "Core/runtime/tests/native_executor_test_support.h"
#include "platform/dispatch/cancellation_error.h"
#include "public-api/face_photo_media_result.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::describeResult;
using testing::instructionFor;
using Calls = std::vector<std::string>;

// The option set to true marks the output as complete.
ExecutionResult outputOf(const std::string& json) {
  return ExecutionResult::output(
      ExecutionResult::Output::data(testing::jsonOf(json), ModuleOptions{true}));
}

// Resumes the run with an output as soon as it starts.
std::function<void(SDKCaptureModuleBase::Continuation&)> finishingWith(const std::string& json) {
  // The text is captured by value because the returned function runs long after this call has
  // ended.
  return [json](SDKCaptureModuleBase::Continuation& box) { box.resume(outputOf(json)); };
}

class NativeModuleExecutorTest : public testing::NativeStepTest {};

// "bootstrap" appears twice because execute() prefetches first, which bootstraps the module, and
// then bootstraps it again for the run. Cleanup is not part of execute(): it comes only when the
// owner of the executor asks for it, after the result.
TEST_F(NativeModuleExecutorTest, DrivesTheModuleInOrderAndReturnsItsResult) {
  module->whenStarted = finishingWith(R"({"id": "face-1"})");
  auto executor = makeExecutor();
  EXPECT_EQ(executor->variant(), ModuleVariant::native);
  auto run = execute(executor, instructionFor("facePhoto"));
  EXPECT_EQ(describeResult(run->get()), R"(data {"id":"face-1"})");
  EXPECT_EQ(module->calls(),
            (Calls{"bootstrap", "prefetch", "bootstrap", "shouldRun", "rootView", "start"}));
  EXPECT_TRUE(logs.messages().empty());
  executor->cleanup();
  EXPECT_EQ(module->calls().back(), "cleanup");
}

// The outcome belongs to the executor and not to the instruction: three callers with three
// different modules get the same error, the last of them after the first two have ended. A failure
// is kept like a success and is not tried again.
TEST_F(NativeModuleExecutorTest, PrefetchesOnceAndEveryCallSeesTheFirstOutcome) {
  module->prefetchFailure = "texts unavailable";
  auto executor = makeExecutor();
  const auto prefetch = [&](const std::string& module) {
    return std::make_unique<testing::Background<std::string>>(
        [executor, module](std::stop_token stop) {
          // The error becomes text, so that success and failure come back from the thread as one
          // comparable value.
          try {
            executor->prefetch(instructionFor(module), stop);
            return std::string("done");
          } catch (const std::exception& error) {
            return std::string(error.what());
          }
        });
  };
  auto first = prefetch("facePhoto");
  auto second = prefetch("document");
  EXPECT_EQ(first->get(), "texts unavailable");
  EXPECT_EQ(second->get(), "texts unavailable");
  EXPECT_EQ(prefetch("welcome")->get(), "texts unavailable");
  EXPECT_EQ(module->calls(), (Calls{"bootstrap", "prefetch"}));
}

TEST_F(NativeModuleExecutorTest, AFailedPrefetchIsLoggedOnceAndTheModuleRunsWithKeysForTexts) {
  // Has to be replaced before makeExecutor(), which hands the current source to the executor. The
  // same goes for the other members of the fixture that it passes on.
  i18n = testing::failingI18N();
  showOwnScreen();
  module->whenStarted = finishingWith("{}");
  auto executor = makeExecutor();
  auto run = execute(executor, instructionFor("facePhoto"));
  // prefetch() passes a failure on to its caller, whereas execute() logs it as a warning and goes
  // on with the run.
  EXPECT_EQ(describeResult(run->get()), "data {}");

  const auto records = logs.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, PrintableLog::Level::warning);
  EXPECT_EQ(records[0].log, "Prefetching failed for " + describe(instructionFor("facePhoto")));
  EXPECT_TRUE(module->received("start"));
  // Without texts the screen still gets its exit button, labelled by key.
  const auto exit = navigation->topViewController()->navigationItem().rightBarButtonItem();
  // Fatal because the label is read through this pointer next.
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->accessibilityLabel(), "common.generic.exit");
}

TEST_F(NativeModuleExecutorTest, AModuleThatDoesNotWantToRunIsSkippedWithoutAScreen) {
  module->runs = false;
  // A screen is on offer, so the empty navigation stack below shows that the executor did not ask
  // for it, and not that there was none to show.
  showOwnScreen();
  auto run = execute(makeExecutor(), instructionFor("facePhoto"));
  EXPECT_EQ(describeResult(run->get()), "skip");
  EXPECT_EQ(module->calls(), (Calls{"bootstrap", "prefetch", "bootstrap", "shouldRun"}));
  EXPECT_TRUE(navigation->viewControllers().empty());
}

// Fixes the order of the run: the root view comes first, then the input is read, and only then
// does the module start. The error reaches the caller of execute() unchanged, and the screen
// already pushed stays on the stack.
TEST_F(NativeModuleExecutorTest, AnUnreadableInputFailsAfterTheRootViewAndBeforeStart) {
  showOwnScreen();
  auto run = execute(makeExecutor(), instructionFor("nfc", JSON::emptyObject(), []() -> JSON {
                       throw std::runtime_error("no document yet");
                     }));
  // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the type.
  EXPECT_THROW(
      {
        try {
          run->get();
        } catch (const std::runtime_error& error) {
          EXPECT_STREQ(error.what(), "no document yet");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_TRUE(module->received("rootView"));
  EXPECT_FALSE(module->received("start"));
  EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(NativeModuleExecutorTest, TheInputIsReadOffTheMainThreadAndDecodedFromSnakeCase) {
  std::atomic<int> reads = 0;
  std::atomic<bool> readOnMain = false;
  module->whenStarted = [this](SDKCaptureModuleBase::Continuation& box) {
    const auto input = module->input();
    // "none" would appear if "capture_mode" did not reach captureMode. With "video" in the input,
    // the result is {"mode":"video"}.
    box.resume(outputOf(std::string(R"({"mode": ")") + input.captureMode.value_or("none") + "\"}"));
  };
  auto run = execute(makeExecutor(), instructionFor("nfc", JSON::emptyObject(), [&] {
                       // The executor reads first; the module reads again.
                       if (reads++ == 0) readOnMain = platform::MainQueue::isMainThread();
                       return testing::jsonOf(R"({"capture_mode": "video"})");
                     }));
  EXPECT_EQ(describeResult(run->get()), R"(data {"mode":"video"})");
  EXPECT_FALSE(readOnMain);
  EXPECT_EQ(reads, 2);
}

// The test looks for the absence of these two entries, so their wording must match what the
// scripted module records. With another spelling it would pass without checking anything.
TEST_F(NativeModuleExecutorTest, BootstrapAndTheRootViewRunOnTheMainThread) {
  module->whenStarted = finishingWith("{}");
  auto run = execute(makeExecutor(), instructionFor("facePhoto"));
  run->get();
  EXPECT_FALSE(module->received("bootstrap off the main thread"));
  EXPECT_FALSE(module->received("rootView off the main thread"));
}

struct EndingRow {
  std::string name;
  std::function<void(SDKCaptureModuleBase::Continuation&)> whenStarted;
  std::string expected;  // the result, or "throws <what>"
};

// The stage already derives from a test class, so the parameter comes from the bare interface.
// TestWithParam would bring in a second test base.
class NativeModuleEndingTest : public testing::NativeStepTest,
                               public ::testing::WithParamInterface<EndingRow> {};

// A result and an error are both turned into text, so one column of the table covers every way a
// run can end.
TEST_P(NativeModuleEndingTest, GivesExactlyOneResult) {
  module->whenStarted = GetParam().whenStarted;
  auto run = execute(makeExecutor(), instructionFor("document"));
  std::string outcome;
  try {
    outcome = describeResult(run->get());
  } catch (const std::exception& error) {
    outcome = std::string("throws ") + error.what();
  }
  EXPECT_EQ(outcome, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, NativeModuleEndingTest,
    ::testing::Values(
        EndingRow{"Output", finishingWith(R"({"a": 1})"), R"(data {"a":1})"},
        EndingRow{"ResumedTwiceTheFirstWins",
                  [](SDKCaptureModuleBase::Continuation& box) {
                    // resume() returns true only for the call that settles the run. Later ones,
                    // whether an output or an error, are turned down with false and do not throw.
                    EXPECT_TRUE(box.resume(outputOf(R"({"first": true})")));
                    EXPECT_FALSE(box.resume(outputOf(R"({"second": true})")));
                    EXPECT_FALSE(box.resume(std::make_exception_ptr(std::runtime_error("late"))));
                  },
                  R"(data {"first":true})"},
        EndingRow{"ThrowsItsError",
                  [](SDKCaptureModuleBase::Continuation& box) {
                    // The first call wins here too: the error stands, and the output after it is
                    // dropped.
                    box.resume(std::make_exception_ptr(std::runtime_error("camera gone")));
                    box.resume(outputOf("{}"));
                  },
                  "throws camera gone"},
        EndingRow{"Exits",
                  [](SDKCaptureModuleBase::Continuation& box) {
                    box.resume(ExecutionResult::exit(ExecutionResult::ExitReason::consentDenied));
                  },
                  "exit(consentDenied)"},
        EndingRow{"Unsupported",
                  [](SDKCaptureModuleBase::Continuation& box) {
                    box.resume(ExecutionResult::output(
                        ExecutionResult::Output::unsupported(testing::jsonOf(R"({"why": "x"})"))));
                  },
                  R"(unsupported {"why":"x"})"},
        EndingRow{"ResumedFromAnotherThread",
                  [](SDKCaptureModuleBase::Continuation& box) {
                    // Joined at once because the thread holds the continuation by reference. The
                    // run may be resumed from a thread other than the one that called start.
                    std::thread([&box] { box.resume(outputOf(R"({"late": 1})")); }).join();
                  },
                  R"(data {"late":1})"}),
    kit::testing::RowName());

TEST_F(NativeModuleExecutorTest, MediaOfTheModuleReachesTheIntegratorAndAnalyticsNamesItsModule) {
  std::vector<std::string> received;
  // Set before makeExecutor(), which copies the callback into the media handler. A callback set
  // later would not be called.
  onMedia = [&](const portica::MediaResult& media) { received.push_back(media.key()); };
  module->whenStarted = [this](SDKCaptureModuleBase::Continuation& box) {
    module->onMedia()(portica::FacePhotoMediaResult(
        "nfc-photo",
        portica::MediaFile{platform::Data(std::vector<std::uint8_t>(2048, 1)), "jpeg"}));
    box.resume(outputOf("{}"));
  };
  auto run = execute(makeExecutor("nfc"), instructionFor("nfc"));
  run->get();
  EXPECT_EQ(received, std::vector<std::string>{"nfc-photo"});
  const auto events = tracker->waitFor(2);
  ASSERT_EQ(events.size(), 2u);
  // The name comes from the "nfc" given to makeExecutor(), not from the media's key "nfc-photo".
  // The 2048 bytes make 2 KB.
  EXPECT_EQ(events[0]["module"], "NFC");
  EXPECT_EQ(events[0]["fileInfo"]["fileSizeKB"], 2);
}

TEST_F(NativeModuleExecutorTest, AStopEndsTheWaitForTheModule) {
  auto run = execute(makeExecutor(), instructionFor("facePhoto"));
  // The module has no script for its start and never resumes. Waiting for "start" first makes the
  // stop meet the wait for the module and not an earlier step.
  ASSERT_TRUE(pumpUntilReceived("start"));
  run->requestStop();
  EXPECT_THROW(run->get(), platform::CancellationError);
}

TEST_F(NativeModuleExecutorTest, AStopEndsAWaitForTheMainQueueThatNobodyPumps) {
  auto executor = makeExecutor();
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<std::string> outcome;
  // Declared after the mutex, the condition and the outcome, so it is joined before they go away.
  // The lock taken further down is declared later still and is released first, which lets the
  // thread store its outcome even when the assertion fails.
  std::jthread thread([&](std::stop_token stop) {
    std::string text;
    try {
      executor->execute(instructionFor("facePhoto"), stop);
      text = "returned";
    } catch (const platform::CancellationError&) {
      text = "cancelled";
    }
    std::lock_guard lock(mutex);
    outcome = text;
    changed.notify_all();
  });
  thread.request_stop();
  std::unique_lock lock(mutex);
  // This thread blocks here and does not run the main queue, so the bootstrap stays queued and
  // only the stop can end execute(). The predicate also covers an outcome stored before the wait
  // began.
  ASSERT_TRUE(
      changed.wait_for(lock, testing::kRuntimePatience, [&] { return outcome.has_value(); }));
  EXPECT_EQ(*outcome, "cancelled");
  EXPECT_TRUE(module->calls().empty()) << "the bootstrap never reached the main queue";
}

TEST_F(NativeModuleExecutorTest, AStopEndsTheWaitForAnotherCallersPrefetch) {
  auto latch = std::make_shared<platform::Continuation<void>>();
  // Keeps the first prefetch inside the module until the test resumes the latch, or until a stop
  // reaches it.
  module->duringPrefetch = [latch](std::stop_token stop) { latch->wait(stop); };
  auto executor = makeExecutor();
  const auto prefetch = [executor] {
    return std::make_unique<testing::Background<int>>([executor](std::stop_token stop) {
      executor->prefetch(instructionFor("facePhoto"), stop);
      return 0;
    });
  };
  auto first = prefetch();
  // Once the module has been entered, the first caller owns the prefetch, and the second can only
  // wait for its outcome.
  ASSERT_TRUE(pumpUntilReceived("prefetch"));
  auto second = prefetch();
  // The stop ends the second caller's wait alone. The prefetch goes on for the first, which is
  // still not done after the second has been cancelled.
  second->requestStop();
  EXPECT_THROW(second->get(), platform::CancellationError);
  EXPECT_FALSE(first->done());

  latch->resume();
  EXPECT_EQ(first->get(), 0);
  // The cancelled caller left no trace: the module was bootstrapped and prefetched once.
  EXPECT_EQ(module->calls(), (Calls{"bootstrap", "prefetch"}));
}

}  // namespace
}  // namespace core
