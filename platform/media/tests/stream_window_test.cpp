// The window between a network video's transfers and its pipeline's
// reader, driven as they drive it: transfers on one side, reads on the
// other (on a thread of their own where a read waits). Verdicts wait on
// the events themselves; the only clock is the stall limit, which a case
// either never reaches or waits out for certain (no byte ever comes).

#include "platform/media/internal/stream_window.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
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

// Resolves once the transfer is told to stop.
std::future<void> stopped(const std::stop_token& token) {
  auto promise = std::make_shared<std::promise<void>>();
  auto future = promise->get_future();
  std::thread([token, promise] {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait(lock, token, [] { return false; });
    promise->set_value();
  }).detach();
  return future;
}

TEST(StreamWindowTest, ACancelEndsAWaitingReadAndTheTransfers) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  const auto transfer = window.nextTransfer();
  ASSERT_TRUE(transfer);
  ASSERT_TRUE(window.begin(0, std::nullopt, true));
  auto waiting = readLater(window, 0, 16);
  window.cancel();
  EXPECT_EQ(waiting.get().read.outcome, Outcome::interrupted);
  EXPECT_TRUE(transfer->stop.stop_requested());
  EXPECT_FALSE(window.append(bytesAt(0, 16)));
  EXPECT_FALSE(window.nextTransfer());
}

TEST(StreamWindowTest, AFlushEndsAWaitingReadAndLaterReadsGoOn) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  ASSERT_TRUE(window.nextTransfer());
  ASSERT_TRUE(window.begin(0, std::nullopt, true));
  auto waiting = readLater(window, 0, 16);
  window.setFlushing(true);
  EXPECT_EQ(waiting.get().read.outcome, Outcome::interrupted);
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
  ASSERT_TRUE(window.begin(0, std::nullopt, true));
  EXPECT_EQ(readAt(window, 0, kCapacity + 1).read.outcome, Outcome::failed);
  EXPECT_EQ(window.failure(), "Its stream needs a read larger than its window");
  EXPECT_TRUE(transfer->stop.stop_requested());
  EXPECT_FALSE(window.nextTransfer());
}

// A look past the end is answered at once and leaves the window where the
// reader reads: the writer keeps a quarter of the window behind that.
TEST(StreamWindowTest, AReadPastTheEndEndsAndKeepsTheWindowWhereTheReaderIs) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  ASSERT_TRUE(window.nextTransfer());
  ASSERT_TRUE(window.begin(0, 200, true));
  ASSERT_TRUE(window.append(bytesAt(0, kCapacity)));
  EXPECT_EQ(readAt(window, 32, 8).read.outcome, Outcome::bytes);
  EXPECT_EQ(readAt(window, 200, 8).read.outcome, Outcome::end);
  EXPECT_EQ(readAt(window, 500, 8).read.outcome, Outcome::end);
  // Room for these is made behind the reader at 32, not at the end.
  ASSERT_TRUE(window.append(bytesAt(kCapacity, 16)));
  window.fail("stopped");  // a read of bytes gone would fail rather than wait
  const auto reading = readAt(window, 16, 8);
  EXPECT_EQ(reading.read.outcome, Outcome::bytes);
  EXPECT_EQ(reading.bytes, bytesAt(16, 8));
}

// A 416 for a read past what has come: the resource ends there, by the
// length it tells or, without one, before where it was asked from.
TEST(StreamWindowTest, ARangePastTheEndIsTheEnd) {
  for (const auto told : {std::optional<std::uint64_t>(150), std::optional<std::uint64_t>()}) {
    SCOPED_TRACE(told ? "with the length" : "without it");
    StreamWindow window(kCapacity, kLimit, kNoStall);
    const auto first = window.nextTransfer();
    ASSERT_TRUE(window.begin(0, std::nullopt, true));
    ASSERT_TRUE(window.append(bytesAt(0, 40)));
    // Far past what has come: a jump, asked for by a range.
    auto jump = readLater(window, 200, 8);
    const auto second = window.nextTransfer();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->from, 200u);
    EXPECT_TRUE(first->stop.stop_requested());
    window.endsBefore(200, told);
    EXPECT_EQ(jump.get().read.outcome, Outcome::end);
    // The rest, from where the bytes stopped.
    auto rest = readLater(window, 40, 8);
    const auto third = window.nextTransfer();
    ASSERT_TRUE(third);
    EXPECT_EQ(third->from, 40u);
    ASSERT_TRUE(window.begin(40, told, true));
    ASSERT_TRUE(window.append(bytesAt(40, 8)));
    EXPECT_EQ(rest.get().bytes, bytesAt(40, 8));
  }
}

// A server without ranges answers a range with the whole body: the window
// keeps what it holds, passes over the bytes sent again, and asks for the
// whole body from then on. A take-up that brings nothing new fails.
TEST(StreamWindowTest, AServerWithoutRangesIsReadOnWithoutLosingWhatCame) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  ASSERT_TRUE(window.nextTransfer());
  ASSERT_TRUE(window.begin(0, 100, true));
  ASSERT_TRUE(window.append(bytesAt(0, 40)));
  window.transferBroken("The connection to its server was lost");

  auto rest = readLater(window, 36, 8);
  const auto resumed = window.nextTransfer();
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->from, 40u) << "taken up from where the bytes stopped";
  ASSERT_TRUE(window.begin(0, 100, false));  // the range ignored
  ASSERT_TRUE(window.append(bytesAt(0, 50)));
  const auto reading = rest.get();
  EXPECT_EQ(reading.read.outcome, Outcome::bytes);
  EXPECT_EQ(reading.bytes, bytesAt(36, 8));
  EXPECT_EQ(readAt(window, 0, 8).bytes, bytesAt(0, 8)) << "what came first is kept";
  window.transferBroken("The connection to its server was lost");

  auto more = readLater(window, 50, 8);
  const auto again = window.nextTransfer();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->from, 0u);
  EXPECT_FALSE(again->asksRange) << "no range asked of a server that ignores them";
  ASSERT_TRUE(window.begin(0, 100, false));
  ASSERT_TRUE(window.append(bytesAt(0, 50)));
  window.transferBroken("The connection to its server was lost");
  EXPECT_EQ(more.get().read.outcome, Outcome::failed);
  EXPECT_EQ(window.failure(), "The connection to its server was lost");
  EXPECT_FALSE(window.nextTransfer());
}

// The first transfer asks a range from the start: a 206 tells the length
// (its Content-Range's total, even of a body sent without one), a 200 that
// the server ignores ranges, so no later transfer asks one.
TEST(StreamWindowTest, TheFirstAnswerTellsTheLengthAndWhetherRangesAreServed) {
  {
    SCOPED_TRACE("a range served");
    StreamWindow window(kCapacity, kLimit, kNoStall);
    const auto first = window.nextTransfer();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->from, 0u);
    EXPECT_TRUE(first->asksRange);
    EXPECT_EQ(window.total(), std::nullopt);
    ASSERT_TRUE(window.begin(0, 150, true));
    EXPECT_EQ(window.total(), 150u);
    EXPECT_EQ(readAt(window, 150, 8).read.outcome, Outcome::end);
  }
  {
    SCOPED_TRACE("the whole body");
    StreamWindow window(kCapacity, kLimit, kNoStall);
    ASSERT_TRUE(window.nextTransfer());
    ASSERT_TRUE(window.begin(0, std::nullopt, false));
    EXPECT_EQ(window.total(), std::nullopt);
    ASSERT_TRUE(window.append(bytesAt(0, 40)));
    window.transferBroken("The connection to its server was lost");
    auto rest = readLater(window, 40, 8);
    const auto again = window.nextTransfer();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->asksRange);
    ASSERT_TRUE(window.begin(0, std::nullopt, false));
    ASSERT_TRUE(window.append(bytesAt(0, 48)));
    EXPECT_EQ(rest.get().bytes, bytesAt(40, 8));
    window.transferEnded();
    EXPECT_EQ(window.total(), 48u) << "the length, once the body ended";
  }
}

// Breaks that each bring more are taken up a few times in a row, no more.
TEST(StreamWindowTest, BreaksAreTakenUpAFewTimesInARow) {
  StreamWindow window(kCapacity, kLimit, kNoStall);
  ASSERT_TRUE(window.nextTransfer());
  ASSERT_TRUE(window.begin(0, 100, true));
  std::uint64_t at = 0;
  for (int take = 0; take <= StreamWindow::kMaximumResumes; ++take) {
    ASSERT_TRUE(window.append(bytesAt(at, 4)));
    at += 4;
    window.transferBroken("The connection to its server was lost");
    if (take == StreamWindow::kMaximumResumes) break;
    auto rest = readLater(window, at, 4);
    const auto resumed = window.nextTransfer();
    ASSERT_TRUE(resumed);
    EXPECT_EQ(resumed->from, at);
    ASSERT_TRUE(window.begin(at, 100, true));
    ASSERT_TRUE(window.append(bytesAt(at, 4)));
    at += 4;
    EXPECT_EQ(rest.get().read.outcome, Outcome::bytes);
  }
  EXPECT_EQ(window.failure(), "The connection to its server was lost");
}

TEST(StreamWindowTest, ABodyOverTheLimitFailsTheVideoAtOnce) {
  {
    SCOPED_TRACE("without a length");
    StreamWindow window(kCapacity, 32, kNoStall);
    const auto transfer = window.nextTransfer();
    ASSERT_TRUE(window.begin(0, std::nullopt, true));
    ASSERT_TRUE(window.append(bytesAt(0, 20)));
    auto waiting = readLater(window, 20, 16);
    EXPECT_FALSE(window.append(bytesAt(20, 13)));
    EXPECT_EQ(waiting.get().read.outcome, Outcome::failed);
    EXPECT_EQ(window.failure(), tooLargeReason(32));
    EXPECT_TRUE(transfer->stop.stop_requested());
    EXPECT_FALSE(window.nextTransfer()) << "nothing asks for it again";
  }
  {
    SCOPED_TRACE("with a length");
    StreamWindow window(kCapacity, 32, kNoStall);
    ASSERT_TRUE(window.nextTransfer());
    EXPECT_FALSE(window.begin(0, 33, true));
    EXPECT_EQ(window.failure(), tooLargeReason(32));
  }
}

// A transfer that brings nothing while a read waits is stopped and taken
// up from where its bytes stopped; a take-up that brings nothing fails.
TEST(StreamWindowTest, AStalledTransferIsTakenUpThenFailsWhenItBringsNothing) {
  StreamWindow window(kCapacity, kLimit, 20ms);
  const auto first = window.nextTransfer();
  ASSERT_TRUE(window.begin(0, 100, true));
  ASSERT_TRUE(window.append(bytesAt(0, 30)));
  auto waiting = readLater(window, 24, 16);
  stopped(first->stop).wait();
  const auto resumed = window.nextTransfer();
  ASSERT_TRUE(resumed);
  EXPECT_EQ(resumed->from, 30u);
  stopped(resumed->stop).wait();
  EXPECT_EQ(waiting.get().read.outcome, Outcome::failed);
  EXPECT_EQ(window.failure(), "Reading its stream timed out");
}

}  // namespace
}  // namespace platform::detail::window
