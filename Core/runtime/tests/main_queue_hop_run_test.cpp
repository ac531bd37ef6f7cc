/*
 * Checks the hop to the main queue that takes its stop token before the work: the result comes
 * back to the calling thread, a stop turns the wait into a CancellationError, and the main thread
 * skips the queue. The test runs on the main thread and decides when the queue moves, by pumping
 * it or leaving it still.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "Core/foundation/main_queue_hop.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/main_queue.h"

namespace core {
namespace {

constexpr std::chrono::seconds kMainQueueHopPatience{10};

TEST(MainQueueHopRunTest, RunsTheWorkOnTheMainQueueAndHandsBackItsResult) {
  std::future<bool> ranOnMain = std::async(std::launch::async, [] {
    return onMainQueue({}, [] { return platform::MainQueue::isMainThread(); });
  });
  // Polls the future without blocking, because this thread has to keep serving the queue that the
  // work waits in.
  ASSERT_TRUE(platform::MainQueue::runUntil(
      [&] { return ranOnMain.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
      kMainQueueHopPatience));
  EXPECT_TRUE(ranOnMain.get());
}

TEST(MainQueueHopRunTest, AStopEndsTheWaitAndTheWorkNotBegunIsSkipped) {
  std::stop_source stop;
  // The closure owns a share of the flag, so it stays valid however long the queue keeps the
  // closure.
  auto ran = std::make_shared<std::atomic<bool>>(false);
  std::atomic<bool> cancelled = false;
  // The main queue is not pumped while the other thread waits.
  std::thread waiter([&] {
    try {
      onMainQueue(stop.get_token(), [ran] { *ran = true; });
    } catch (const platform::CancellationError&) {
      cancelled = true;
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  stop.request_stop();
  waiter.join();
  EXPECT_TRUE(cancelled);

  // A marker behind the cancelled work: when it has run, a flag that is still false means the work
  // was skipped, not merely late.
  bool drained = false;
  platform::mainQueue()->async([&drained] { drained = true; });
  ASSERT_TRUE(platform::MainQueue::runUntil([&] { return drained; }, kMainQueueHopPatience));
  EXPECT_FALSE(*ran);
}

// Nothing pumps the queue here, so a call that queued its work and waited would hang.
TEST(MainQueueHopRunTest, OnTheMainThreadTheWorkRunsAtOnce) {
  EXPECT_EQ(onMainQueue({}, [] { return 7; }), 7);
}

}  // namespace
}  // namespace core
