// A network video's window against a server whose every answer the input
// scripts (`stream_script.h`), read as the player reads it: either
// `StreamState` step by step on a virtual clock, or `StreamWindow` with the
// transfers on a worker thread as the player runs them. The window's
// decisions and the reading of each answer's head (`answerOf`) are the
// production ones; this file stands in for the HTTP transfers and the
// pipeline's reads.
//
// Invariants (a breach is a fatalError):
// - a read returns the served version's bytes at its offset, as many as
//   asked up to the resource's end, never a byte past that end;
// - a read returns the end only at or past the resource's end, and the
//   length the window tells is the resource's: unless the server misstated
//   the length or end while the window had no length to hold it against;
// - the window fails only for a cause the script gave: a status that is
//   not a success, another version or a misstated length or end, a length
//   over the limit, or three transfers in a row that may have brought fewer
//   new bytes than the floor (min(the floor, the rest); on the real clock,
//   where a stall is the scheduler's, a count-out is not judged);
// - on the virtual clock, no transfer is asked for after three in a row
//   that surely brought fewer bytes than the floor (bytes sent again
//   counted too), so transfers are bounded by progress, whatever the script
//   answers;
// - the window holds at most its capacity, none past the resource's end
//   (unless the server misstated it as above), and maps memory only once a
//   byte came;
// - every read completes (on the virtual clock, within a bounded number of
//   steps; through `StreamWindow`, within libFuzzer's time-out).
//
// The input, byte by byte:
//   header (4 bytes):
//     [0] % 4 validators: ETag, weak ETag, Last-Modified, none; 4: through
//         `StreamWindow`; 8: lengths, caps and cuts 64 times larger;
//         16: the session's limit one byte below the length
//     [1..2] the resource's length - 1, little-endian, % 4000
//     [3] how many answer records follow
//   answer records (8 bytes each), one per transfer in order; once they run
//   out, the server answers as it should:
//     [0] % 8: 206 as asked; 200 whole; 416 "bytes */N"; 416 without a
//         Content-Range; 206 of another start; 206 without a Content-Range;
//         500; no answer (the connection fails first)
//     [1] flags: 1 chunked (no Content-Length); 2 range total "*";
//         4 the file is republished before this answer (once its validator
//         was given); 8 no validator; 16 the range is capped at [2..3]
//         bytes; 32 the body stops after [2..3] bytes; 64 the body runs
//         past what its head says; 128 a stopped body stalls (else it breaks)
//     [2..3] a byte count, little-endian (cap, cut, or how far past)
//     [4] another start's distance; a republished file's change of length
//     [5] the answer comes after this many tenths of a second
//     [6] the body's second half comes this many tenths of a second after
//         its first (a burst)
//     [7] 1 a stray byte is left on the connection after this answer (the
//         next request on it fails before its answer); 2 If-Range is
//         ignored; >> 4: the head spoilt (`Malformed`)
//   reads (3 bytes each) until the input ends:
//     [0] % 6: read on; loop (back to 0); jump forward by [1..2]; read past
//         the end by [1..2] % 64; a pause of [1..2] ms; read a window's worth
//     [1..2] the read's size - 1 (% the window), or the distance, or the pause

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/stream_script.h"
#include "platform/media/internal/stream_answer.h"
#include "platform/media/internal/stream_window.h"

namespace {

using namespace fuzz::stream;
using platform::detail::StreamWindow;
using TimePoint = StreamState::TimePoint;
using namespace std::chrono_literals;

constexpr auto kStallLimit = 1500ms;
// On the real clock: short, so that stalls cost little; a transfer taken
// for stalled too early only counts as one that may be fruitless.
constexpr auto kWindowStallLimit = 10ms;

enum class Outcome { bytes, end, failed };

// What the reader checks of each read's outcome; `failure`: the window's.
void checkRead(const Script& script, Outcome outcome, std::uint64_t offset,
               std::span<const std::uint8_t> bytes, std::size_t asked,
               const std::optional<std::string>& failure) {
  const std::uint64_t length = script.length();
  trace("read %llu+%zu: %s %zu%s%s\n", static_cast<unsigned long long>(offset), asked,
        outcome == Outcome::bytes ? "bytes"
        : outcome == Outcome::end ? "end"
                                  : "failed",
        bytes.size(), failure ? ", " : "", failure ? failure->c_str() : "");
  switch (outcome) {
    case Outcome::bytes:
      fuzz::require(!bytes.empty() && bytes.size() <= asked, "a read returns bytes, at most asked");
      if (!script.lied())
        fuzz::require(
            bytes.size() == std::min<std::uint64_t>(asked, length - std::min(offset, length)),
            "a read returns all it asked up to the resource's end");
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        fuzz::require(script.lied() || offset + i < length, "no byte past the resource's end");
        fuzz::require(bytes[i] == resourceByte(script.served(), offset + i),
                      "a read returns the served version's bytes at its offset");
      }
      break;
    case Outcome::end:
      fuzz::require(script.lied() || offset >= length, "the end only at the resource's end");
      break;
    case Outcome::failed:
      fuzz::require(failure.has_value(), "a failed read has a reason");
      if (!script.justifies(*failure))
        platform::fatalError("a failure the script gave no cause for: " + *failure);
      break;
  }
}

// The reads the input asks for, whichever window serves them.
template <typename Read, typename Pause>
void readAll(Input& input, std::uint64_t length, const Read& read, const Pause& pause) {
  std::uint64_t cursor = 0;
  while (!input.empty()) {
    const int op = input.byte() % 6;
    const std::uint16_t arg = input.pair();
    std::optional<std::uint64_t> next;
    switch (op) {
      case 0:
        next = read(cursor, 1 + arg % kCapacity);
        break;
      case 1:
        cursor = 0;
        next = read(cursor, 1 + arg % kCapacity);
        break;
      case 2:
        cursor += arg;
        next = read(cursor, 1 + arg % kCapacity);
        break;
      case 3:
        next = read(length + arg % 64, 16);
        break;
      case 4:
        pause(std::chrono::milliseconds(arg));
        break;
      case 5:
        next = read(cursor, kCapacity);
        break;
    }
    if (!next) {
      if (op != 4) return;  // failed
    } else {
      cursor = *next;
    }
  }
}

// A transfer under way, as the worker would run it.
struct Running {
  StreamState::Transfer transfer;
  Answered answered;
  TimePoint answerAt;
  TimePoint burstTime;
  bool answerCame = false;
  std::size_t sent = 0;
};

// `StreamState` on a virtual clock: every step is the harness's.
class StateRun {
 public:
  StateRun(Script& script, Input& input)
      : script_(script),
        input_(input),
        state_(kCapacity, script.limit(), kStallLimit, script.floor()) {}

  void run() {
    readAll(
        input_, script_.length(),
        [&](std::uint64_t offset, std::size_t size) { return read(offset, size); },
        [&](std::chrono::milliseconds pause) { now_ += pause; });
  }

 private:
  // The reader's next offset; none once the window failed.
  std::optional<std::uint64_t> read(std::uint64_t offset, std::size_t size) {
    std::vector<std::uint8_t> into(size);
    const auto since = now_;
    for (int turn = 0;; ++turn) {
      fuzz::require(turn < 200000, "a read completes");
      checkHeld();
      const bool going = running_ && !running_->transfer.stop.stop_requested();
      const auto step = state_.read(offset, into, since, now_);
      if (going && running_->transfer.stop.stop_requested()) {
        // The read stopped it: stalled, or not where the reader reads. A
        // read moves on only as it starts (its offset stays, and the window
        // only follows it), and stalls only once it waited the stall limit.
        const bool stalled = now_ >= since + kStallLimit;
        drop(stalled ? Closed::broke : Closed::movedOn);
      }
      checkTotal();
      using Kind = StreamState::Step::Kind;
      switch (step.kind) {
        case Kind::bytes:
          checkRead(script_, Outcome::bytes, offset, std::span(into).first(step.count), size, {});
          return offset + step.count;
        case Kind::end:
          checkRead(script_, Outcome::end, offset, {}, size, {});
          return offset;
        case Kind::failed:
          checkRead(script_, Outcome::failed, offset, {}, size, state_.failure());
          return std::nullopt;
        case Kind::wait:
          break;
      }
      if (running_ && running_->transfer.stop.stop_requested()) drop(Closed::stopped);
      if (!running_ && state_.wantsTransfer()) {
        start();
        continue;
      }
      if (running_ && advance()) continue;
      // Nothing to do before some time passes.
      std::optional<TimePoint> next = step.until;
      if (running_) {
        const auto& answered = running_->answered;
        const auto event = !running_->answerCame                   ? running_->answerAt
                           : running_->sent < answered.burstAt     ? now_
                           : running_->sent < answered.body.size() ? running_->burstTime
                                                                   : TimePoint::max();
        if (event != TimePoint::max()) next = next ? std::min(*next, event) : event;
      }
      fuzz::require(next.has_value(), "a waiting read waits for something");
      now_ = std::max(now_, *next);
    }
  }

  void checkHeld() {
    const auto [first, end] = state_.held();
    fuzz::require(end - first <= kCapacity, "the window holds at most its capacity");
    fuzz::require(script_.lied() || end <= script_.length(),
                  "the window holds no byte past the resource's end");
    fuzz::require(state_.mappedBytes() == 0 || tookAny_, "memory is mapped once a byte came");
  }

  void checkTotal() {
    if (state_.phase() == StreamState::Phase::failed || script_.lied()) return;
    const auto total = state_.total();
    fuzz::require(!total || *total == script_.length(), "the length told is the resource's");
  }

  // The worker takes the transfer asked for; the server scripts its answer.
  void start() {
    const auto transfer = state_.takeTransfer(now_);
    fuzz::require(transfer.has_value(), "a transfer wanted is given");
    fuzz::require(script_.surelyFruitless() < StreamState::kMaximumFruitless,
                  "no transfer after three in a row that brought less than the floor");
    running_.emplace();
    running_->transfer = *transfer;
    running_->answered = script_.serve(*transfer, state_.total().has_value());
    running_->answerAt = now_ + running_->answered.delay;
    running_->burstTime = running_->answerAt + running_->answered.gap;
  }

  // One step of the transfer under way; false when it waits for time.
  bool advance() {
    Running& running = *running_;
    const Answered& answered = running.answered;
    if (!running.answerCame) {
      if (now_ < running.answerAt) return false;
      running.answerCame = true;
      if (!answered.response) {
        finish();
        return true;
      }
      const bool wanted = state_.answer(platform::detail::answerOf(*answered.response), now_);
      script_.answered(wanted);
      if (!wanted) drop(Closed::ended);
      return true;
    }
    const std::size_t available =
        now_ >= running.burstTime ? answered.body.size() : answered.burstAt;
    if (running.sent < available) {
      const std::size_t piece = std::min(available - running.sent, script_.piece());
      const auto taken = state_.append(
          std::span<const std::uint8_t>(answered.body).subspan(running.sent, piece), now_);
      running.sent += taken.count;
      script_.took(answered, taken.count);
      if (taken.count > 0) tookAny_ = true;
      if (!taken.going) {
        drop(Closed::ended);
        return true;
      }
      // Taken in part: the window is full until the reader reads on.
      return taken.count > 0;
    }
    if (running.sent < answered.body.size()) return false;
    if (answered.end == Answered::End::stalls) return false;
    finish();
    return true;
  }

  void finish() {
    const Answered& answered = running_->answered;
    if (answered.end == Answered::End::ended && answered.response) {
      state_.ended();
      drop(Closed::ended);
    } else {
      state_.broken(answered.response ? reasons::kConnectionLost : reasons::kUnreadable);
      drop(Closed::broke);
    }
  }

  void drop(Closed how) {
    script_.closed(how);
    running_.reset();
  }

  Script& script_;
  Input& input_;
  StreamState state_;
  TimePoint now_{};
  std::optional<Running> running_;
  bool tookAny_ = false;
};

// `StreamWindow` as the player runs it: the transfers on a worker thread,
// the reads on this one, on the real clock. The script's delays and bursts
// are left out; a stalled body waits until the window stops it.
class WindowRun {
 public:
  WindowRun(Script& script, Input& input)
      : script_(script), input_(input), window_(kCapacity, script.limit(), kWindowStallLimit) {}

  void run() {
    std::thread worker([this] {
      while (const auto transfer = window_.nextTransfer()) serve(*transfer);
    });
    readAll(
        input_, length(),
        [&](std::uint64_t offset, std::size_t size) { return read(offset, size); },
        [](std::chrono::milliseconds) {});
    if (const auto failure = window_.failure()) {
      std::lock_guard lock(mutex_);
      checkRead(script_, Outcome::failed, 0, {}, 0, failure);
    }
    window_.cancel();
    worker.join();
  }

 private:
  std::uint64_t length() {
    std::lock_guard lock(mutex_);
    return script_.length();
  }

  std::optional<std::uint64_t> read(std::uint64_t offset, std::size_t size) {
    std::vector<std::uint8_t> into(size);
    const auto read = window_.read(offset, into);
    const auto failure = window_.failure();
    const auto total = window_.total();
    std::lock_guard lock(mutex_);
    if (!failure && !script_.lied())
      fuzz::require(!total || *total == script_.length(), "the length told is the resource's");
    switch (read.outcome) {
      case StreamWindow::Outcome::bytes:
        checkRead(script_, Outcome::bytes, offset, std::span(into).first(read.count), size, {});
        return offset + read.count;
      case StreamWindow::Outcome::end:
        checkRead(script_, Outcome::end, offset, {}, size, {});
        return offset;
      case StreamWindow::Outcome::failed:
        checkRead(script_, Outcome::failed, offset, {}, size, failure);
        return std::nullopt;
      case StreamWindow::Outcome::interrupted:
        fuzz::require(false, "a read without a flush or a cancel is not interrupted");
    }
    return std::nullopt;
  }

  // The server's side of one transfer, on the worker. The ledger learns of
  // each step before the window does, so that a read it wakes finds it there.
  void serve(const StreamState::Transfer& transfer) {
    Answered answered;
    {
      std::lock_guard lock(mutex_);
      fuzz::require(script_.surelyFruitless() < StreamState::kMaximumFruitless,
                    "no transfer after three in a row that brought less than the floor");
      answered = script_.serve(transfer, window_.total().has_value());
    }
    if (!answered.response) {
      close(Closed::broke);
      window_.transferBroken(reasons::kUnreadable);
      return;
    }
    const auto answer = platform::detail::answerOf(*answered.response);
    const bool wanted = window_.answer(answer);
    {
      std::lock_guard lock(mutex_);
      script_.answered(wanted);
      if (!wanted) script_.closed(Closed::ended);
    }
    if (!wanted) return;
    std::span<const std::uint8_t> body(answered.body);
    const std::size_t size = script_.piece();
    for (std::size_t sent = 0; sent < body.size(); sent += size) {
      const auto piece = body.subspan(sent, std::min(size, body.size() - sent));
      if (!window_.append(piece)) {
        // Taken in part perhaps: counted whole, so that no byte it brought
        // is taken later for new.
        {
          std::lock_guard lock(mutex_);
          script_.took(answered, piece.size());
        }
        close(Closed::stopped);
        return;
      }
      std::lock_guard lock(mutex_);
      script_.took(answered, piece.size());
    }
    if (answered.end == Answered::End::stalls) {
      while (!transfer.stop.stop_requested()) std::this_thread::sleep_for(200us);
      close(Closed::stopped);
      return;
    }
    if (answered.end == Answered::End::ended) {
      close(Closed::ended);
      window_.transferEnded();
    } else {
      close(Closed::broke);
      window_.transferBroken(reasons::kConnectionLost);
    }
  }

  void close(Closed how) {
    std::lock_guard lock(mutex_);
    script_.closed(how);
  }

  Script& script_;
  Input& input_;
  std::mutex mutex_;  // the script's ledger, between the worker and the reader
  StreamWindow window_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input{{data, size}};
  Script script(input);
  if (script.throughWindow()) {
    WindowRun(script, input).run();
  } else {
    StateRun(script, input).run();
  }
  return 0;
}
