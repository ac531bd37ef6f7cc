/*
 * Checks that delayed work reaches its queue no earlier than its delay, in order of due time, and
 * that a long wait does not hold up work due at once. The closures report from other threads
 * through a mutex and condition variable, and each test waits for them with a ten-second limit.
 */
#include "platform/dispatch/async_after.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/dispatch/concurrent_queue.h"
#include "platform/dispatch/serial_queue.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(AsyncAfterTest, RunsOnTheQueueOnceTheDelayHasPassedInTheOrderOfTheirTimes) {
  auto queue = std::make_shared<SerialQueue>("test.after");
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<int> order;
  std::vector<bool> onQueue;
  // Taken before the first submission, so the measured span includes the whole delay and the 20 ms
  // lower bound holds.
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration firstRanAfter{};
  const auto record = [&](int tag) {
    return [&, tag] {
      std::lock_guard lock(mutex);
      if (order.empty()) firstRanAfter = std::chrono::steady_clock::now() - start;
      order.push_back(tag);
      onQueue.push_back(queue->isCurrent());
      changed.notify_all();
    };
  };
  // Submitted out of order: 60 ms as tag 3, then two at 20 ms as tags 1 and 2. Getting 1, 2, 3
  // takes sorting by due time, with ties kept in submission order.
  asyncAfter(queue, 60ms, record(3));
  asyncAfter(queue, 20ms, record(1));
  asyncAfter(queue, 20ms, record(2));
  asyncAfter(globalQueue(), 0ms, [] {});
  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(onQueue, (std::vector<bool>{true, true, true}));
  EXPECT_GE(firstRanAfter, 20ms) << "never before its time";
}

// The timer sleeps until the earliest work is due: work due sooner than all
// that waits must wake it.
TEST(AsyncAfterTest, WorkDueSoonerIsNotHeldBehindLaterWork) {
  // Shared with the work, which may run after a failed test has ended.
  struct Ran {
    std::mutex mutex;
    std::condition_variable changed;
    bool ran = false;
  };
  const auto state = std::make_shared<Ran>();
  // Still pending when the test ends: the next closure passes only if it need not wait behind this
  // one.
  asyncAfter(globalQueue(), std::chrono::hours(1), [] {});
  asyncAfter(globalQueue(), 0ms, [state] {
    std::lock_guard lock(state->mutex);
    state->ran = true;
    state->changed.notify_all();
  });
  std::unique_lock lock(state->mutex);
  EXPECT_TRUE(state->changed.wait_for(lock, 10s, [&] { return state->ran; }));
}

}  // namespace
}  // namespace platform
