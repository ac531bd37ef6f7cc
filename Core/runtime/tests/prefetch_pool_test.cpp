#include "Core/runtime/prefetch_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

// Its eventually() polls for what another thread makes so.
#include "Core/camera/tests/camera_test_support.h"
#include "platform/dispatch/continuation.h"

namespace core {
namespace {

std::size_t threadCount() {
  return static_cast<std::size_t>(
      std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                    std::filesystem::directory_iterator()));
}

// Prefetches that hold their thread until released, counting how many run
// at once and how many ended, and whether a stop ended them.
struct Held {
  std::shared_ptr<platform::Continuation<void>> release =
      std::make_shared<platform::Continuation<void>>();
  std::atomic<int> running = 0;
  std::atomic<int> mostAtOnce = 0;
  std::atomic<int> ended = 0;
  std::atomic<int> stopped = 0;

  PrefetchPool::Prefetch prefetch() {
    return [this](std::stop_token stopToken) {
      const int now = ++running;
      int most = mostAtOnce;
      while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
      }
      try {
        release->wait(stopToken);
      } catch (const platform::CancellationError&) {
        ++stopped;
      }
      --running;
      ++ended;
    };
  }
};

TEST(PrefetchPoolTest, RunsAFewAtOnceInOrderAndItsThreadsEndWithTheWork) {
  // The first thread a process starts can bring a helper of the runtime's
  // along (the thread sanitizer's), which stays: it belongs in the baseline.
  std::thread([] {}).join();
  const auto before = threadCount();
  Held held;
  PrefetchPool pool(2);
  for (int i = 0; i < 6; ++i) pool.add("p" + std::to_string(i), held.prefetch());
  ASSERT_TRUE(testing::eventually([&] { return held.running == 2; }));

  // Begun ones stay with their thread; one not begun is handed back.
  EXPECT_FALSE(pool.take("p0").has_value());
  EXPECT_TRUE(pool.take("p5").has_value());
  EXPECT_FALSE(pool.take("p5").has_value());

  held.release->resume();
  ASSERT_TRUE(testing::eventually([&] { return held.ended == 5; }));
  EXPECT_EQ(held.mostAtOnce, 2);
  EXPECT_EQ(held.stopped, 0);
  // Nothing is queued: the threads have ended while the pool lives on.
  EXPECT_TRUE(testing::eventually([&] { return threadCount() <= before; }));

  // And start again for new work.
  pool.add("later", held.prefetch());
  EXPECT_TRUE(testing::eventually([&] { return held.ended == 6; }));
}

TEST(PrefetchPoolTest, AStopEndsWhatRunsDropsWhatIsQueuedAndRefusesMore) {
  Held held;
  {
    PrefetchPool pool(1);
    pool.add("a", held.prefetch());
    pool.add("b", held.prefetch());
    ASSERT_TRUE(testing::eventually([&] { return held.running == 1; }));
    pool.stop();
    EXPECT_FALSE(pool.take("b").has_value());
    pool.add("c", held.prefetch());
    EXPECT_FALSE(pool.take("c").has_value());
    // Released, the pool waits for what still runs.
  }
  EXPECT_EQ(held.ended, 1);
  EXPECT_EQ(held.stopped, 1);
}

}  // namespace
}  // namespace core
