/*
 * Checks the order, exclusion and error handling of the main, serial and concurrent queues by
 * running closures that record what they see. Closures sent to the main queue run only while the
 * test thread drains it with runUntil, so those tests queue first and drain afterwards. The serial
 * and concurrent tests wait for their closures through a destructor, a barrier or a Continuation
 * before they read the records. Closures that throw end the process, so they run in death tests.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/dispatch.h"
#include "tests/support/row_name.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// Generous: only a hang would reach it.
constexpr auto kPatience = 10s;

TEST(MainQueueTest, TestThreadIsTheMainThreadAndWorkersAreNot) {
  EXPECT_TRUE(MainQueue::isMainThread());
  bool onMain = true;
  // The join comes before onMain is read, so a plain bool is enough. It starts as true, so the
  // check below passes only if the worker really wrote false.
  std::thread([&] { onMain = MainQueue::isMainThread(); }).join();
  EXPECT_FALSE(onMain);
}

TEST(MainQueueTest, ClosuresFromOtherThreadsRunOnTheMainThreadInOrder) {
  std::vector<int> order;  // touched only on the main thread
  std::atomic<bool> allOnMain = true;
  std::thread producer([&] {
    for (int i = 0; i < 100; ++i) {
      mainQueue()->async([&, i] {
        if (!MainQueue::isMainThread()) allOnMain = false;
        order.push_back(i);
      });
    }
  });
  // Joining first means that all 100 closures are queued before the first one runs, since nothing
  // drains the main queue until runUntil below.
  producer.join();
  // Stops the test when closures are missing, so that the loop below never indexes past the end of
  // order.
  ASSERT_TRUE(MainQueue::runUntil([&] { return order.size() == 100; }, kPatience));
  EXPECT_TRUE(allOnMain);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(MainQueueTest, AsyncOnTheMainThreadNeverRunsInline) {
  bool ran = false;
  mainQueue()->async([&] { ran = true; });
  // The closure is only queued at this point; it runs when runUntil drains the queue on this same
  // thread.
  EXPECT_FALSE(ran);
  EXPECT_TRUE(MainQueue::runUntil([&] { return ran; }, kPatience));
}

TEST(MainQueueTest, ClosuresQueuedWhileDrainingRunLater) {
  std::vector<std::string> order;
  mainQueue()->async([&] {
    order.push_back("first");
    // At this moment "second" is already waiting, so the nested closure lands behind it. Running
    // it inline, or ahead of the queue, would change the expected order.
    mainQueue()->async([&] { order.push_back("queued by first"); });
  });
  mainQueue()->async([&] { order.push_back("second"); });
  ASSERT_TRUE(MainQueue::runUntil([&] { return order.size() == 3; }, kPatience));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "queued by first"}));
}

TEST(MainQueueTest, RunUntilReportsAPredicateThatNeverHolds) {
  EXPECT_FALSE(MainQueue::runUntil([] { return false; }, 20ms));
}

TEST(MainQueueTest, SyncFromAWorkerReturnsTheResultOrRethrows) {
  std::atomic<bool> done = false;
  int result = 0;
  bool threw = false;
  std::thread worker([&] {
    // The closure reports where it ran through its result: 42 from the main thread, -1 from any
    // other.
    result = mainQueue()->sync([] { return MainQueue::isMainThread() ? 42 : -1; });
    try {
      mainQueue()->sync([] { throw std::runtime_error("boom"); });
    } catch (const std::runtime_error&) {
      threw = true;
    }
    done = true;
  });
  // Draining has to come before the join. The worker's sync calls wait for this thread to run
  // their closures, so joining first would leave both threads waiting for each other.
  ASSERT_TRUE(MainQueue::runUntil([&] { return done.load(); }, kPatience));
  worker.join();
  EXPECT_EQ(result, 42);
  EXPECT_TRUE(threw);
}

TEST(MainQueueTest, SyncOnTheMainThreadRunsAtOnce) {
  // Queueing the closure and waiting for it would hang here, because the waiting thread is the one
  // that drains the queue. It has to run inline.
  EXPECT_EQ(mainQueue()->sync([] { return 7; }), 7);
}

TEST(SerialQueueTest, RunsClosuresOneAtATimeInSubmissionOrder) {
  std::vector<int> order;  // guarded by the queue itself
  std::atomic<int> inside = 0;
  std::atomic<bool> overlapped = false;
  {
    // The inner scope ends the queue before the checks, while the records it writes to are
    // declared outside and outlive it. No other wait is needed before reading order.
    SerialQueue queue("test.serial");
    for (int i = 0; i < 200; ++i) {
      queue.async([&, i] {
        // A count above 1 means that another closure has entered and not yet left, which a serial
        // queue must never allow.
        if (++inside > 1) overlapped = true;
        order.push_back(i);
        --inside;
      });
    }
  }  // the destructor runs what is still queued
  EXPECT_FALSE(overlapped);
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
}

TEST(SerialQueueTest, SyncWaitsForEarlierClosuresAndRethrows) {
  SerialQueue queue("test.serial.sync");
  int value = 0;
  queue.async([&] { value = 1; });
  // Gives 2 only when the earlier closure has already set value to 1; a sync that overtook it
  // would return 1.
  EXPECT_EQ(queue.sync([&] { return value + 1; }), 2);
  // The exception goes to the caller of sync instead of ending the process as it does for async,
  // and the queue still works for the next line.
  EXPECT_THROW(queue.sync([] { throw std::logic_error("bad"); }), std::logic_error);
  EXPECT_TRUE(queue.sync([&] { return queue.isCurrent(); }));
  EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueueTest, MayBeReleasedFromItsOwnClosure) {
  auto queue = std::make_shared<SerialQueue>("test.serial.self");
  Continuation<void> released;
  // The call is safe although its argument moves queue away: since C++17 the object before the
  // arrow is evaluated before the arguments. The closure then holds the reference the test had.
  queue->async([&released, queue = std::move(queue)]() mutable {
    // Lets the queue be destroyed from inside its own closure. A destructor that waited for this
    // closure to end would never return, and released would not be resumed.
    queue.reset();
    released.resume();
  });
  queue.reset();
  released.wait();
}

TEST(ConcurrentQueueTest, ReadersRunSideBySide) {
  ConcurrentQueue queue("test.concurrent.readers", 4);
  std::mutex mutex;
  std::condition_variable changed;
  int arrived = 0;
  std::atomic<int> metOthers = 0;
  for (int i = 0; i < 2; ++i) {
    queue.async([&] {
      std::unique_lock lock(mutex);
      ++arrived;
      changed.notify_all();
      // Only possible when both closures are inside at once.
      if (changed.wait_for(lock, kPatience, [&] { return arrived == 2; })) ++metOthers;
    });
  }
  // An empty barrier waits for everything queued before it, so both closures have finished with
  // the local variables when the result is read.
  queue.syncBarrier([] {});
  EXPECT_EQ(metOthers, 2);
}

TEST(ConcurrentQueueTest, BarrierWaitsForEarlierReadersAndHoldsBackLaterOnes) {
  ConcurrentQueue queue("test.concurrent.barrier", 4);
  std::atomic<int> readersInside = 0;
  std::atomic<bool> barrierSawReader = false;
  std::atomic<bool> readerSawBarrier = false;
  std::atomic<bool> barrierInside = false;
  auto reader = [&] {
    // The reader announces itself before it looks for the barrier, and the barrier does the same
    // in reverse. With sequentially consistent atomics, at least one side then notices any
    // overlap; checking first and announcing later could miss it.
    ++readersInside;
    if (barrierInside) readerSawBarrier = true;
    // Staying inside for a moment gives a wrongly started barrier time to overlap.
    std::this_thread::sleep_for(1ms);
    --readersInside;
  };
  // The readers of one round are queued behind the barrier of the round before, so the repetition
  // tests both directions: a barrier after readers, and readers after a barrier.
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 4; ++i) queue.async(reader);
    queue.asyncBarrier([&] {
      barrierInside = true;
      if (readersInside != 0) barrierSawReader = true;
      std::this_thread::sleep_for(1ms);
      barrierInside = false;
    });
  }
  queue.syncBarrier([] {});
  EXPECT_FALSE(barrierSawReader);
  EXPECT_FALSE(readerSawBarrier);
}

// Workers are woken one per closure; a barrier that waits for an inline
// read, or for a busy worker, must still be started when they end.
TEST(ConcurrentQueueTest, ABarrierStartsWhenTheReadOrClosureBeforeItEnds) {
  ConcurrentQueue queue("test.concurrent.wake", 3);
  Continuation<void> started[3];
  // Fails whatever is still waiting once the patience runs out.
  std::jthread guard([&](std::stop_token stop) {
    try {
      sleepFor(kPatience, stop);
    } catch (const CancellationError&) {
      return;
    }
    // The error makes a blocked wait throw, which fails its EXPECT_NO_THROW. Continuations that
    // have been resumed already ignore it, since the first resume wins.
    for (auto& each : started) each.resume(std::make_exception_ptr(std::runtime_error("hang")));
  });

  Continuation<void> readerInside;
  Continuation<void> releaseReader;
  std::thread reader([&] {
    queue.sync([&] {
      readerInside.resume();
      releaseReader.wait();
    });
  });
  // From here on the read is known to be inside the queue, so the barrier queued next has
  // something to wait for.
  readerInside.wait();
  queue.asyncBarrier([&] { started[0].resume(); });
  EXPECT_FALSE(started[0].isResumed());
  releaseReader.resume();
  // The read has ended and its thread is gone, so the barrier can only start if the end of the
  // read woke a worker for it.
  reader.join();
  EXPECT_NO_THROW(started[0].wait());

  Continuation<void> closureInside;
  Continuation<void> releaseClosure;
  queue.async([&] {
    closureInside.resume();
    releaseClosure.wait();
  });
  closureInside.wait();
  queue.asyncBarrier([&] { started[1].resume(); });
  // Queued behind the barrier, this closure checks the second half of the chain: the end of the
  // barrier must in turn start the work it held back.
  queue.async([&] { started[2].resume(); });
  EXPECT_FALSE(started[1].isResumed());
  releaseClosure.resume();
  EXPECT_NO_THROW(started[1].wait());
  EXPECT_NO_THROW(started[2].wait());
}

TEST(ConcurrentQueueTest, ReadAfterABarrierWriteSeesIt) {
  // The registry pattern: writes as barrier closures, reads as sync closures.
  ConcurrentQueue queue("test.concurrent.registry");
  std::map<std::string, int> registry;
  std::vector<std::thread> writers;
  std::atomic<int> mismatches = 0;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) {
        const auto key = std::to_string(t) + "-" + std::to_string(i);
        // The key and the number are captured by value, because asyncBarrier may return before the
        // write runs and the loop variables will have moved on by then.
        queue.asyncBarrier([&registry, key, i] { registry[key] = i; });
        // Each thread reads right after its own write was queued, so the barrier must finish
        // before this read. A read that overtook it would give -1, or find a map in the middle of
        // a change.
        const auto seen = queue.sync([&] {
          auto it = registry.find(key);
          return it == registry.end() ? -1 : it->second;
        });
        if (seen != i) ++mismatches;
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(mismatches, 0);
  // Four writers with 50 distinct keys each make 200 entries.
  EXPECT_EQ(queue.sync([&] { return registry.size(); }), 200u);
}

TEST(ConcurrentQueueTest, SyncRethrowsAndInlineReadsNeedNoWorkers) {
  ConcurrentQueue queue("test.concurrent.sync");
  EXPECT_EQ(queue.sync([] { return 3; }), 3);
  EXPECT_THROW(queue.sync([] { throw std::out_of_range("x"); }), std::out_of_range);
}

// Linux lists one directory entry per thread of the process here, so the number of entries is the
// number of live threads, the caller included.
std::size_t threadCount() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// Starting a whole pool delays the first closure by a thread start per
// worker; the pool grows as closures wait for a free worker instead.
TEST(ConcurrentQueueTest, WorkersStartAsClosuresNeedThem) {
  // Declared before the queue, so its workers are joined before the
  // continuations they wait on go away.
  Continuation<void> inside[2];
  Continuation<void> release[2];
  // The first thread a process starts may bring a helper of the runtime's
  // along (the thread sanitizer's), which stays: it belongs in the baseline.
  std::thread([] {}).join();
  ConcurrentQueue queue("test.concurrent.growth", 4);
  // Counted after the queue is built: workers started by the constructor would already be in the
  // baseline, and the count would then not rise with each closure.
  const std::size_t before = threadCount();
  for (std::size_t i = 0; i < 2; ++i) {
    queue.async([&, i] {
      inside[i].resume();
      release[i].wait();
    });
    // Once the closure is inside, its worker exists. It stays blocked on its release, so the
    // second closure needs a worker of its own: the baseline plus 1, then plus 2.
    inside[i].wait();
    EXPECT_EQ(threadCount(), before + i + 1) << "with " << i + 1 << " closures running";
  }
  // The queue is destroyed before the continuations, and its workers can only be joined once their
  // closures are free to return.
  for (auto& each : release) each.resume();
}

TEST(ConcurrentQueueTest, GlobalQueueRunsWork) {
  Continuation<int> result;
  globalQueue()->async([&] { result.resume(5); });
  EXPECT_EQ(result.wait(), 5);
}

// Whatever a finished closure captured is released outside the queue's lock,
// so its destructor may queue more work on the same queue.
struct QueuesAgainOnRelease {
  // Made by make_shared, which clang 14 cannot do for an aggregate.
  QueuesAgainOnRelease(DispatchQueue* queue, std::shared_ptr<Continuation<bool>> done)
      : queue(queue), done(std::move(done)) {}
  // Not owned: the queue must outlive this object, because the destructor calls it.
  DispatchQueue* queue;
  std::shared_ptr<Continuation<bool>> done;
  ~QueuesAgainOnRelease() {
    // The closure gets its own copy of done, since the member is gone by the time the closure
    // runs.
    if (queue != nullptr) queue->async([done = done] { done->resume(true); });
  }
};

TEST(QueueTest, ACapturedDestructorMayQueueOnTheSameQueue) {
  SerialQueue serial("release");
  ConcurrentQueue concurrent("release", 2);
  for (DispatchQueue* queue : std::vector<DispatchQueue*>{&serial, &concurrent}) {
    auto done = std::make_shared<Continuation<bool>>();
    auto capture = std::make_shared<QueuesAgainOnRelease>(queue, done);
    // Moving the pointer in leaves the closure with the test's only reference, so releasing the
    // closure runs the destructor that queues again. If the queue still held a non-recursive lock
    // then, that call would block and the wait below would not return.
    queue->async([capture = std::move(capture)] {});
    EXPECT_EQ(done->wait(), true);
  }
}

// A closure that throws stops the process, with a message naming the queue:
// nothing could receive the error.
struct ThrowingClosureCase {
  std::string name;
  // Queues the throwing closure and keeps going until it has run, either by destroying the queue
  // or by draining the main one.
  std::function<void()> run;
  std::string message;  // a regular expression
};

class QueueDeathTest : public ::testing::TestWithParam<ThrowingClosureCase> {};

TEST_P(QueueDeathTest, AClosureThatThrowsStopsTheProcess) {
  // This style starts the test program afresh for the child process instead of only forking. A
  // bare fork is risky here because queue threads from other tests may still be alive.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(GetParam().run(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Queues, QueueDeathTest,
    ::testing::Values(
        ThrowingClosureCase{
            "Serial",
            [] {
              SerialQueue queue("test.serial.throws");
              queue.async([] { throw std::runtime_error("boom"); });
            },
            "Fatal error: Uncaught exception on queue test\\.serial\\.throws: boom"},
        ThrowingClosureCase{"SerialNotAnException",
                            [] {
                              SerialQueue queue("test.serial.throws");
                              // An int carries no message text, so the expected output has a line
                              // end directly after the queue's name where the other cases have a
                              // colon and the text.
                              queue.async([] { throw 7; });
                            },
                            "Fatal error: Uncaught exception on queue test\\.serial\\.throws\n"},
        ThrowingClosureCase{
            "Concurrent",
            [] {
              ConcurrentQueue queue("test.concurrent.throws", 2);
              queue.async([] { throw std::logic_error("bad"); });
            },
            "Fatal error: Uncaught exception on queue test\\.concurrent\\.throws: bad"},
        ThrowingClosureCase{"Main",
                            [] {
                              mainQueue()->async([] { throw std::runtime_error("boom"); });
                              // Nothing runs on the main queue until it is drained. The predicate
                              // never holds, so the drain goes on until the closure throws or the
                              // patience runs out.
                              MainQueue::runUntil([] { return false; }, kPatience);
                            },
                            "Fatal error: Uncaught exception on the main queue: boom"}),
    kit::testing::RowName());

}  // namespace
}  // namespace platform
