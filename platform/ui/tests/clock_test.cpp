// The UI clocks' arithmetic saturates: the longest delay waits for ever.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/main_queue.h"
#include "platform/ui/virtual_clock.h"

namespace platform::ui {
namespace {

using namespace std::chrono_literals;
using Duration = Clock::Duration;

// In the last row the clock stands at half the range and the delay is half the range plus a
// second, so the sum does not fit in a Duration and must not wrap round to a time in the past.
TEST(VirtualClockRange, TheLongestDelaysNeverComeWhileOrdinaryOnesDo) {
  struct Row {
    const char* name;
    Duration before;  // how far the clock stands when the work is scheduled
    Duration delay;
    Duration advance;
    bool runs;
  };
  const Row rows[] = {
      {"ordinary", 1s, 5s, 5s, true},
      {"longest", 1s, Duration::max(), 1h, false},
      {"longest after advancing to the end", 1s, Duration::max(), Duration::max(), false},
      {"past the range from late on", Duration::max() / 2, Duration::max() / 2 + 1s, 1h, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VirtualClock clock;
    clock.advance(row.before);
    bool ran = false;
    clock.schedule(row.delay, [&] { ran = true; });
    // Work whose deadline had wrapped would be due at once, and a zero advance is enough to show
    // it.
    clock.advance(0ns);
    EXPECT_FALSE(ran);
    // In the third row the clock reaches Duration::max() itself, and even then the work must not
    // run.
    clock.advance(row.advance);
    EXPECT_EQ(ran, row.runs);
    // Advancing past the end stays at the end.
    clock.advance(Duration::max());
    EXPECT_EQ(clock.now(), Duration::max());
  }
}

TEST(VirtualClockRange, ASleepForTheLongestDurationEndsOnlyWhenStopped) {
  VirtualClock clock;
  std::atomic<bool> returned = false;
  std::atomic<bool> cancelled = false;
  std::jthread sleeper([&](std::stop_token stopToken) {
    try {
      clock.sleepFor(Duration::max(), stopToken);
      returned = true;
    } catch (const CancellationError&) {
      cancelled = true;
    }
  });
  // Advancing before the thread sleeps would prove nothing, so the test waits until the clock
  // counts it.
  ASSERT_TRUE(clock.waitForSleepers(1, std::chrono::seconds(10)));
  clock.advance(Duration::max());
  EXPECT_EQ(clock.sleeperCount(), 1u);
  sleeper.request_stop();
  // The join comes before the flags are read, so the thread has set whichever one it is going to
  // set.
  sleeper.join();
  EXPECT_FALSE(returned);
  EXPECT_TRUE(cancelled);
}

TEST(MainLoopClockRange, WorkAfterTheLongestDelayDoesNotRunWhenLaterWorkDoes) {
  auto clock = mainLoopClock();
  bool neverRan = false;
  bool soonRan = false;
  auto never = clock->schedule(Duration::max(), [&] { neverRan = true; });
  clock->schedule(1ms, [&] { soonRan = true; });
  EXPECT_TRUE(MainQueue::runUntil([&] { return soonRan; }, std::chrono::seconds(10)));
  EXPECT_FALSE(neverRan);
  // The closure refers to a local of this test, so it is cancelled before that local goes.
  never->cancel();
}

}  // namespace
}  // namespace platform::ui
