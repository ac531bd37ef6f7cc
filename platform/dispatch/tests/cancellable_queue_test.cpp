/*
 * Checks that the queue runs as many closures at once as it has workers, that destroying it stops
 * running closures and drops waiting ones, and that a closure may destroy its own queue. Closures
 * count their starts, so the first two tests act only once the workers are known to be busy. Their
 * inner scopes destroy the queue before the final checks read the results.
 */
#include "platform/dispatch/cancellable_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/sleep.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Generous: only a hang would reach it.
constexpr auto kCancellablePatience = 10s;

// Counts closures that have started and lets them wait for each other.
struct StartCounter {
  std::mutex mutex;
  std::condition_variable changed;
  int started = 0;

  void arrive() {
    std::lock_guard lock(mutex);
    ++started;
    changed.notify_all();
  }
  bool waitFor(int count) {
    std::unique_lock lock(mutex);
    // Arrivals from before the call count too, as the predicate is tested before sleeping; false
    // means the time ran out.
    return changed.wait_for(lock, kCancellablePatience, [&] { return started >= count; });
  }
};

TEST(CancellableQueueTest, RunsAsManyClosuresAtOnceAsItHasWorkers) {
  StartCounter counter;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  {
    CancellableQueue queue("test.uploads", 3);
    for (int i = 0; i < 3; ++i) {
      queue.async([&, released](std::stop_token) {
        counter.arrive();
        released.wait();
      });
    }
    // All three are under way together, or none of them could return.
    EXPECT_TRUE(counter.waitFor(3));
    // Reached even if the check above fails, since EXPECT_TRUE does not return: otherwise the
    // started closures would stay blocked.
    release.set_value();
  }
  EXPECT_EQ(counter.started, 3);
}

TEST(CancellableQueueTest, ReleasingItStopsRunningClosuresAndDropsWaitingOnes) {
  StartCounter counter;
  std::atomic<int> cancelled = 0;
  std::atomic<bool> lateOneRan = false;
  {
    CancellableQueue queue("test.uploads", 2);
    for (int i = 0; i < 2; ++i) {
      queue.async([&](std::stop_token stopToken) {
        counter.arrive();
        try {
          // Stands for a request that would never answer.
          sleepFor(24h, stopToken);
        } catch (const CancellationError&) {
          ++cancelled;
        }
      });
    }
    queue.async([&](std::stop_token) { lateOneRan = true; });
    // Without this wait the queue could be destroyed before both closures had started, leaving
    // `cancelled` below 2.
    ASSERT_TRUE(counter.waitFor(2));
  }
  EXPECT_EQ(cancelled, 2);
  EXPECT_FALSE(lateOneRan);
}

TEST(CancellableQueueTest, AClosureMayReleaseTheLastOwnerOfItsQueue) {
  auto queue = std::make_shared<CancellableQueue>("test.uploads", 1);
  std::promise<void> done;
  auto finished = done.get_future();
  queue->async([&queue, &done](std::stop_token stopToken) {
    // Drops the only owner, so the queue's destructor runs on the thread that is running this
    // closure.
    queue.reset();
    EXPECT_TRUE(stopToken.stop_requested());
    done.set_value();
  });
  EXPECT_EQ(finished.wait_for(kCancellablePatience), std::future_status::ready);
}

}  // namespace
}  // namespace platform
