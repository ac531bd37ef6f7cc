/*
 * Tests operations alone and then in queues, largely by comparing logs of what happened with the
 * exact order expected. WorkOperation runs a closure in main, while LaterFinishingOperation stays
 * executing until the test finishes it. A Gate holds closures inside their work so that a test can
 * look at a queue in a known state, then let them go. Logs and gates are captured by reference, so
 * the tests wait for the work before those locals disappear. The last part runs misuse in death
 * tests, where the process is expected to stop with a given message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/operation/operation.h"
#include "platform/operation/operation_queue.h"
#include "platform/operation/tests/event_log.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Generous: only a hang would reach it.
constexpr auto kPatience = 10s;

using Log = platform::testing::EventLog;

// Lets blocked operations through one at a time, and counts how many run at
// once.
class Gate {
 public:
  // Counts the caller as inside, then blocks until a permit is there and uses it up. The wait has
  // no time limit, so a test must open the gate once per caller.
  void pass() {
    std::unique_lock lock(mutex_);
    ++inside_;
    peak_ = std::max(peak_, inside_);
    // Wakes waitUntilInside, which shares this condition variable with blocked callers; hence
    // notify_all and a predicate on both waits.
    changed_.notify_all();
    changed_.wait(lock, [&] { return permits_ > 0; });
    --permits_;
    --inside_;
  }
  void open(int permits = 1) {
    std::lock_guard lock(mutex_);
    // Permits add up, so one given before its caller arrives is kept for it.
    permits_ += permits;
    changed_.notify_all();
  }
  // Waits for exactly this number, and returns false if kPatience runs out first. Callers stay
  // counted until they take a permit, so the number holds while the gate is shut.
  bool waitUntilInside(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, kPatience, [&] { return inside_ == count; });
  }
  int peak() const {
    std::lock_guard lock(mutex_);
    return peak_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  int permits_ = 0;
  int inside_ = 0;
  int peak_ = 0;
};

// A synchronous operation whose work is a closure.
class WorkOperation : public Operation {
 public:
  explicit WorkOperation(std::function<void()> work) : work_(std::move(work)) {}
  // Needs a callable in work_, since an empty std::function throws when called.
  void main() override { work_(); }

 private:
  std::function<void()> work_;
};

// The log must outlive the operation, which keeps a reference to it; name and work are held by
// value. A cancelled operation that skips main leaves neither entry.
std::shared_ptr<WorkOperation> logging(
    Log& log, std::string name, std::function<void()> work = [] {}) {
  return std::make_shared<WorkOperation>([&log, name, work = std::move(work)] {
    log.add(name + " started");
    work();
    log.add(name + " ended");
  });
}

// Keeps its own state, as asynchronous operations do: start only marks it
// executing, and it finishes when finish() is called.
class LaterFinishingOperation : public Operation {
 public:
  bool isAsynchronous() const override { return true; }
  bool isExecuting() const override {
    std::lock_guard lock(mutex_);
    return executing_;
  }
  bool isFinished() const override {
    std::lock_guard lock(mutex_);
    return finished_;
  }
  // Replaces the default start altogether, so the flags of the base class stay untouched and the
  // overridden getters answer instead. It returns while the operation is still executing.
  void start() override { set(executing_, true, "isExecuting"); }
  void finish() {
    set(executing_, false, "isExecuting");
    set(finished_, true, "isFinished");
  }

 private:
  // The lock covers just the write. An observer may ask isFinished during the announcement, as a
  // queue does, and that getter locks the same mutex.
  void set(bool& flag, bool value, const std::string& key) {
    willChangeValue(key);
    {
      std::lock_guard lock(mutex_);
      flag = value;
    }
    didChangeValue(key);
  }

  mutable std::mutex mutex_;
  bool executing_ = false;
  bool finished_ = false;
};

// Records every change announced by an operation, as "will isFinished".
Operation::ObserverToken recordChanges(Operation& operation, Log& log) {
  return operation.addObserver([&log](const std::string& key, Operation::Change change) {
    log.add((change == Operation::Change::willChange ? "will " : "did ") + key);
  });
}

// --- Operation -------------------------------------------------------------------

TEST(OperationTest, DefaultStartRunsMainOnTheCallingThreadAndFinishes) {
  Log log;
  std::thread::id mainThread;
  WorkOperation operation([&] { mainThread = std::this_thread::get_id(); });
  recordChanges(operation, log);
  EXPECT_FALSE(operation.isAsynchronous());
  EXPECT_TRUE(operation.isReady());

  operation.start();

  EXPECT_EQ(mainThread, std::this_thread::get_id());
  EXPECT_FALSE(operation.isExecuting());
  EXPECT_TRUE(operation.isFinished());
  // The isExecuting pair appears twice, once for turning true before main and once for turning
  // false after it.
  EXPECT_EQ(log.entries(),
            (std::vector<std::string>{"will isExecuting", "did isExecuting", "will isExecuting",
                                      "did isExecuting", "will isFinished", "did isFinished"}));
}

TEST(OperationTest, StartAfterCancelFinishesWithoutRunningMain) {
  Log log;
  bool ran = false;
  WorkOperation operation([&] { ran = true; });
  operation.cancel();
  // Recording starts after cancel, so the log holds what start announces and nothing of the
  // cancellation.
  recordChanges(operation, log);

  operation.start();

  EXPECT_FALSE(ran);
  EXPECT_FALSE(operation.isExecuting());
  EXPECT_TRUE(operation.isFinished());
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"will isFinished", "did isFinished"}));
}

TEST(OperationTest, CancelIsAnnouncedOnce) {
  Log log;
  WorkOperation operation([] {});
  recordChanges(operation, log);

  operation.cancel();
  operation.cancel();

  EXPECT_TRUE(operation.isCancelled());
  // One set of four entries for two calls: the second cancel returns before announcing anything.
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"will isCancelled", "will isReady",
                                                     "did isReady", "did isCancelled"}));
}

TEST(OperationTest, RemovedObserverHearsNothingMore) {
  Log log;
  WorkOperation operation([] {});
  const auto token = recordChanges(operation, log);
  operation.removeObserver(token);
  operation.start();
  EXPECT_TRUE(log.entries().empty());
}

TEST(OperationTest, ReadinessFollowsDependenciesAndIsAnnouncedAroundTheirEnd) {
  Log log;
  auto first = std::make_shared<WorkOperation>([] {});
  auto second = std::make_shared<WorkOperation>([] {});
  auto dependant = std::make_shared<WorkOperation>([] {});
  dependant->addDependency(first);
  dependant->addDependency(second);
  // Recording starts after both addDependency calls, which announce isReady themselves; the four
  // entries below therefore come from the two dependencies finishing.
  recordChanges(*dependant, log);
  EXPECT_EQ(dependant->dependencies(), (std::vector<std::shared_ptr<Operation>>{first, second}));

  first->start();
  // The end of the first was announced as an isReady change although the answer is still false:
  // the announcement asks listeners to look again and promises no new value.
  EXPECT_FALSE(dependant->isReady());
  second->start();
  EXPECT_TRUE(dependant->isReady());
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"will isReady", "did isReady", "will isReady",
                                                     "did isReady"}));
}

TEST(OperationTest, CancelledOperationIsReadyWhateverItsDependencies) {
  auto dependency = std::make_shared<WorkOperation>([] {});
  auto dependant = std::make_shared<WorkOperation>([] {});
  dependant->addDependency(dependency);
  EXPECT_FALSE(dependant->isReady());
  dependant->cancel();
  EXPECT_TRUE(dependant->isReady());
}

TEST(OperationTest, DependencyMayOutliveItsDependant) {
  auto dependency = std::make_shared<WorkOperation>([] {});
  // The temporary dependant dies at the end of this statement, leaving just its weak pointer in
  // the observer on dependency.
  std::make_shared<WorkOperation>([] {})->addDependency(dependency);
  dependency->start();  // its observer finds the dependant gone
  EXPECT_TRUE(dependency->isFinished());
}

// --- OperationQueue --------------------------------------------------------------

TEST(OperationQueueTest, SerialQueueRunsOneAtATimeInTheOrderAdded) {
  Log log;
  OperationQueue queue("test.serial");
  queue.setMaxConcurrentOperationCount(1);
  EXPECT_EQ(queue.maxConcurrentOperationCount(), 1);
  std::vector<std::string> expected;
  for (int i = 0; i < 20; ++i) {
    const auto name = std::to_string(i);
    queue.addOperation(logging(log, name));
    // Each name gives two adjacent entries, 40 in all, so an overlap of two operations would break
    // the order as surely as a wrong start order.
    expected.push_back(name + " started");
    expected.push_back(name + " ended");
  }
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(log.entries(), expected);
}

TEST(OperationQueueTest, RunsUpToTheLimitAtOnceOnThreadsOfItsOwn) {
  Gate gate;
  std::mutex mutex;
  std::vector<std::thread::id> threads;
  OperationQueue queue("test.limited");
  queue.setMaxConcurrentOperationCount(2);
  for (int i = 0; i < 6; ++i) {
    queue.addOperation(std::make_shared<WorkOperation>([&] {
      {
        // Closures run on two threads at a time, so the vector needs its own lock.
        std::lock_guard lock(mutex);
        threads.push_back(std::this_thread::get_id());
      }
      gate.pass();
    }));
  }
  // Two run side by side; each one let through makes room for the next.
  EXPECT_TRUE(gate.waitUntilInside(2));
  // Six permits for six operations; the limit, not the gate, now keeps the count inside at 2.
  for (int i = 0; i < 6; ++i) gate.open();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(gate.peak(), 2);
  // Read without the mutex, since the wait above returned after the last operation had finished.
  ASSERT_EQ(threads.size(), 6u);
  EXPECT_EQ(std::count(threads.begin(), threads.end(), std::this_thread::get_id()), 0);
}

TEST(OperationQueueTest, AnOperationHoldsItsPlaceUntilItIsFinishedNotUntilStartReturns) {
  Log log;
  OperationQueue queue("test.asynchronous");
  queue.setMaxConcurrentOperationCount(1);
  auto first = std::make_shared<LaterFinishingOperation>();
  // Registered before the queue adds its own observer, and observers are called in that order. So
  // "did isFinished" is in the log before the queue hears of it and can start the second
  // operation, which makes the sequence below certain.
  recordChanges(*first, log);
  queue.addOperation(first);
  queue.addOperation(logging(log, "second"));

  // Past this point start has set the flag, so the operation is occupying the single place.
  ASSERT_TRUE(log.waitFor("did isExecuting"));
  std::this_thread::sleep_for(20ms);  // room for a wrongly started second operation
  EXPECT_FALSE(log.contains("second started"));

  // Finishes on the test's thread, and the pointer held here keeps the operation alive during the
  // announcements.
  first->finish();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(log.entries(),
            (std::vector<std::string>{"will isExecuting", "did isExecuting", "will isExecuting",
                                      "did isExecuting", "will isFinished", "did isFinished",
                                      "second started", "second ended"}));
}

TEST(OperationQueueTest, WaitingOperationStartsOnceItsDependencyOnAnotherQueueFinished) {
  Log log;
  Gate gate;
  OperationQueue serial("test.dependant");
  serial.setMaxConcurrentOperationCount(1);
  OperationQueue other("test.dependency");
  auto dependency = logging(log, "dependency", [&] { gate.pass(); });
  auto dependant = logging(log, "dependant");
  // Must come before the dependant is queued, or the queue could find it ready and start it.
  dependant->addDependency(dependency);
  // The dependant came first, yet the serial queue runs the ready one past it.
  serial.addOperation(dependant);
  serial.addOperation(logging(log, "independent"));
  other.addOperation(dependency);

  EXPECT_TRUE(log.waitFor("independent ended"));
  // The dependency is still held at the gate or has not begun, so the dependant cannot be ready.
  EXPECT_FALSE(log.contains("dependant started"));
  gate.open();
  serial.waitUntilAllOperationsAreFinished();
  const auto entries = log.entries();
  const auto position = [&](const std::string& entry) {
    return std::find(entries.begin(), entries.end(), entry) - entries.begin();
  };
  // Positions are compared instead of the whole log, because "independent" may run before, during
  // or after the start of the dependency.
  EXPECT_LT(position("dependency ended"), position("dependant started"));
}

TEST(OperationQueueTest, CancelAllFinishesWaitingOperationsWithoutRunningThem) {
  Log log;
  Gate gate;
  OperationQueue queue("test.cancel");
  queue.setMaxConcurrentOperationCount(1);
  auto running = logging(log, "running", [&] { gate.pass(); });
  std::vector<std::shared_ptr<Operation>> waiting = {logging(log, "a"), logging(log, "b")};
  queue.addOperation(running);
  for (const auto& operation : waiting) queue.addOperation(operation);
  // Without this wait, cancelAllOperations could reach "running" before its main began, and its
  // two log entries would be missing.
  EXPECT_TRUE(gate.waitUntilInside(1));

  // Cancelling makes "a" and "b" ready, but the single place is taken; they start once the gate
  // opens, and start then finishes them without main.
  queue.cancelAllOperations();
  gate.open();
  queue.waitUntilAllOperationsAreFinished();

  // The running one was told and finished its work; it decides for itself.
  EXPECT_TRUE(running->isCancelled());
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"running started", "running ended"}));
  for (const auto& operation : waiting) {
    EXPECT_TRUE(operation->isCancelled());
    EXPECT_TRUE(operation->isFinished());
  }
}

TEST(OperationQueueTest, CancelledOperationDoesNotWaitForItsDependencies) {
  Gate gate;
  OperationQueue blocked("test.blocked");
  OperationQueue queue("test.cancelled");
  auto dependency = std::make_shared<WorkOperation>([&] { gate.pass(); });
  auto dependant = std::make_shared<WorkOperation>([] {});
  dependant->addDependency(dependency);
  blocked.addOperation(dependency);
  queue.addOperation(dependant);

  // Cancels the dependant alone, as the dependency belongs to the other queue. The dependant
  // becomes ready through its cancelled flag and finishes while the gate is still shut.
  queue.cancelAllOperations();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_TRUE(dependant->isFinished());
  EXPECT_FALSE(dependency->isFinished());
  gate.open();
  // The operation uses the gate by reference and would go on running without its queue handle, so
  // the test must wait before its locals go.
  blocked.waitUntilAllOperationsAreFinished();
}

TEST(OperationQueueTest, OperationsStillRunAfterTheQueueIsGone) {
  Log log;
  Gate gate;
  {
    OperationQueue queue("test.released");
    queue.setMaxConcurrentOperationCount(1);
    queue.addOperation(logging(log, "first", [&] { gate.pass(); }));
    queue.addOperation(logging(log, "second"));
    // Makes sure that the first is under way and the second still waiting when the queue handle is
    // destroyed.
    EXPECT_TRUE(gate.waitUntilInside(1));
  }
  gate.open();
  // With the handle gone there is no queue to wait on, so the log tells when the second has run.
  EXPECT_TRUE(log.waitFor("second ended"));
}

TEST(OperationQueueTest, WaitingOnAnEmptyQueueReturnsAtOnce) {
  OperationQueue queue("test.empty");
  // The list of entries is empty, so the wait condition holds at the first look and no
  // notification is needed.
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(queue.maxConcurrentOperationCount(),
            OperationQueue::defaultMaxConcurrentOperationCount);
}

// --- Programming errors ------------------------------------------------------------

struct MisuseCase {
  std::string name;
  std::function<void()> misuse;
  // Matched by EXPECT_DEATH as a regular expression against what the dying process writes to its
  // error output, so part of the message is enough.
  std::string message;
};

class OperationMisuseDeathTest : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(OperationMisuseDeathTest, StopsTheProcess) {
  // This style runs the test afresh in a new child process instead of continuing from a fork,
  // which suits cases whose queues have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(GetParam().misuse(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OperationMisuseDeathTest,
    ::testing::Values(MisuseCase{"startedTwice",
                                 [] {
                                   WorkOperation operation([] {});
                                   operation.start();
                                   // The first start has already finished the operation, yet
                                   // started_ stays set, so this call stops.
                                   operation.start();
                                 },
                                 "started twice"},
                      MisuseCase{"addedTwice",
                                 [] {
                                   OperationQueue queue("test.twice");
                                   auto operation = std::make_shared<WorkOperation>([] {});
                                   queue.addOperation(operation);
                                   // Fails whether or not the first addition has finished by now,
                                   // since the claim made by it remains.
                                   queue.addOperation(operation);
                                 },
                                 "already in a queue"},
                      MisuseCase{"addedAfterItFinished",
                                 [] {
                                   OperationQueue queue("test.finished");
                                   auto operation = std::make_shared<WorkOperation>([] {});
                                   operation->start();
                                   // Here the claim succeeds, as no queue took the operation
                                   // before; it is isFinished that stops the addition.
                                   queue.addOperation(operation);
                                 },
                                 "already in a queue, executing or finished"},
                      MisuseCase{"dependencyWithoutSharedOwner",
                                 [] {
                                   // Lives on the stack with no shared owner, so the dependency's
                                   // observer could get no weak pointer to it.
                                   WorkOperation operation([] {});
                                   operation.addDependency(std::make_shared<WorkOperation>([] {}));
                                 },
                                 "owned by a std::shared_ptr"},
                      MisuseCase{
                          "noRoomAtAll",
                          [] { OperationQueue("test.zero").setMaxConcurrentOperationCount(0); },
                          "must be at least 1"}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform
