/*
 * Exercises the small concurrency and data helpers: the lock wrapper, the one-shot continuation
 * box, the debouncer, the sequential walks, results, the choice functions and the linked list.
 * Threaded tests use latches and joins to fix the order they depend on, so that the remaining race
 * is the one under test. Debounce tests run the main queue from the test thread, since submitted
 * actions run there and not inside submit().
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <latch>
#include <list>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Core/foundation/atomic_continuation.h"
#include "Core/foundation/debounce_task.h"
#include "Core/foundation/functional.h"
#include "Core/foundation/linked_list_node.h"
#include "Core/foundation/locked.h"
#include "Core/foundation/result.h"
#include "Core/foundation/sequence_operations.h"
#include "platform/dispatch/main_queue.h"

namespace core {
namespace {

using namespace std::chrono_literals;

// --- Locked ------------------------------------------------------------------

TEST(LockedTest, SerialisesReadModifyWriteAcrossThreads) {
  // Eight threads add 1000 each; an unprotected read-modify-write could lose updates and end below
  // 8000.
  Locked<int> counter(0);
  std::vector<std::jthread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 1000; ++i) counter.withLock([](int& value) { ++value; });
    });
  }
  // Destroying the jthreads joins them, so the total is read after the last increment.
  threads.clear();
  EXPECT_EQ(counter.withLock([](int& value) { return value; }), 8000);
}

// --- AtomicContinuation --------------------------------------------------------

TEST(AtomicContinuationTest, FirstResumeWinsLaterOnesDoNothing) {
  AtomicContinuation<std::string> box;
  auto continuation = std::make_shared<platform::Continuation<std::string>>();
  box.set(continuation);
  EXPECT_TRUE(box.resume(std::string("first")));
  EXPECT_FALSE(box.resume(std::string("second")));
  // An error counts as a resume like a value does, so it is refused as well once the box has been
  // used.
  EXPECT_FALSE(box.resume(std::make_exception_ptr(std::runtime_error("late"))));
  EXPECT_EQ(continuation->wait(), "first");
}

TEST(AtomicContinuationTest, ResumeOnAnEmptyBoxReachesNoLaterContinuation) {
  AtomicContinuation<int> box;
  // The refused error is dropped, not stored: the continuation set next is still unresumed and
  // later receives 7.
  EXPECT_FALSE(box.resume(std::make_exception_ptr(std::runtime_error("lost"))));
  auto continuation = std::make_shared<platform::Continuation<int>>();
  box.set(continuation);
  EXPECT_FALSE(continuation->isResumed());
  EXPECT_TRUE(box.resume(7));
  EXPECT_EQ(continuation->wait(), 7);
}

TEST(AtomicContinuationTest, BoxIsEmptyAgainAfterAResume) {
  AtomicContinuation<void> box;
  // The same box serves three rounds, which shows that a resume empties it and does not close it
  // for good.
  for (int round = 0; round < 3; ++round) {
    auto continuation = std::make_shared<platform::Continuation<void>>();
    box.set(continuation);
    EXPECT_TRUE(box.resume());
    EXPECT_NO_THROW(continuation->wait());
    EXPECT_FALSE(box.resume());
  }
}

TEST(AtomicContinuationTest, ErrorIsThrownIntoTheWaiter) {
  AtomicContinuation<int> box;
  auto continuation = std::make_shared<platform::Continuation<int>>();
  box.set(continuation);
  // A failed result is unpacked on the way: the waiter gets the runtime_error thrown and not a
  // Result to inspect.
  EXPECT_TRUE(box.resume(Result<int>::failure(std::make_exception_ptr(std::runtime_error("x")))));
  EXPECT_THROW(continuation->wait(), std::runtime_error);
}

TEST(AtomicContinuationTest, ReplacedWaiterIsCancelledRatherThanLeftHanging) {
  AtomicContinuation<int> box;
  auto first = std::make_shared<platform::Continuation<int>>();
  auto second = std::make_shared<platform::Continuation<int>>();
  box.set(first);
  box.set(second);
  // Setting the second continuation resumes the first with a cancellation; without that its wait
  // would block for ever.
  EXPECT_THROW(first->wait(), platform::CancellationError);
  EXPECT_TRUE(box.resume(2));
  EXPECT_EQ(second->wait(), 2);
}

TEST(AtomicContinuationTest, ResumedCodeMaySetANewContinuationAtOnce) {
  // The resume runs outside the box's lock: a waiter woken by it can set
  // again without waiting for the resumer.
  AtomicContinuation<int> box;
  auto first = std::make_shared<platform::Continuation<int>>();
  box.set(first);
  std::latch secondSet(1);
  // Declared after the box and the latch, so it is destroyed and joined first, while both still
  // exist.
  std::jthread waiter([&] {
    EXPECT_EQ(first->wait(), 1);
    auto second = std::make_shared<platform::Continuation<int>>();
    box.set(second);
    // Counted down after the set, so that the resume with 2 below cannot find the box still empty.
    secondSet.count_down();
    EXPECT_EQ(second->wait(), 2);
  });
  EXPECT_TRUE(box.resume(1));
  secondSet.wait();
  EXPECT_TRUE(box.resume(2));
}

TEST(AtomicContinuationTest, TwoThreadsResumingAtOnceExactlyOneWins) {
  for (int round = 0; round < 200; ++round) {
    AtomicContinuation<int> box;
    auto continuation = std::make_shared<platform::Continuation<int>>();
    // Three parties: the waiter and two resumers. The waiter arrives after its set, so neither
    // resumer can meet an empty box, and both are let go together.
    std::latch ready(3);
    int received = 0;
    std::jthread waiter([&] {
      box.set(continuation);
      ready.arrive_and_wait();
      received = continuation->wait();
    });
    // Each resumer writes its own element, and both are joined before the array is read, so it
    // needs no lock.
    std::array<bool, 2> won{};
    std::jthread a([&] {
      ready.arrive_and_wait();
      won[0] = box.resume(1);
    });
    std::jthread b([&] {
      ready.arrive_and_wait();
      won[1] = box.resume(2);
    });
    a.join();
    b.join();
    waiter.join();
    // Unequal means one true and one false; it rules out both two winners and none. The value
    // received must then be the winner's, 1 or 2.
    ASSERT_NE(won[0], won[1]) << "round " << round;
    EXPECT_EQ(received, won[0] ? 1 : 2);
  }
}

// --- DebounceTask ----------------------------------------------------------------

// Runs the main queue until everything posted before this call has run.
void drainMainQueue() {
  bool reached = false;
  // Work posted to the queue runs in order, so once this marker has run, whatever was posted
  // earlier has run too.
  platform::mainQueue()->async([&] { reached = true; });
  ASSERT_TRUE(platform::MainQueue::runUntil([&] { return reached; }, 10s));
}

TEST(DebounceTaskTest, OnlyTheLastOfABurstRuns) {
  DebounceTask debounce(0.2);
  std::vector<std::string> ran;
  debounce.submit([&] { ran.push_back("a"); });
  debounce.submit([&] { ran.push_back("b"); });
  ASSERT_TRUE(platform::MainQueue::runUntil([&] { return !ran.empty(); }, 10s));
  // Without this, an "a" already queued behind "b" would go unnoticed, as the wait above ends at
  // the first entry.
  drainMainQueue();
  EXPECT_EQ(ran, std::vector<std::string>{"b"});
}

TEST(DebounceTaskTest, CancelledActionNeverRuns) {
  DebounceTask debounce(0.05);
  bool ran = false;
  debounce.submit([&] { ran = true; });
  debounce.cancel();
  // cancel() has waited for the pending task, so anything it posted is queued.
  drainMainQueue();
  EXPECT_FALSE(ran);
  debounce.cancel();  // nothing pending: no effect
}

TEST(DebounceTaskTest, ActionRunsOnTheMainQueueAndNeverInsideSubmit) {
  // Even a delay of zero must not run the action within submit(). The flag can be read without a
  // lock because the action runs on this thread, once runUntil() serves the queue.
  DebounceTask debounce(0);
  bool ran = false;
  bool onMainThread = false;
  debounce.submit([&] {
    ran = true;
    onMainThread = platform::MainQueue::isMainThread();
  });
  EXPECT_FALSE(ran);
  ASSERT_TRUE(platform::MainQueue::runUntil([&] { return ran; }, 10s));
  EXPECT_TRUE(onMainThread);
}

TEST(DebounceTaskTest, DelayIsTruncatedToWholeNanoseconds) {
  // Seconds times 1e9 with the fraction cut off: 2.9e-9 gives 2.9 and so 2. The cut goes towards
  // zero, so -0.5e-9 gives 0 and is accepted although negative.
  EXPECT_EQ(DebounceTask(1.5).delayNanoseconds(), 1'500'000'000u);
  EXPECT_EQ(DebounceTask(2.9e-9).delayNanoseconds(), 2u);
  EXPECT_EQ(DebounceTask(-0.5e-9).delayNanoseconds(), 0u);
}

using DebounceTaskDeathTest = ::testing::Test;

TEST(DebounceTaskDeathTest, DelayThatDoesNotFitStopsTheProcess) {
  // A whole nanosecond below zero no longer truncates to 0. NaN has no integer value, and 1e11
  // seconds are 1e20 nanoseconds, more than 64 bits can hold.
  EXPECT_DEATH(DebounceTask(-1e-9), "");
  EXPECT_DEATH(DebounceTask(std::nan("")), "");
  EXPECT_DEATH(DebounceTask(1e11), "");
}

// --- Sequences and results --------------------------------------------------------

TEST(AsyncMapTest, TransformsInOrderOneAtATime) {
  // A list has no random access, so this also shows that the map needs no more than iteration.
  const std::list<int> input{1, 2, 3};
  int inFlight = 0;
  const auto output = asyncMap(input, [&](int value) {
    // A second call starting before the first had ended would raise the count to 2.
    EXPECT_EQ(++inFlight, 1);
    --inFlight;
    return std::to_string(value * 10);
  });
  EXPECT_EQ(output, (std::vector<std::string>{"10", "20", "30"}));
}

TEST(AsyncMapTest, EmptySequenceNeverCallsTheTransform) {
  int calls = 0;
  // The output type comes from the transform's signature, so a vector<int> is returned even though
  // no call is made.
  const auto output = asyncMap(std::vector<int>{}, [&](int value) {
    ++calls;
    return value;
  });
  EXPECT_TRUE(output.empty());
  EXPECT_EQ(calls, 0);
}

TEST(AsyncMapTest, FirstErrorStopsTheWalk) {
  std::vector<int> seen;
  // Returns a value so that it fits asyncMap; asyncForEach ignores it. The element is noted before
  // the throw, so 3 appears in the list and 4 does not.
  auto failOnThird = [&](int value) {
    seen.push_back(value);
    if (value == 3) throw std::runtime_error("third");
    return value;
  };
  EXPECT_THROW(asyncMap(std::vector<int>{1, 2, 3, 4}, failOnThird), std::runtime_error);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
  seen.clear();
  EXPECT_THROW(asyncForEach(std::vector<int>{1, 2, 3, 4}, failOnThird), std::runtime_error);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST(ResultTest, TryMapTransformsSuccessesAndCatchesWhatTheTransformThrows) {
  const auto mapped = Result<int>::success(2).tryMap([](int value) { return value * 1.5; });
  ASSERT_TRUE(mapped.isSuccess());
  EXPECT_EQ(mapped.get(), 3.0);

  // The return type is spelled out because a body that just throws would be deduced as void,
  // giving a Result<void>.
  const auto thrown =
      Result<int>::success(2).tryMap([](int) -> std::string { throw std::logic_error("no"); });
  EXPECT_FALSE(thrown.isSuccess());
  EXPECT_THROW(thrown.get(), std::logic_error);
}

TEST(ResultTest, TryMapOnAFailurePassesTheErrorWithoutCallingTheTransform) {
  const auto error = std::make_exception_ptr(std::runtime_error("kept"));
  bool called = false;
  const auto mapped = Result<int>::failure(error).tryMap([&](int value) {
    called = true;
    return value;
  });
  EXPECT_FALSE(called);
  // Equal exception pointers refer to the same exception object, so the error was handed on and
  // not rethrown or replaced.
  EXPECT_EQ(mapped.error(), error);
}

TEST(ResultTest, VoidSuccessHasNoValue) {
  const auto done = Result<void>::success();
  EXPECT_TRUE(done.isSuccess());
  EXPECT_NO_THROW(done.get());
  // A void result has nothing to pass, so the transform takes no argument; its 5 makes the outcome
  // a Result<int>.
  EXPECT_EQ(done.tryMap([] { return 5; }).get(), 5);
}

TEST(FunctionalTest, ChooseAndIdentity) {
  EXPECT_EQ(chooseLeft(1, std::string("x")), 1);
  EXPECT_EQ(chooseRight(1, std::string("x")), "x");
  EXPECT_EQ(identity(std::string("y")), "y");
}

// --- LinkedListNode ----------------------------------------------------------------

TEST(LinkedListNodeTest, EmptyListIsNone) {
  EXPECT_EQ(LinkedListNode<std::string>::list({}), nullptr);
}

TEST(LinkedListNodeTest, SingleNodeIsItsOwnLast) {
  const auto head = LinkedListNode<std::string>::list({"a"});
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->count(), 1);
  EXPECT_EQ(head->last(), head);
  EXPECT_TRUE(head->nextNodesAsArray().empty());
  EXPECT_EQ(head->movePrevious(), nullptr);
}

TEST(LinkedListNodeTest, ListLinksBothWays) {
  const auto head = LinkedListNode<std::string>::list({"a", "b", "c"});
  EXPECT_EQ(head->count(), 3);
  EXPECT_EQ(head->nextNodesAsArray(), (std::vector<std::string>{"b", "c"}));
  const auto last = head->last();
  EXPECT_EQ(last->value, "c");
  ASSERT_NE(last->movePrevious(), nullptr);
  EXPECT_EQ(last->movePrevious()->value, "b");
  EXPECT_EQ(last->movePrevious()->movePrevious(), head);
  EXPECT_EQ(head->moveNext()->moveNext(), last);
  // The count starts at the node it is called on: 3 from "a", 2 from "b".
  EXPECT_EQ(head->moveNext()->count(), 2);
}

TEST(LinkedListNodeTest, AppendingANodeKeepsItsOwnNext) {
  const auto head = LinkedListNode<int>::list({1, 2});
  const auto tail = LinkedListNode<int>::list({3, 4});
  // The appended node brings its successor along, so 1, 2 and 3, 4 become one list of four with 4
  // at the end, and 3 now points back to 2.
  head->append(tail);
  EXPECT_EQ(head->count(), 4);
  EXPECT_EQ(tail->movePrevious()->value, 2);
  EXPECT_EQ(head->last()->value, 4);
}

TEST(LinkedListNodeTest, ListIsFreedWhenTheHeadIsReleased) {
  // A weak pointer watches the last node without owning it. If nodes owned each other in both
  // directions, the cycle would keep them alive after the head is released.
  std::weak_ptr<LinkedListNode<int>> lastNode;
  {
    const auto head = LinkedListNode<int>::list({1, 2, 3});
    lastNode = head->last();
  }
  EXPECT_TRUE(lastNode.expired());
}

}  // namespace
}  // namespace core
