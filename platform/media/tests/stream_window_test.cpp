// The window between a network video's transfers and its pipeline's
// reader, driven as they drive it: transfers on one side, reads on the
// other (on a thread of their own where a read waits). What it decides is
// `stream_state_test.cpp`'s; here, its waits. Verdicts wait on the events
// themselves, each bounded so that a regression fails rather than hangs;
// the only clock is the stall limit, which a case either never reaches or
// waits out for certain (no byte ever comes).

#include "platform/media/internal/stream_window.h"

#include <gtest/gtest.h>

#include "platform/media/internal/stream_reasons.h"

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

// A namespace of its own: the test files of a batch share a translation unit.
namespace platform::detail::window {
namespace {

using namespace std::chrono_literals;
using Outcome = StreamWindow::Outcome;

constexpr std::size_t kCapacity = 64;
constexpr std::uint64_t kLimit = 1000;
// Never reached where no case means it to be.
constexpr auto kNoStall = 1h;
// A hang guard, not a verdict on speed.
constexpr auto kPatience = 60s;

// The resource: byte i is i % 251.
std::vector<std::uint8_t> bytesAt(std::uint64_t offset, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<std::uint8_t>((offset + i) % 251);
  return bytes;
}

struct Reading {
  StreamWindow::Read read;
  std::vector<std::uint8_t> bytes;
};

Reading readAt(StreamWindow& window, std::uint64_t offset, std::size_t count) {
  std::vector<std::uint8_t> into(count);
  const auto read = window.read(offset, into);
  into.resize(read.count);
  return {read, into};
}

std::future<Reading> readLater(StreamWindow& window, std::uint64_t offset, std::size_t count) {
  return std::async(std::launch::async,
                    [&window, offset, count] { return readAt(window, offset, count); });
}

// The read's result once it returns; a read that never does fails the case
// (the cancel lets its thread go).
Reading settled(StreamWindow& window, std::future<Reading>& reading) {
  if (reading.wait_for(kPatience) != std::future_status::ready) {
    ADD_FAILURE() << "the read never returned";
    window.cancel();
  }
  return reading.get();
}

// Whether the transfer is told to stop, waiting for it at most kPatience.
bool stopsInTime(const std::stop_token& token) {
  auto told = std::make_shared<std::promise<void>>();
  auto future = told->get_future();
  const std::stop_callback onStop(token, [told] { told->set_value(); });
  return future.wait_for(kPatience) == std::future_status::ready;
}

// Appends as the transfer's worker does, when the room the bytes need must
// be made behind the reader: a writer still waiting for it after
// kPatience fails the case (the cancel lets it go).
bool appendedInTime(StreamWindow& window, const std::vector<std::uint8_t>& bytes) {
  auto appending = std::async(std::launch::async, [&] { return window.append(bytes); });
  if (appending.wait_for(kPatience) != std::future_status::ready) {
    ADD_FAILURE() << "the writer never had room";
    window.cancel();
  }
  return appending.get();
}

// A 206 of [first, last] of a resource of `total` bytes (none: "*").
StreamAnswer partial(std::uint64_t first, std::uint64_t last, std::optional<std::uint64_t> total) {
  StreamAnswer answer;
  answer.status = 206;
  answer.first = first;
  answer.last = last;
  answer.rangeTotal = total;
  return answer;
}

TEST(StreamWindowTest, ACancelEndsAWaitingReadAndTheTransfers) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  const auto transfer = window.nextTransfer();
  ASSERT_TRUE(transfer);
  ASSERT_TRUE(window.answer(partial(0, 99, 100)));
  auto waiting = readLater(window, 0, 16);
  window.cancel();
  EXPECT_EQ(settled(window, waiting).read.outcome, Outcome::interrupted);
  EXPECT_TRUE(transfer->stop.stop_requested());
  EXPECT_FALSE(window.append(bytesAt(0, 16)));
  EXPECT_FALSE(window.nextTransfer());
}

TEST(StreamWindowTest, AFlushEndsAWaitingReadAndLaterReadsGoOn) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  ASSERT_TRUE(window.nextTransfer());
  ASSERT_TRUE(window.answer(partial(0, 99, 100)));
  auto waiting = readLater(window, 0, 16);
  window.setFlushing(true);
  EXPECT_EQ(settled(window, waiting).read.outcome, Outcome::interrupted);
  EXPECT_EQ(readAt(window, 0, 16).read.outcome, Outcome::interrupted);
  window.setFlushing(false);
  ASSERT_TRUE(window.append(bytesAt(0, 16)));
  const auto reading = readAt(window, 0, 16);
  EXPECT_EQ(reading.read.outcome, Outcome::bytes);
  EXPECT_EQ(reading.bytes, bytesAt(0, 16));
}

TEST(StreamWindowTest, AReadLargerThanTheWindowFailsTheVideo) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  const auto transfer = window.nextTransfer();
  ASSERT_TRUE(window.answer(partial(0, 199, 200)));
  EXPECT_EQ(readAt(window, 0, kCapacity + 1).read.outcome, Outcome::failed);
  EXPECT_EQ(window.failure(), reasons::kReadTooLarge);
  EXPECT_TRUE(transfer->stop.stop_requested());
  EXPECT_FALSE(window.nextTransfer());
}

// A look past the end is answered at once and leaves the window where the
// reader reads: the writer keeps half the window behind that.
TEST(StreamWindowTest, AReadPastTheEndEndsAndKeepsTheWindowWhereTheReaderIs) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  ASSERT_TRUE(window.nextTransfer());
  ASSERT_TRUE(window.answer(partial(0, 199, 200)));
  ASSERT_TRUE(window.append(bytesAt(0, kCapacity)));
  EXPECT_EQ(readAt(window, 48, 8).read.outcome, Outcome::bytes);
  EXPECT_EQ(readAt(window, 200, 8).read.outcome, Outcome::end);
  EXPECT_EQ(readAt(window, 500, 8).read.outcome, Outcome::end);
  // Room for these is made behind the reader at 48, not at the end.
  ASSERT_TRUE(appendedInTime(window, bytesAt(kCapacity, 16)));
  window.fail("stopped");  // a read of bytes gone would fail rather than wait
  const auto reading = readAt(window, 16, 8);
  EXPECT_EQ(reading.read.outcome, Outcome::bytes);
  EXPECT_EQ(reading.bytes, bytesAt(16, 8));
}

// The writer waits while the window is full of bytes the reader may still
// want, and goes on once the reader reads on.
TEST(StreamWindowTest, AFullWindowHoldsTheWriterUntilTheReaderReadsOn) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  ASSERT_TRUE(window.nextTransfer());
  ASSERT_TRUE(window.answer(partial(0, 199, 200)));
  auto writing = std::async(std::launch::async, [&] { return window.append(bytesAt(0, 100)); });
  // Once the window is full: a read ahead of the writer would be a jump.
  auto filled = readLater(window, 0, kCapacity);
  ASSERT_EQ(settled(window, filled).bytes, bytesAt(0, kCapacity));
  // The writer has run: it wrote those bytes. A window that waits never
  // lets it return here, so this cannot fail wrongly; one that did not wait
  // is missed only if its writer, once it had written, got no processor
  // for 50 ms.
  EXPECT_EQ(writing.wait_for(50ms), std::future_status::timeout) << "written past a full window";
  auto reading = readLater(window, 60, 40);
  const auto read = settled(window, reading);
  EXPECT_EQ(read.read.outcome, Outcome::bytes);
  EXPECT_EQ(read.bytes, bytesAt(60, 40));
  ASSERT_EQ(writing.wait_for(kPatience), std::future_status::ready);
  EXPECT_TRUE(writing.get());
}

TEST(StreamWindowTest, ABodyOverTheLimitFailsTheVideoAtOnce) {
  {
    SCOPED_TRACE("without a length");
    StreamWindow window(kCapacity, 32, kNoStall);
    const auto transfer = window.nextTransfer();
    StreamAnswer whole;
    whole.status = 200;
    ASSERT_TRUE(window.answer(whole));
    ASSERT_TRUE(window.append(bytesAt(0, 20)));
    auto waiting = readLater(window, 20, 16);
    EXPECT_FALSE(window.append(bytesAt(20, 13)));
    EXPECT_EQ(settled(window, waiting).read.outcome, Outcome::failed);
    EXPECT_EQ(window.failure(), reasons::tooLarge(32));
    EXPECT_TRUE(transfer->stop.stop_requested());
    EXPECT_FALSE(window.nextTransfer()) << "nothing asks for it again";
  }
  {
    SCOPED_TRACE("with a length");
    StreamWindow window(kCapacity, 32, kNoStall);
    ASSERT_TRUE(window.nextTransfer());
    EXPECT_FALSE(window.answer(partial(0, 32, 33)));
    EXPECT_EQ(window.failure(), reasons::tooLarge(32));
  }
}

// A transfer that brings nothing while a read waits is stopped and taken
// up from where its bytes stopped; take-ups that bring nothing end it.
TEST(StreamWindowTest, AStalledTransferIsTakenUpThenFailsWhenTheyBringNothing) {
  StreamWindow window(kCapacity, kLimit, 20ms);
  const auto first = window.nextTransfer();
  ASSERT_TRUE(window.answer(partial(0, 99, 100)));
  ASSERT_TRUE(window.append(bytesAt(0, 30)));
  auto waiting = readLater(window, 24, 16);
  ASSERT_TRUE(stopsInTime(first->stop));
  for (int take = 1; take < StreamState::kMaximumFruitless; ++take) {
    const auto resumed = window.nextTransfer();
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->from, 30u);
    ASSERT_TRUE(stopsInTime(resumed->stop));
  }
  EXPECT_EQ(settled(window, waiting).read.outcome, Outcome::failed);
  EXPECT_EQ(window.failure(), reasons::kTimedOut);
  EXPECT_FALSE(window.nextTransfer());
}

// Silent before any byte: the head's read (the first bytes) is a read as
// the others, taken up once its stall limit passes.
TEST(StreamWindowTest, ASilentFirstAnswerIsTakenUpOnANewConnection) {
  StreamWindow window(kCapacity, kLimit, 20ms);
  const auto first = window.nextTransfer();
  ASSERT_TRUE(first);
  auto head = readLater(window, 0, 16);
  ASSERT_TRUE(stopsInTime(first->stop));
  window.transferBroken(reasons::kTimedOut);  // as the worker reports its stop
  const auto again = window.nextTransfer();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->from, 0u);
  EXPECT_TRUE(again->newConnection);
  // The take-up's own bytes are the state's cases (on a virtual clock):
  // here its 20 ms limit would race the test's answer.
  window.cancel();
  EXPECT_EQ(settled(window, head).read.outcome, Outcome::interrupted);
}

// Once its transfer ended, the worker waits until a read asks for another.
TEST(StreamWindowTest, TheWorkerWaitsUntilAReadAsksForAnotherTransfer) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  ASSERT_TRUE(window.nextTransfer());
  ASSERT_TRUE(window.answer(partial(0, 91, 92)));
  ASSERT_TRUE(window.append(bytesAt(0, kCapacity)));
  EXPECT_EQ(readAt(window, 60, 4).bytes, bytesAt(60, 4));
  ASSERT_TRUE(appendedInTime(window, bytesAt(kCapacity, 92 - kCapacity)));
  window.transferEnded();
  std::promise<void> started;
  auto next = std::async(std::launch::async, [&] {
    started.set_value();
    return window.nextTransfer();
  });
  // As above: from when the worker runs, a window that waits never lets it
  // return here; one that did not wait is missed only if the worker got no
  // processor for 50 ms.
  EXPECT_EQ(started.get_future().wait_for(kPatience), std::future_status::ready);
  EXPECT_EQ(next.wait_for(50ms), std::future_status::timeout) << "asked with nothing to read";
  auto start = readLater(window, 0, 8);  // before the window: asked again
  ASSERT_EQ(next.wait_for(kPatience), std::future_status::ready);
  const auto transfer = next.get();
  ASSERT_TRUE(transfer);
  EXPECT_EQ(transfer->from, 0u);
  ASSERT_TRUE(window.answer(partial(0, 91, 92)));
  ASSERT_TRUE(window.append(bytesAt(0, 8)));
  EXPECT_EQ(settled(window, start).bytes, bytesAt(0, 8));
}

}  // namespace
}  // namespace platform::detail::window
