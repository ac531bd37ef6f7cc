/*
 * Checks PathMonitor with a real SerialQueue: the first report equals the path read just before
 * and arrives on the queue, and a monitor cancelled before its start stays silent.
 */
#include "platform/network/path_monitor.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "platform/dispatch/serial_queue.h"

namespace platform {
namespace {

// The system's own monitor: its answer depends on the machine, so only
// what does not is checked.
TEST(PathMonitorTest, StartingReportsTheCurrentPathOnTheQueue) {
  auto queue = std::make_shared<SerialQueue>("path-monitor-test");
  PathMonitor monitor;
  std::promise<std::pair<NetworkPath, bool>> first;
  monitor.setPathUpdateHandler([&, reported = false](NetworkPath path) mutable {
    // Only the first report counts, since a second set_value on the promise would throw.
    if (std::exchange(reported, true)) return;
    first.set_value({path, queue->isCurrent()});
  });
  const NetworkPath current = monitor.currentPath();
  monitor.start(queue);
  auto future = first.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  const auto [path, onQueue] = future.get();
  EXPECT_EQ(path, current);
  EXPECT_TRUE(onQueue);
  EXPECT_FALSE(monitor.isCancelled());
  monitor.cancel();
  EXPECT_TRUE(monitor.isCancelled());
  // Lets queued reports finish before the locals that the handler refers to are destroyed.
  queue->sync([] {});
}

TEST(PathMonitorTest, ACancelledMonitorReportsNothingMore) {
  auto queue = std::make_shared<SerialQueue>("path-monitor-test");
  PathMonitor monitor;
  int reports = 0;
  monitor.setPathUpdateHandler([&](NetworkPath) { ++reports; });
  monitor.cancel();
  monitor.start(queue);
  // Gives a report queued by start() the chance to run, so that it would be counted below.
  queue->sync([] {});
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace platform
