// The start-up task: a new run stops the one before without waiting for it,
// and tearing down stops and waits for every run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "Core/assembly/start_up_task.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/sleep.h"

namespace core::start_up_task_test {
namespace {

using namespace std::chrono_literals;

// A body that waits for its stop, then for the test's permission to end.
class HeldRun {
 public:
  std::function<void(std::stop_token)> body() {
    return [this](std::stop_token stopToken) {
      started = true;
      std::unique_lock lock(mutex_);
      std::condition_variable_any().wait(lock, stopToken, [] { return false; });
      stopped = true;
      condition_.wait(lock, [this] { return released_; });
      ended = true;
    };
  }
  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    condition_.notify_all();
  }
  std::atomic<bool> started = false;
  std::atomic<bool> stopped = false;
  std::atomic<bool> ended = false;

 private:
  std::mutex mutex_;
  std::condition_variable condition_;
  bool released_ = false;
};

bool eventually(const std::function<bool()>& condition) {
  for (int i = 0; i < 5000 && !condition(); ++i) std::this_thread::sleep_for(1ms);
  return condition();
}

TEST(StartUpTask, ANewRunStopsTheOneBeforeWithoutWaitingForIt) {
  HeldRun first;
  StartUpTask task;
  task.start(first.body());
  ASSERT_TRUE(eventually([&] { return first.started.load(); }));

  task.stopCurrent();  // returns although the first run has not ended
  EXPECT_TRUE(eventually([&] { return first.stopped.load(); }));
  EXPECT_FALSE(first.ended);

  std::atomic<bool> secondRan = false;
  task.start([&](std::stop_token) { secondRan = true; });
  EXPECT_TRUE(eventually([&] { return secondRan.load(); }));
  first.release();
  EXPECT_TRUE(eventually([&] { return first.ended.load(); }));
  task.stopCurrent();  // joins the finished runs
}

TEST(StartUpTask, TearingDownStopsAndWaitsForEveryRun) {
  HeldRun first;
  HeldRun second;
  {
    StartUpTask task;
    task.start(first.body());
    ASSERT_TRUE(eventually([&] { return first.started.load(); }));
    task.start(second.body());
    ASSERT_TRUE(eventually([&] { return second.started.load(); }));
    first.release();
    second.release();
  }
  EXPECT_TRUE(first.ended);
  EXPECT_TRUE(second.ended);
}

// The kernel's id of the thread a run of `task` goes on (thread ids of the
// library may be reused by a later thread; these are not).
pid_t threadOfNextRun(StartUpTask& task) {
  std::promise<pid_t> ran;
  auto id = ran.get_future();
  task.stopCurrent();
  task.start([&](std::stop_token) { ran.set_value(gettid()); });
  return id.get();
}

// A run after one that has ended goes on a thread that is already there;
// a run started while the one before still runs gets a thread of its own.
TEST(StartUpTask, ARunAfterAnEndedOneTakesItsThread) {
  StartUpTask task;
  std::set<pid_t> threads;
  bool reused = false;
  for (int run = 0; run < 1000 && !reused; ++run) {
    reused = !threads.insert(threadOfNextRun(task)).second;
  }
  EXPECT_TRUE(reused);

  HeldRun held;
  std::atomic<pid_t> heldThread = 0;
  task.stopCurrent();
  task.start([&, body = held.body()](std::stop_token stopToken) {
    heldThread = gettid();
    body(std::move(stopToken));
  });
  ASSERT_TRUE(eventually([&] { return held.started.load(); }));
  std::promise<pid_t> ran;
  auto id = ran.get_future();
  task.start([&](std::stop_token) { ran.set_value(gettid()); });
  EXPECT_NE(id.get(), heldThread.load());
  held.release();
  EXPECT_TRUE(eventually([&] { return held.ended.load(); }));
}

// The kernel's ids of the process's threads.
std::set<pid_t> threadIds() {
  std::set<pid_t> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
    ids.insert(static_cast<pid_t>(std::stoi(entry.path().filename().string())));
  return ids;
}

// The first run's thread is started ahead, while the run is still being
// wired, and the run goes on it.
TEST(StartUpTask, ARunGoesOnTheThreadPreparedForIt) {
  StartUpTask task;
  // The first thread a process starts may bring a helper of the runtime's
  // along (the thread sanitizer's), which stays: it belongs in the baseline.
  std::thread([] {}).join();
  const auto before = threadIds();
  task.prepareThread();
  task.prepareThread();  // one is enough
  std::set<pid_t> prepared;
  std::ranges::set_difference(threadIds(), before, std::inserter(prepared, prepared.end()));
  ASSERT_EQ(prepared.size(), 1u);

  std::promise<pid_t> ran;
  auto id = ran.get_future();
  task.start([&](std::stop_token) { ran.set_value(gettid()); });
  EXPECT_EQ(id.get(), *prepared.begin());
}

TEST(StartUpTask, AStoppedRunRegistersNothing) {
  StartUpTask task;
  std::stop_source stop;
  int registrations = 0;
  EXPECT_TRUE(task.whileRunning(stop.get_token(), [&] { ++registrations; }));
  stop.request_stop();
  EXPECT_FALSE(task.whileRunning(stop.get_token(), [&] { ++registrations; }));
  EXPECT_EQ(registrations, 1);
}

}  // namespace
}  // namespace core::start_up_task_test
