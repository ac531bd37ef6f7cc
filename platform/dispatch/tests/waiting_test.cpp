/*
 * Checks the calls that block a thread, namely sleepFor, Channel, Continuation and Task, and the
 * ways each wait can end: with a value, with an error or with a stop. A stop surfaces as
 * CancellationError thrown from the blocked call. Many tests let two threads race on purpose,
 * because the outcome must be the same whether the stop or resume comes before the wait or during
 * it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch/dispatch.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(SleepForTest, ReturnsAfterTheDurationWhenNotStopped) {
  std::stop_source source;
  EXPECT_NO_THROW(sleepFor(1ms, source.get_token()));
  // A default-made token has no stop source behind it, so it can never ask for a stop; the sleep
  // must accept it.
  EXPECT_NO_THROW(sleepFor(0ns, std::stop_token{}));
}

TEST(SleepForTest, AnAlreadyStoppedTokenThrowsAtOnce) {
  std::stop_source source;
  source.request_stop();
  EXPECT_THROW(sleepFor(std::chrono::hours(1), source.get_token()), CancellationError);
}

TEST(SleepForTest, AStopWhileSleepingThrowsCancellationError) {
  std::atomic<bool> cancelled = false;
  std::jthread sleeper([&](std::stop_token stopToken) {
    try {
      sleepFor(std::chrono::hours(1), stopToken);
    } catch (const CancellationError&) {
      cancelled = true;
    }
  });
  // May come before the sleep starts; the token remembers the request, so the sleep throws in
  // either order.
  sleeper.request_stop();
  sleeper.join();
  EXPECT_TRUE(cancelled);
}

TEST(ChannelTest, DeliversValuesInOrderThenEnds) {
  Channel<int> channel;
  EXPECT_TRUE(channel.yield(1));
  EXPECT_TRUE(channel.yield(2));
  channel.finish();
  // After the finish a value is refused and the caller is told so; the two values already buffered
  // are still delivered below.
  EXPECT_FALSE(channel.yield(3));
  EXPECT_EQ(channel.next(), 1);
  EXPECT_EQ(channel.next(), 2);
  EXPECT_EQ(channel.next(), std::nullopt);
  EXPECT_EQ(channel.next(), std::nullopt);
}

TEST(ChannelTest, AFinishingErrorFollowsTheBufferedValuesAndIsThrownOnce) {
  Channel<std::string> channel;
  channel.yield("a");
  channel.finish(std::make_exception_ptr(std::runtime_error("run failed")));
  channel.finish();  // only the first finish counts
  EXPECT_EQ(channel.next(), "a");
  try {
    channel.next();
    FAIL() << "expected the finishing error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "run failed");
  }
  // The error was used up by the call above, so the channel now reads as plainly ended.
  EXPECT_EQ(channel.next(), std::nullopt);
}

TEST(ChannelTest, NextBlocksUntilAProducerYields) {
  Channel<int> channel;
  // The channel is captured by value, yet what the copy yields reaches the original: copies share
  // one state.
  std::jthread producer([channel] {
    std::this_thread::sleep_for(5ms);
    channel.yield(9);
    channel.finish();
  });
  EXPECT_EQ(channel.next(), 9);
  EXPECT_EQ(channel.next(), std::nullopt);
}

TEST(ChannelTest, ManyProducersLoseNothing) {
  Channel<int> channel;
  {
    std::vector<std::jthread> producers;
    for (int p = 0; p < 4; ++p) {
      producers.emplace_back([channel, p] {
        // The factor keeps the producers' ranges apart, 0 to 249, 1000 to 1249 and so on, so a
        // lost or repeated value shows as a set smaller than 1000.
        for (int i = 0; i < 250; ++i) channel.yield(p * 1000 + i);
      });
    }
  }
  // The scope above has joined the producers. Finishing any earlier would make the channel refuse
  // their remaining values. Nothing is read until now, so the channel must buffer all 1000 without
  // blocking.
  channel.finish();
  std::set<int> received;
  while (auto value = channel.next()) received.insert(*value);
  EXPECT_EQ(received.size(), 1000u);
}

TEST(ChannelTest, AStoppedConsumerThrowsCancellationError) {
  Channel<int> channel;
  std::atomic<bool> cancelled = false;
  std::jthread consumer([&, channel](std::stop_token stopToken) {
    try {
      channel.next(stopToken);
    } catch (const CancellationError&) {
      cancelled = true;
    }
  });
  consumer.request_stop();
  consumer.join();
  EXPECT_TRUE(cancelled);
}

TEST(ContinuationTest, TheFirstResumeWins) {
  Continuation<int> continuation;
  EXPECT_FALSE(continuation.isResumed());
  EXPECT_TRUE(continuation.resume(1));
  EXPECT_FALSE(continuation.resume(2));
  EXPECT_FALSE(continuation.resume(std::make_exception_ptr(std::runtime_error("late"))));
  EXPECT_TRUE(continuation.isResumed());
  EXPECT_EQ(continuation.wait(), 1);
}

TEST(ContinuationTest, AResumeFromAnotherThreadWakesTheWaiter) {
  Continuation<std::string> continuation;
  // Declared after the continuation it refers to, so the jthread is joined before the continuation
  // is destroyed.
  std::jthread resumer([&] {
    std::this_thread::sleep_for(5ms);
    continuation.resume("done");
  });
  EXPECT_EQ(continuation.wait(), "done");
}

TEST(ContinuationTest, AnErrorIsThrownIntoTheWaiter) {
  Continuation<void> continuation;
  continuation.resume(std::make_exception_ptr(std::invalid_argument("no")));
  EXPECT_THROW(continuation.wait(), std::invalid_argument);
}

TEST(ContinuationTest, AReplacedWaiterCanBeResumedWithCancellation) {
  // How a resume-once box hands its old waiter a cancellation when a new one
  // takes its place.
  Continuation<int> replaced;
  std::atomic<bool> cancelled = false;
  std::jthread waiter([&] {
    try {
      replaced.wait();
    } catch (const CancellationError&) {
      cancelled = true;
    }
  });
  // The waiter may not be waiting yet; the continuation keeps the error and throws it when wait is
  // called.
  replaced.resume(std::make_exception_ptr(CancellationError()));
  waiter.join();
  EXPECT_TRUE(cancelled);
}

TEST(ContinuationTest, AStopBeforeTheResumeThrowsCancellationError) {
  Continuation<int> continuation;
  std::stop_source source;
  source.request_stop();
  EXPECT_THROW(continuation.wait(source.get_token()), CancellationError);
}

TEST(TaskTest, ValueGivesTheResultOrRethrows) {
  Task<int> answer([] { return 42; });
  EXPECT_EQ(answer.value(), 42);
  // Asking again gives the same result: reading the value does not use it up.
  EXPECT_EQ(answer.value(), 42);
  Task<void> failing([](std::stop_token) { throw std::runtime_error("task failed"); });
  EXPECT_THROW(failing.value(), std::runtime_error);
}

TEST(TaskTest, CancelStopsASleepingBody) {
  Task<void> task([](std::stop_token stopToken) { sleepFor(std::chrono::hours(1), stopToken); });
  EXPECT_FALSE(task.isCancelled());
  task.cancel();
  EXPECT_TRUE(task.isCancelled());
  // The body lets the CancellationError escape, and value rethrows it like any other error of the
  // body.
  EXPECT_THROW(task.value(), CancellationError);
}

TEST(TaskTest, DestroyingTheTaskStopsItAndWaitsForTheBody) {
  std::atomic<bool> bodyEnded = false;
  {
    Task<void> task([&](std::stop_token stopToken) {
      try {
        sleepFor(std::chrono::hours(1), stopToken);
      } catch (const CancellationError&) {
      }
      // Reached only after the sleep has ended, so seeing it set after the scope proves that the
      // destructor both stopped the body and waited for it.
      bodyEnded = true;
    });
  }
  EXPECT_TRUE(bodyEnded);
}

TEST(TaskTest, MoveAssignmentStopsTheTaskItReplaces) {
  std::atomic<bool> firstStopped = false;
  Task<void> task([&](std::stop_token stopToken) {
    try {
      sleepFor(std::chrono::hours(1), stopToken);
    } catch (const CancellationError&) {
      firstStopped = true;
    }
  });
  // The assignment must stop the old body and also wait for it, because firstStopped is checked
  // right afterwards and the old body still refers to it.
  task = Task<void>([] {});
  EXPECT_TRUE(firstStopped);
  task.wait();
}

}  // namespace
}  // namespace platform
