// A network video's window against a server whose every answer the input
// scripts, read as the player reads it, on a virtual clock. The window's
// decisions (`StreamState`) and the reading of each answer's head
// (`answerOf`) are the production ones; this file stands in for the HTTP
// transfers and the pipeline's reads.
//
// Invariants (a breach is a fatalError):
// - every read returns bytes, the end or a failure, within a bounded number
//   of transfers (those the script answers during it, plus a few);
// - never more than `kMaximumFruitless` transfers in a row bring no byte;
// - every byte a read returns is the resource's first version's at that
//   offset: bytes of two versions are never joined;
// - the window's memory stays within its capacity.
//
// The input, byte by byte:
//   header (4 bytes):
//     [0] validators: % 4 = ETag, weak ETag, Last-Modified, none
//     [1..2] the resource's length - 1, little-endian, % 4000
//     [3] how many answer records follow
//   answer records (8 bytes each), one per transfer in order; once they run
//   out, the server answers as it should:
//     [0] % 8: 206 as asked; 200 whole; 416 "bytes */N"; 416 without a
//         Content-Range; 206 of another start; 206 without a Content-Range;
//         500; no answer (the connection fails first)
//     [1] flags: 1 chunked (no Content-Length); 2 range total "*";
//         4 the file is republished before this answer; 8 no validator;
//         16 the range is capped at [2..3] bytes; 32 the body stops after
//         [2..3] bytes; 64 the body runs past what its head says;
//         128 a stopped body stalls (else it breaks)
//     [2..3] a byte count, little-endian (cap, cut, or how far past)
//     [4] another start's distance; a republished file's change of length
//     [5] the answer comes after this many tenths of a second
//     [6] the body's second half comes this many tenths of a second after
//         its first (a burst)
//     [7] flags: 1 a stray byte is left on the connection after this
//         answer (the next request on it fails before its answer);
//         2 If-Range is ignored
//   reads (3 bytes each) until the input ends:
//     [0] % 6: read on; loop (back to 0); jump forward by [1..2]; read past
//         the end by [1..2] % 64; a pause of [1..2] ms; read a window's worth
//     [1..2] the read's size - 1 (% the window), or the distance, or the pause

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/http/url.h"
#include "platform/media/internal/stream_answer.h"
#include "platform/media/internal/stream_reasons.h"
#include "platform/media/internal/stream_state.h"

namespace {

using platform::detail::StreamState;
using TimePoint = StreamState::TimePoint;
using namespace std::chrono_literals;

constexpr std::size_t kCapacity = 256;
constexpr std::uint64_t kLimit = 6000;
constexpr auto kStallLimit = 1500ms;

struct Input {
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  bool empty() const { return at >= bytes.size(); }
  std::uint8_t byte() { return at < bytes.size() ? bytes[at++] : 0; }
  std::uint16_t pair() {
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }
};

// Bytes of different versions differ at every offset.
std::uint8_t resourceByte(int version, std::uint64_t offset) {
  return static_cast<std::uint8_t>(offset % 251 + static_cast<std::uint64_t>(version) * 85);
}

struct Record {
  int kind = 0;
  std::uint8_t flags = 0;
  std::uint16_t count = 0;
  std::uint8_t shift = 0;
  std::uint8_t delay = 0;
  std::uint8_t gap = 0;
  std::uint8_t manners = 0;
};

enum Flag : std::uint8_t {
  chunked = 1,
  unknownTotal = 2,
  republish = 4,
  noValidator = 8,
  capped = 16,
  cut = 32,
  overlong = 64,
  stalls = 128,
};

// A transfer under way, as the worker would run it.
struct Running {
  StreamState::Transfer transfer;
  TimePoint answerAt;
  bool answered = false;
  std::optional<platform::HTTPURLResponse> response;  // none: fails before it
  std::vector<std::uint8_t> body;
  std::size_t sent = 0;
  std::size_t burstAt = 0;
  TimePoint burstTime;
  enum class End { ended, broken, stalls } end = End::ended;
  int version = 0;
};

class Harness {
 public:
  explicit Harness(Input& input) : input_(input) {
    validators_ = input.byte() % 4;
    lengths_.push_back(1 + input.pair() % 4000);
    const std::size_t records = input.byte();
    for (std::size_t i = 0; i < records && input.at + 8 <= input.bytes.size(); ++i) {
      Record record;
      record.kind = input.byte() % 8;
      record.flags = input.byte();
      record.count = input.pair();
      record.shift = input.byte();
      record.delay = input.byte();
      record.gap = input.byte();
      record.manners = input.byte();
      script_.push_back(record);
    }
  }

  void run() {
    while (!input_.empty() && state_.phase() != StreamState::Phase::failed) {
      const int op = input_.byte() % 6;
      const std::uint16_t arg = input_.pair();
      switch (op) {
        case 0:
          read(cursor_, 1 + arg % kCapacity);
          break;
        case 1:
          cursor_ = 0;
          read(cursor_, 1 + arg % kCapacity);
          break;
        case 2:
          cursor_ += arg;
          read(cursor_, 1 + arg % kCapacity);
          break;
        case 3:
          read(lengths_.back() + arg % 64, 16);
          break;
        case 4:
          now_ += std::chrono::milliseconds(arg);
          break;
        case 5:
          read(cursor_, kCapacity);
          break;
      }
    }
  }

 private:
  void read(std::uint64_t offset, std::size_t size) {
    std::vector<std::uint8_t> into(size);
    const auto since = now_;
    const auto transfersBefore = transfers_;
    const auto answersBefore = scriptAt_;
    for (int turn = 0;; ++turn) {
      fuzz::require(turn < 200000, "a read completes");
      fuzz::require(state_.mappedBytes() <= kCapacity, "the window stays within its capacity");
      fuzz::require(transfers_ - transfersBefore <=
                        (scriptAt_ - answersBefore) + StreamState::kMaximumFruitless + 3,
                    "a read completes within a bounded number of transfers");
      const auto step = state_.read(offset, into, since, now_);
      using Kind = StreamState::Step::Kind;
      if (step.kind == Kind::bytes) {
        fuzz::require(step.count <= size, "a read returns at most what it asked");
        for (std::size_t i = 0; i < step.count; ++i)
          fuzz::require(into[i] == resourceByte(servedVersion_.value_or(-1), offset + i),
                        "a read returns the first version's bytes at its offset");
        cursor_ = offset + step.count;
        return;
      }
      if (step.kind != Kind::wait) return;
      if (running_ && running_->transfer.stop.stop_requested()) running_.reset();
      if (!running_ && state_.wantsTransfer()) {
        start();
        continue;
      }
      if (running_ && advance()) continue;
      // Nothing to do before some time passes.
      std::optional<TimePoint> next = step.until;
      if (running_) {
        const auto event = !running_->answered                      ? running_->answerAt
                           : running_->sent < running_->burstAt     ? now_
                           : running_->sent < running_->body.size() ? running_->burstTime
                                                                    : TimePoint::max();
        if (event != TimePoint::max()) next = next ? std::min(*next, event) : event;
      }
      fuzz::require(next.has_value(), "a waiting read waits for something");
      now_ = std::max(now_, *next);
    }
  }

  // The worker takes the transfer asked for; the server scripts its answer.
  void start() {
    const auto transfer = state_.takeTransfer(now_);
    fuzz::require(transfer.has_value(), "a transfer wanted is given");
    if (transfers_ > 0) fruitlessInARow_ = brought_ ? 0 : fruitlessInARow_ + 1;
    fuzz::require(fruitlessInARow_ < StreamState::kMaximumFruitless,
                  "no more transfers without a byte in a row than allowed");
    ++transfers_;
    brought_ = false;
    Record record;  // as it should
    const bool scripted = scriptAt_ < script_.size();
    if (scripted) record = script_[scriptAt_++];
    running_.emplace();
    Running& running = *running_;
    running.transfer = *transfer;
    running.version = static_cast<int>(lengths_.size()) - 1;
    running.answerAt = now_ + std::chrono::milliseconds(100 * record.delay);
    running.burstTime = running.answerAt + std::chrono::milliseconds(100 * record.gap);
    if (scripted && record.flags & republish && validators_ != 3) {
      lengths_.push_back(static_cast<std::uint64_t>(std::max<std::int64_t>(
          1, static_cast<std::int64_t>(lengths_.back()) + record.shift % 64 - 32)));
      running.version = static_cast<int>(lengths_.size()) - 1;
    }
    if (spoilt_ && !transfer->newConnection) {
      // The stray byte left before is read as this answer's start.
      spoilt_ = false;
      running.end = Running::End::broken;
      return;
    }
    if (record.kind == 7) {
      running.end = Running::End::broken;
      return;
    }
    respond(running, record, scripted);
    if (record.manners & 1 && !transfer->newConnection) spoilt_ = true;
  }

  void respond(Running& running, const Record& record, bool scripted) {
    const int version = static_cast<int>(lengths_.size()) - 1;
    const std::uint64_t length = lengths_.back();
    const auto& transfer = running.transfer;
    const std::uint64_t asked = transfer.asksRange ? transfer.from : 0;
    platform::HTTPURLResponse response{
        *platform::URL::fromString("http://127.0.0.1/clip.mp4"), 0, {}};
    auto& fields = response.allHeaderFields;
    // The first answer always names the version, and a republished file's
    // answers always do: only then can a change be seen at all.
    const bool namesVersion =
        validators_ != 3 && (!(record.flags & noValidator) || version > 0 || !answeredOnce_);
    if (namesVersion) {
      const std::string tag = "\"v" + std::to_string(version) + "\"";
      if (validators_ == 0) fields.emplace_back("ETag", tag);
      if (validators_ == 1) fields.emplace_back("ETag", "W/" + tag);
      if (validators_ == 2) fields.emplace_back("Last-Modified", "day " + std::to_string(version));
    }
    int kind = record.kind;
    // A server that keeps to If-Range answers another version whole.
    const bool ifRangeHeld =
        !transfer.ifRange ||
        (validators_ == 0 && *transfer.ifRange == "\"v" + std::to_string(version) + "\"") ||
        (validators_ == 2 && *transfer.ifRange == "day " + std::to_string(version));
    if (transfer.asksRange && !ifRangeHeld && !(record.manners & 2) && kind != 6) kind = 1;
    std::uint64_t first = asked;
    std::uint64_t end = length;
    const bool range = kind == 0 || kind == 4 || kind == 5;
    if (range && transfer.asksRange && asked >= length) kind = 2;  // as a server does
    if (kind == 4) {
      const std::uint64_t shift = 1 + record.shift;
      first = asked >= shift ? asked - shift : std::min(asked + shift, length - 1);
      if (first == asked) first = asked > 0 ? asked - 1 : 0;
    }
    if (kind == 1) first = 0;
    if (kind == 0 && record.flags & capped) end = std::min(end, first + 1 + record.count);
    switch (kind) {
      case 2:
        response.statusCode = 416;
        fields.emplace_back("Content-Range", "bytes */" + std::to_string(length));
        break;
      case 3:
        response.statusCode = 416;
        break;
      case 6:
        response.statusCode = 500;
        break;
      default: {
        response.statusCode = kind == 1 ? 200 : 206;
        const std::string total = record.flags & unknownTotal ? "*" : std::to_string(length);
        if (kind == 0 || kind == 4)
          fields.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                   std::to_string(end - 1) + "/" + total);
        if (!(record.flags & chunked))
          fields.emplace_back("Content-Length", std::to_string(end - first));
        std::uint64_t sentEnd = end;
        if (record.flags & overlong) {
          // Past its head's word: sent on a chunked body, left on the
          // connection after a counted one.
          if (record.flags & chunked) {
            sentEnd = std::min<std::uint64_t>(length + 64, end + 1 + record.count);
          } else {
            spoilt_ = !transfer.newConnection;
          }
        }
        for (std::uint64_t at = first; at < sentEnd; ++at)
          running.body.push_back(resourceByte(version, at));
        if (scripted && record.flags & cut && record.count < running.body.size()) {
          running.body.resize(record.count);
          running.end = record.flags & stalls    ? Running::End::stalls
                        : record.flags & chunked ? Running::End::ended
                                                 : Running::End::broken;
        }
        running.burstAt = record.gap > 0 ? running.body.size() / 2 : running.body.size();
      }
    }
    running.response = response;
  }

  // One step of the transfer under way; false when it waits for time.
  bool advance() {
    Running& running = *running_;
    if (!running.answered) {
      if (now_ < running.answerAt) return false;
      running.answered = true;
      if (!running.response) {
        finish(running);
        return true;
      }
      if (running.response->statusCode / 100 == 2) answeredOnce_ = true;
      if (state_.answer(platform::detail::answerOf(*running.response), now_)) {
        if (!servedVersion_) servedVersion_ = running.version;
      } else {
        running_.reset();
      }
      return true;
    }
    const bool burstDue = now_ >= running.burstTime;
    const std::size_t available = burstDue ? running.body.size() : running.burstAt;
    if (running.sent < available) {
      const std::size_t piece = std::min<std::size_t>(available - running.sent, 100);
      const auto taken = state_.append(
          std::span<const std::uint8_t>(running.body).subspan(running.sent, piece), now_);
      running.sent += taken.count;
      if (taken.count > 0) brought_ = true;
      if (!taken.going) {
        running_.reset();
        return true;
      }
      // Taken in part: the window is full until the reader reads on.
      return taken.count > 0;
    }
    if (running.sent < running.body.size()) return false;
    if (running.end == Running::End::stalls) return false;
    finish(running);
    return true;
  }

  void finish(Running& running) {
    if (running.end == Running::End::ended && running.response) {
      state_.ended();
    } else {
      state_.broken(running.response ? platform::detail::reasons::kConnectionLost
                                     : platform::detail::reasons::kUnreadable);
    }
    running_.reset();
  }

  Input& input_;
  int validators_ = 0;
  std::vector<std::uint64_t> lengths_;  // by version
  std::vector<Record> script_;
  std::size_t scriptAt_ = 0;
  bool spoilt_ = false;
  bool answeredOnce_ = false;
  StreamState state_{kCapacity, kLimit, kStallLimit};
  TimePoint now_{};
  std::uint64_t cursor_ = 0;
  std::optional<Running> running_;
  std::size_t transfers_ = 0;
  // Whether the transfer under way brought a byte, and those before it
  // in a row that brought none.
  bool brought_ = false;
  int fruitlessInARow_ = 0;
  // The version of the first answer whose body was taken.
  std::optional<int> servedVersion_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input{{data, size}};
  Harness harness(input);
  harness.run();
  return 0;
}
