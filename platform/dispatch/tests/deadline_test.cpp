// Saturating time: delays past the end of the clock's range mean "never".

#include "platform/dispatch/deadline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "platform/dispatch/dispatch.h"

namespace platform {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

TEST(Deadline, SumsSaturateAtTheEndsOfTheRange) {
  struct Row {
    nanoseconds a;
    nanoseconds b;
    nanoseconds sum;
  };
  // The sum of the first row is exact. The next four would pass an end of the range and stay at
  // that end: the maximum less 1s, plus 2s, overshoots by 1s. The last row adds the two extremes,
  // which fits, so it must give exactly -1ns and not an end.
  const Row rows[] = {
      {1s, 2s, 3s},
      {nanoseconds::max(), 1ns, nanoseconds::max()},
      {1s, nanoseconds::max(), nanoseconds::max()},
      {nanoseconds::max() - 1s, 2s, nanoseconds::max()},
      {nanoseconds::min(), -1ns, nanoseconds::min()},
      {nanoseconds::max(), nanoseconds::min(), -1ns},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.a.count()) + " + " + std::to_string(row.b.count()));
    EXPECT_EQ(saturatingAdd(row.a, row.b), row.sum);
  }
}

TEST(Deadline, AWaitPastTheClocksRangeNeverEndsAndANegativeOneEndsNow) {
  const auto now = std::chrono::steady_clock::now();
  EXPECT_EQ(deadlineAfter(now, nanoseconds::max()), std::nullopt);
  // One nanosecond short of the maximum is still too long once the clock reads more than 1ns,
  // because the delay is counted from now and not from the clock's zero.
  EXPECT_EQ(deadlineAfter(now, nanoseconds::max() - 1ns), std::nullopt);
  EXPECT_EQ(deadlineAfter(now, -5s), now);
  EXPECT_EQ(deadlineAfter(now, 5s), now + 5s);
}

TEST(Deadline, SleepingForTheLongestDurationEndsOnlyWhenStopped) {
  std::atomic<bool> returned = false;
  std::atomic<bool> cancelled = false;
  std::jthread sleeper([&](std::stop_token stopToken) {
    try {
      sleepFor(nanoseconds::max(), stopToken);
      returned = true;
    } catch (const CancellationError&) {
      cancelled = true;
    }
  });
  // The stop may arrive before the sleep has begun or during it; sleepFor must throw in both
  // cases, so the test needs no handshake.
  sleeper.request_stop();
  sleeper.join();
  EXPECT_FALSE(returned) << "the sleep ended without its stop";
  EXPECT_TRUE(cancelled);
}

TEST(Deadline, WorkAfterTheLongestDelayNeverRunsBeforeLaterWork) {
  auto queue = std::make_shared<SerialQueue>("test.never");
  std::mutex mutex;
  std::condition_variable changed;
  bool neverRan = false;
  bool soonRan = false;
  asyncAfter(queue, nanoseconds::max(), [&] {
    std::lock_guard lock(mutex);
    neverRan = true;
  });
  // Queued second but due first. Had the longest delay wrapped round to a moment in the past, the
  // other closure would be due before this one.
  asyncAfter(queue, 1ms, [&] {
    std::lock_guard lock(mutex);
    soonRan = true;
    changed.notify_all();
  });
  std::unique_lock lock(mutex);
  // The wait gives up the mutex so that the closures can take it, and holds it again on return,
  // which makes the read of neverRan below race-free.
  ASSERT_TRUE(changed.wait_for(lock, 10s, [&] { return soonRan; }));
  EXPECT_FALSE(neverRan);
}

}  // namespace
}  // namespace platform
