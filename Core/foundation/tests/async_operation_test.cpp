/*
 * Checks that an asynchronous operation stays executing after main() returns, until its flags are
 * set from outside, and that an operation queue respects this. One helper logs setter calls and
 * observer notices, so the direct tests can compare the exact order of flag changes. Another ends
 * its work on a separate thread, as the queue tests need. The log is shared between threads, and
 * the queue tests wait for its entries before they take the next step.
 */
#include "Core/foundation/async_operation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/operation/operation_queue.h"
#include "platform/operation/tests/event_log.h"

namespace core {
namespace {

using namespace std::chrono_literals;

using Log = platform::testing::EventLog;

// Logs its setter calls and the changes its observers hear; its work ends
// when finishWork() is called, from whatever thread.
class RecordingOperation : public AsyncOperation {
 public:
  // The observer is added in the constructor, so the first flag change is logged too. The log is
  // held by reference and must outlive the operation.
  explicit RecordingOperation(Log& log, std::string name = "") : log_(log), name_(std::move(name)) {
    addObserver([this](const std::string& key, Change change) {
      log_.add(name_ + (change == Change::willChange ? "will " : "did ") + key);
    });
  }

  void setExecuting(bool value) override {
    // Logged before the base setter runs, so a "set" entry comes ahead of the "will" and "did"
    // entries it causes.
    log_.add(name_ + "set isExecuting " + (value ? "true" : "false"));
    AsyncOperation::setExecuting(value);
  }
  void setFinished(bool value) override {
    log_.add(name_ + "set isFinished " + (value ? "true" : "false"));
    AsyncOperation::setFinished(value);
  }
  // Returns without touching the flags, which leaves the operation executing until finishWork().
  void main() override { log_.add(name_ + "main"); }

  void finishWork() {
    // Executing is lowered before finished is raised; in the other order a thread could see the
    // operation finished and still executing, which the many-thread test looks for.
    setExecuting(false);
    setFinished(true);
  }

 private:
  Log& log_;
  std::string name_;
};

TEST(AsyncOperationTest, NewOperationIsAsynchronousAndNeitherExecutingNorFinished) {
  Log log;
  RecordingOperation operation(log);
  EXPECT_TRUE(operation.isAsynchronous());
  EXPECT_FALSE(operation.isExecuting());
  EXPECT_FALSE(operation.isFinished());
  EXPECT_TRUE(operation.isReady());
  EXPECT_TRUE(log.entries().empty());
}

TEST(AsyncOperationTest, StartOnACancelledOperationFinishesWithoutMain) {
  Log log;
  RecordingOperation operation(log);
  operation.cancel();
  // Cancelling may notify observers too, so the entries up to here are counted and left out of the
  // comparison below.
  const auto cancelled = log.entries().size();

  operation.start();

  EXPECT_FALSE(operation.isExecuting());
  EXPECT_TRUE(operation.isFinished());
  const auto entries = log.entries();
  // Executing is set to false although it was false already, and observers still hear of it. A
  // "main" entry would break the comparison.
  EXPECT_EQ(
      std::vector<std::string>(entries.begin() + static_cast<long>(cancelled), entries.end()),
      (std::vector<std::string>{"set isExecuting false", "will isExecuting", "did isExecuting",
                                "set isFinished true", "will isFinished", "did isFinished"}));
}

TEST(AsyncOperationTest, StartLeavesTheOperationExecutingUntilTheWorkEnds) {
  Log log;
  RecordingOperation operation(log);

  operation.start();

  EXPECT_TRUE(operation.isExecuting());
  EXPECT_FALSE(operation.isFinished());
  // Finished is cleared first, then executing is raised, and main() comes last, so the work
  // already finds the operation executing.
  EXPECT_EQ(log.entries(),
            (std::vector<std::string>{"set isFinished false", "will isFinished", "did isFinished",
                                      "set isExecuting true", "will isExecuting", "did isExecuting",
                                      "main"}));

  // The join makes the other thread's flag changes and log entries complete before they are
  // checked.
  std::thread([&] { operation.finishWork(); }).join();

  EXPECT_FALSE(operation.isExecuting());
  EXPECT_TRUE(operation.isFinished());
  const auto entries = log.entries();
  EXPECT_EQ(
      std::vector<std::string>(entries.begin() + 7, entries.end()),
      (std::vector<std::string>{"set isExecuting false", "will isExecuting", "did isExecuting",
                                "set isFinished true", "will isFinished", "did isFinished"}));
}

TEST(AsyncOperationTest, ObserversSeeTheOldValueBeforeAndTheNewValueAfterAChange) {
  Log log;
  auto operation = std::make_shared<RecordingOperation>(log);
  std::vector<std::string> seen;
  operation->addObserver([&](const std::string& key, platform::Operation::Change change) {
    if (key != "isExecuting") return;
    // Reads the flag from inside the notice, so the value seen is the one in force at that moment.
    seen.push_back((change == platform::Operation::Change::willChange ? "before " : "after ") +
                   std::string(operation->isExecuting() ? "true" : "false"));
  });
  operation->start();
  EXPECT_EQ(seen, (std::vector<std::string>{"before false", "after true"}));
}

// Its main hands the end of the work to another thread, as a completion
// callback would, and that thread ends it when the test says so.
class CallbackOperation : public AsyncOperation {
 public:
  CallbackOperation(Log& log, std::string name) : log_(log), name_(std::move(name)) {}

  void main() override {
    log_.add(name_ + " main");
    // The callback keeps the operation alive until it has finished it.
    auto self = std::static_pointer_cast<CallbackOperation>(shared_from_this());
    // main() returns at once with the operation still executing, so a queue must go by the flags
    // and not by the return. The thread is detached, which is why it needs its own shared
    // reference; the operation must therefore be created as a shared pointer.
    std::thread([self] {
      {
        std::unique_lock lock(self->mutex_);
        // The flag is tested under the mutex, so a release() that comes before this wait is not
        // lost.
        self->released_.wait(lock, [&] { return self->release_; });
      }
      // Logged before finished is raised; afterwards the next operation could start and log its
      // main first.
      self->log_.add(self->name_ + " finishing");
      self->setExecuting(false);
      self->setFinished(true);
    }).detach();
  }

  void release() {
    std::lock_guard lock(mutex_);
    release_ = true;
    released_.notify_all();
  }

 private:
  Log& log_;
  std::string name_;
  std::mutex mutex_;
  std::condition_variable released_;
  bool release_ = false;
};

// Plain synchronous work that notes when it runs.
class NotingOperation : public platform::Operation {
 public:
  NotingOperation(Log& log, std::string name) : log_(log), name_(std::move(name)) {}
  void main() override { log_.add(name_ + " main"); }

 private:
  Log& log_;
  std::string name_;
};

TEST(AsyncOperationQueueTest, SerialQueueStartsTheNextOperationOnlyOnceTheCallbackFinished) {
  Log log;
  platform::OperationQueue queue("test.video");
  queue.setMaxConcurrentOperationCount(1);
  auto first = std::make_shared<CallbackOperation>(log, "first");
  auto second = std::make_shared<CallbackOperation>(log, "second");
  auto third = std::make_shared<NotingOperation>(log, "third");
  queue.addOperation(first);
  queue.addOperation(second);
  queue.addOperation(third);

  ASSERT_TRUE(log.waitFor("first main"));
  std::this_thread::sleep_for(20ms);  // room for a wrongly started second operation
  EXPECT_FALSE(log.contains("second main"));
  EXPECT_TRUE(first->isExecuting());

  first->release();
  ASSERT_TRUE(log.waitFor("second main"));
  EXPECT_TRUE(first->isFinished());
  std::this_thread::sleep_for(20ms);
  EXPECT_FALSE(log.contains("third main"));

  second->release();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"first main", "first finishing", "second main",
                                                     "second finishing", "third main"}));
}

TEST(AsyncOperationQueueTest, DependantStartsOnceTheAsynchronousWorkEnded) {
  Log log;
  platform::OperationQueue queue("test.dependants");
  auto work = std::make_shared<CallbackOperation>(log, "work");
  auto dependant = std::make_shared<NotingOperation>(log, "dependant");
  // Set before either operation is queued, because the dependant is added first and could
  // otherwise start right away.
  dependant->addDependency(work);
  queue.addOperation(dependant);
  queue.addOperation(work);

  ASSERT_TRUE(log.waitFor("work main"));
  work->release();
  queue.waitUntilAllOperationsAreFinished();
  EXPECT_EQ(log.entries(),
            (std::vector<std::string>{"work main", "work finishing", "dependant main"}));
}

TEST(AsyncOperationQueueTest, CancelledWaitingOperationFinishesWithoutMain) {
  Log log;
  platform::OperationQueue queue("test.cancelled");
  queue.setMaxConcurrentOperationCount(1);
  auto running = std::make_shared<CallbackOperation>(log, "running");
  auto waiting = std::make_shared<CallbackOperation>(log, "waiting");
  queue.addOperation(running);
  queue.addOperation(waiting);
  // The first operation must have reached main() before the cancel; cancelled earlier, it could
  // finish without logging anything.
  ASSERT_TRUE(log.waitFor("running main"));

  queue.cancelAllOperations();
  // Cancelling does not wake the running operation's thread, so without this release the wait
  // below would not return.
  running->release();
  queue.waitUntilAllOperationsAreFinished();

  EXPECT_TRUE(waiting->isFinished());
  EXPECT_FALSE(waiting->isExecuting());
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"running main", "running finishing"}));
}

TEST(AsyncOperationTest, FlagsReadAndWrittenFromManyThreadsStayConsistent) {
  Log log;
  auto operation = std::make_shared<RecordingOperation>(log);
  std::atomic<bool> sawFinishedWhileExecuting = false;
  std::vector<std::thread> readers;
  // A new operation is not finished, so readers may start before start() and spin through the
  // whole run.
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!operation->isFinished()) std::this_thread::yield();
      // Once finished it stays finished and is no longer executing.
      if (operation->isExecuting()) sawFinishedWhileExecuting = true;
    });
  }
  operation->start();
  std::thread([&] { operation->finishWork(); }).join();
  for (auto& reader : readers) reader.join();
  EXPECT_FALSE(sawFinishedWhileExecuting);
}

}  // namespace
}  // namespace core
