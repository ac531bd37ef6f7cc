/*
 * Checks that work handed over from another thread runs on the main queue, that a stop ends the
 * wait, and that a call from the main thread runs directly. The test body is itself the main
 * thread, so queued work moves only while the test pumps the queue with runUntil.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "Core/runtime/main_actor.h"
#include "platform/dispatch/cancellation_error.h"

namespace core {
namespace {

// An upper limit; runUntil comes back as soon as its condition holds.
constexpr std::chrono::seconds kMainActorPatience{10};

TEST(MainActorTest, RunsTheWorkOnTheMainQueueAndHandsBackItsResult) {
  std::future<bool> ranOnMain = std::async(std::launch::async, [] {
    return onMainActor([] { return platform::MainQueue::isMainThread(); }, {});
  });
  // The other thread waits for the main queue, so calling get without pumping first would block
  // both.
  ASSERT_TRUE(platform::MainQueue::runUntil(
      [&] { return ranOnMain.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      kMainActorPatience));
  EXPECT_TRUE(ranOnMain.get());
}

TEST(MainActorTest, AStopEndsTheWaitAndTheWorkNotBegunIsSkipped) {
  std::stop_source stop;
  // Shared with the closure, which may stay queued after the waiting call has ended.
  auto ran = std::make_shared<std::atomic<bool>>(false);
  std::atomic<bool> cancelled = false;
  // The main queue is not pumped while the other thread waits.
  std::thread waiter([&] {
    try {
      onMainActor([ran] { *ran = true; }, stop.get_token());
    } catch (const platform::CancellationError&) {
      cancelled = true;
    }
  });
  // Gives the waiter time to queue its work before the stop arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  stop.request_stop();
  waiter.join();
  EXPECT_TRUE(cancelled);

  bool drained = false;
  // Queued behind the skipped work, so once this has run, the earlier entry has had its turn.
  platform::mainQueue()->async([&drained] { drained = true; });
  ASSERT_TRUE(platform::MainQueue::runUntil([&] { return drained; }, kMainActorPatience));
  EXPECT_FALSE(*ran);
}

TEST(MainActorTest, OnTheMainThreadTheWorkRunsAtOnce) {
  EXPECT_EQ(onMainActor([] { return 7; }, {}), 7);
}

}  // namespace
}  // namespace core
