#pragma once
// The stream window harness's server, whose every answer the input scripts,
// and its ledger of what it told the window: from the ledger alone the
// harness knows where the window may end, which failures the script gave
// cause for, and which transfers brought too little to count. Nothing here
// reads the window's decisions, only what it was sent.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/http/url.h"
#include "platform/media/internal/stream_reasons.h"
#include "platform/media/internal/stream_state.h"

namespace fuzz::stream {

using platform::detail::StreamState;
namespace reasons = platform::detail::reasons;

constexpr std::size_t kCapacity = 256;
// The progress floor on the virtual clock: a few windows, so that small
// resources see transfers both above and below it. `StreamWindow` keeps the
// production floor.
constexpr std::uint64_t kSmallFloor = 4 * kCapacity;
constexpr std::uint64_t kLimit = 1 << 20;

// STREAM_FUZZ_TRACE=1 tells each step of an input on stderr, to read a
// finding's story.
inline bool tracing() {
  static const bool on = std::getenv("STREAM_FUZZ_TRACE") != nullptr;
  return on;
}
template <typename... Args>
void trace(const char* format, Args... args) {
  if (tracing()) std::fprintf(stderr, format, args...);
}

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

// Bytes of different versions differ at every offset; past a version's
// length the server's bytes are no byte of it.
inline std::uint8_t resourceByte(int version, std::uint64_t offset) {
  return static_cast<std::uint8_t>(offset % 251 + static_cast<std::uint64_t>(version) * 85);
}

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

// How a head is spoilt (a record's [7] >> 4).
enum Malformed : std::uint8_t {
  wellFormed,
  rangeUnit,       // Content-Range in another unit: unreadable
  rangeTotal,      // its total followed by junk: unreadable
  lengthJunk,      // Content-Length followed by junk: unreadable
  lengthPlusOne,   // Content-Length one more than the body
  encoded,         // Content-Encoding: the length is not the body's
  lowerCaseNames,  // field names in lower case
  leadingZeros,    // Content-Range's numbers with leading zeros
};

struct Record {
  int kind = 0;
  std::uint8_t flags = 0;
  std::uint16_t count = 0;
  std::uint8_t shift = 0;
  std::uint8_t delay = 0;
  std::uint8_t gap = 0;
  std::uint8_t manners = 0;
};

// One transfer's answer as the server sends it.
struct Answered {
  std::optional<platform::HTTPURLResponse> response;  // none: fails before it
  std::vector<std::uint8_t> body;
  // The offset of the body's first byte, and where its Content-Range (read
  // as the server meant it) says it ends.
  std::uint64_t first = 0;
  std::optional<std::uint64_t> rangeEnd;
  std::size_t burstAt = 0;
  std::chrono::milliseconds delay{};
  std::chrono::milliseconds gap{};
  enum class End { ended, broken, stalls } end = End::ended;
};

// How a transfer ended: its server ended it or broke it off (a stall or no
// answer too); the window stopped it for a read elsewhere; or the window
// stopped it for a reason the harness cannot see.
enum class Closed { ended, broke, movedOn, stopped };

// What one transfer brought, for the ledger's counts.
struct Brought {
  std::uint64_t from = 0;
  std::uint64_t taken = 0;        // bytes of its body the window took
  std::uint64_t pastReached = 0;  // of those, past all taken before
};

class Script {
 public:
  explicit Script(Input& input) {
    const std::uint8_t mode = input.byte();
    validators_ = mode % 4;
    throughWindow_ = mode & 4;
    scale_ = mode & 8 ? 64 : 1;
    floor_ = throughWindow_ || scale_ > 1 ? StreamState::kProgressFloor : kSmallFloor;
    lengths_.push_back(scale_ * (1 + input.pair() % 4000));
    limit_ = mode & 16 ? lengths_.back() - 1 : kLimit;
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
      records_.push_back(record);
    }
  }

  bool throughWindow() const { return throughWindow_; }
  std::uint64_t floor() const { return floor_; }
  // Bytes the server sends at a time.
  std::size_t piece() const { return static_cast<std::size_t>(100 * scale_); }
  std::uint64_t limit() const { return limit_; }

  // The length of the version whose bytes the window serves.
  std::uint64_t length() const { return lengths_[static_cast<std::size_t>(served())]; }
  int served() const { return served_.value_or(0); }
  // The server misstated the resource's length or end while the window had
  // no length to hold it against: where it ends, and which bytes past the
  // true end are the resource's, is then the server's word.
  bool lied() const { return lied_; }

  // The answer to `transfer`; `totalKnown`: the window was told a length.
  Answered serve(const StreamState::Transfer& transfer, bool totalKnown) {
    Record record;  // as it should
    const bool scripted = at_ < records_.size();
    if (scripted) record = records_[at_++];
    // A change can be seen only once the served version's validator was
    // given, and a republished file names its version in every answer.
    if (scripted && record.flags & republish && validatorGiven_) {
      lengths_.push_back(static_cast<std::uint64_t>(std::max<std::int64_t>(
          1, static_cast<std::int64_t>(lengths_.back()) + record.shift % 64 - 32)));
    }
    Answered answered;
    answered.delay = std::chrono::milliseconds(100 * record.delay);
    answered.gap = std::chrono::milliseconds(100 * record.gap);
    answered.first = transfer.asksRange ? transfer.from : 0;
    const auto from = answered.first;
    brought_ = Brought{from};
    open_ = true;
    if (spoilt_ && !transfer.newConnection) {
      // The stray byte left before is read as this answer's start.
      spoilt_ = false;
      answered.end = Answered::End::broken;
    } else if (record.kind == 7) {
      answered.end = Answered::End::broken;
    } else {
      respond(answered, transfer, record, scripted, totalKnown);
      if (record.manners & 1 && !transfer.newConnection) spoilt_ = true;
      const int status = answered.response->statusCode;
      if (status < 200 || status > 299) statuses_.insert(status);
    }
    if (tracing()) {
      trace("transfer %s%llu-%s%s: v%d", transfer.asksRange ? "bytes=" : "whole ",
            static_cast<unsigned long long>(from), transfer.ifRange ? " If-Range" : "",
            transfer.newConnection ? " new connection" : "", version());
      if (answered.response) {
        trace(" %d", answered.response->statusCode);
        for (const auto& [name, value] : answered.response->allHeaderFields)
          trace(" [%s: %s]", name.c_str(), value.c_str());
      }
      trace(" body %zu from %llu, %s\n", answered.body.size(),
            static_cast<unsigned long long>(answered.first),
            answered.end == Answered::End::ended    ? "ends"
            : answered.end == Answered::End::broken ? "breaks"
                                                    : "stalls");
    }
    return answered;
  }

  // The window's verdict on the answer: true, its body is wanted.
  void answered(bool wanted) {
    trace("  %s\n", wanted ? "body wanted" : "refused");
    if (!wanted) return;
    if (!served_) served_ = version();
    if (namesVersion_ && version() == served()) validatorGiven_ = true;
  }

  // The window took `count` more bytes of the body.
  void took(const Answered& answered, std::uint64_t count) {
    std::uint64_t at = answered.first + brought_.taken;
    brought_.taken += count;
    std::uint64_t until = answered.first + brought_.taken;
    if (answered.rangeEnd) until = std::min(until, *answered.rangeEnd);
    at = std::min(at, until);
    if (until > reached_) {
      brought_.pastReached += until - std::max(at, reached_);
      reached_ = until;
    }
  }

  // The transfer is over.
  void closed(Closed how) {
    open_ = false;
    const auto& b = brought_;
    const std::uint64_t rest = lengths_.back() > b.from ? lengths_.back() - b.from : 0;
    // Fewer than the floor and short of the end, even counting bytes the
    // window held already: fruitless by the window's own count too. On the
    // real clock a read may move on from a transfer between its last byte
    // and its end, which the window then counts apart: only the virtual
    // clock tells.
    const bool fruitless = !throughWindow_ && (how == Closed::ended || how == Closed::broke) &&
                           !lied_ && b.taken < std::min(floor_, rest);
    surelyFruitless_ = fruitless ? surelyFruitless_ + 1 : 0;
    maybeFruitless_ = maybeFruitless(how);
    trace(
        "  closed (%s): took %llu (%llu past all before); in a row %d surely, %d maybe "
        "fruitless%s\n",
        how == Closed::ended     ? "ended"
        : how == Closed::broke   ? "broke"
        : how == Closed::movedOn ? "moved on"
                                 : "stopped",
        static_cast<unsigned long long>(b.taken), static_cast<unsigned long long>(b.pastReached),
        surelyFruitless_, maybeFruitless_, lied_ ? "; lied" : "");
  }

  // The most transfers in a row the window may count as fruitless, the one
  // under way (closed `how`) with them.
  int maybeFruitless(Closed how) const {
    // A floor's worth past all bytes ever taken was new to the window, and
    // so was any byte past them of one it moved on from.
    const auto past = brought_.pastReached;
    if (past >= floor_ || (how == Closed::movedOn && past > 0)) return 0;
    // One that sent again only bytes held and broke would cost as much at
    // every turn (a body short of its Content-Length breaks too).
    if (how != Closed::movedOn && brought_.taken > 0 && past == 0)
      return StreamState::kMaximumFruitless;
    return maybeFruitless_ + 1;
  }

  // Transfers in a row that brought fewer bytes than the floor.
  int surelyFruitless() const { return surelyFruitless_; }

  // Whether the script gave cause for the window to fail for `reason`.
  bool justifies(const std::string& reason) const {
    for (const int status : statuses_)
      if (reason == reasons::status(status)) return true;
    if (reason == reasons::kChanged || reason == reasons::kEndContradicted) return misstated_;
    if (reason == reasons::tooLarge(limit_)) return lengths_.back() > limit_ || misstated_;
    if (reason == reasons::kUnreadable && otherStartToWhole_) return true;
    if (reason == reasons::kUnreadable || reason == reasons::kConnectionLost ||
        reason == reasons::kTimedOut)
      // On the real clock a transfer stalls whenever its thread waits
      // past the stall limit, which the ledger cannot see.
      return throughWindow_ || (open_ ? maybeFruitless(Closed::broke) : maybeFruitless_) >=
                                   StreamState::kMaximumFruitless;
    return false;
  }

 private:
  int version() const { return static_cast<int>(lengths_.size()) - 1; }

  // The server misstates the served resource: the window must see it when
  // it holds a length, and may believe it otherwise.
  void misstates(bool totalKnown) {
    misstated_ = true;
    if (!totalKnown) lied_ = true;
  }

  void respond(Answered& answered, const StreamState::Transfer& transfer, const Record& record,
               bool scripted, bool totalKnown) {
    const std::uint64_t length = lengths_.back();
    const std::uint64_t asked = answered.first;
    if (version() != served()) misstated_ = true;
    const std::uint64_t served = this->length();
    platform::HTTPURLResponse response{
        *platform::URL::fromString("http://127.0.0.1/clip.mp4"), 0, {}};
    const auto malformed = static_cast<Malformed>(record.manners >> 4 & 7);
    const bool lower = malformed == lowerCaseNames;
    auto field = [&](std::string name, std::string value) {
      if (lower) std::transform(name.begin(), name.end(), name.begin(), ::tolower);
      response.allHeaderFields.emplace_back(std::move(name), std::move(value));
    };
    namesVersion_ = validators_ != 3 && (!(record.flags & noValidator) || version() > 0);
    if (namesVersion_) {
      const std::string tag = "\"v" + std::to_string(version()) + "\"";
      if (validators_ == 0) field("ETag", tag);
      if (validators_ == 1) field("ETag", "W/" + tag);
      if (validators_ == 2) field("Last-Modified", "day " + std::to_string(version()));
    }
    int kind = record.kind;
    // A server that keeps to If-Range answers another version whole.
    const bool ifRangeHeld =
        !transfer.ifRange ||
        (validators_ == 0 && *transfer.ifRange == "\"v" + std::to_string(version()) + "\"") ||
        (validators_ == 2 && *transfer.ifRange == "day " + std::to_string(version()));
    if (transfer.asksRange && !ifRangeHeld && !(record.manners & 2) && kind != 6) kind = 1;
    const bool range = kind == 0 || kind == 4 || kind == 5;
    if (range && transfer.asksRange && asked >= length) kind = 2;  // as a server does
    std::uint64_t first = asked;
    std::uint64_t end = length;
    if (kind == 4) {
      const std::uint64_t shift = 1 + record.shift;
      first = asked >= shift ? asked - shift : std::min(asked + shift, length - 1);
      if (first == asked) first = asked > 0 ? asked - 1 : 0;
    }
    if (kind == 1) first = 0;
    if (kind == 0 && record.flags & capped)
      end = std::min(end, first + 1 + std::uint64_t{record.count} * scale_);
    const bool rangeReadable = malformed != rangeUnit;
    switch (kind) {
      case 2: {
        response.statusCode = 416;
        const std::string total = std::to_string(length) + (malformed == rangeTotal ? "x" : "");
        field("Content-Range", (rangeReadable ? "bytes */" : "items */") + total);
        if (!rangeReadable || malformed == rangeTotal) {
          if (asked < served) misstates(totalKnown);
        } else if (length != served) {
          misstates(totalKnown);
        }
        break;
      }
      case 3:
        response.statusCode = 416;
        if (asked < served) misstates(totalKnown);
        break;
      case 6:
        response.statusCode = 500;
        break;
      default: {
        response.statusCode = kind == 1 ? 200 : 206;
        const bool unknown = record.flags & unknownTotal;
        const bool hasRange = kind == 0 || kind == 4;
        if (hasRange) {
          const std::string pad = malformed == leadingZeros ? "00" : "";
          std::string total = unknown ? "*" : pad + std::to_string(length);
          if (malformed == rangeTotal) total += "x";
          field("Content-Range", (rangeReadable ? "bytes " : "items ") + pad +
                                     std::to_string(first) + "-" + pad + std::to_string(end - 1) +
                                     "/" + total);
        }
        // Asked for the whole, and given a part that cannot be placed at 0.
        if (!transfer.asksRange && hasRange &&
            (first != 0 || !(malformed == wellFormed || malformed == lowerCaseNames ||
                             malformed == leadingZeros)))
          otherStartToWhole_ = true;
        const bool counted = !(record.flags & chunked);
        if (counted)
          field("Content-Length",
                std::to_string(end - first + (malformed == lengthPlusOne ? 1 : 0)) +
                    (malformed == lengthJunk ? "x" : ""));
        if (malformed == encoded) field("Content-Encoding", "gzip");
        const bool lengthReadable = counted && malformed != lengthJunk && malformed != encoded;
        const std::uint64_t plus = malformed == lengthPlusOne ? 1 : 0;
        // What the head says of the length, read as the server meant it; a
        // range whose total is junk may be read as a range or as none.
        const bool rangeClear = hasRange && rangeReadable && malformed != rangeTotal;
        const bool rangeMaybe = hasRange && malformed == rangeTotal;
        const bool whole = !rangeClear;
        std::vector<std::uint64_t> says;
        if (rangeClear && !unknown) says.push_back(length);
        // A range from 0 answering "bytes=0-" without a total: its
        // Content-Length may be taken for the length.
        if ((rangeClear || rangeMaybe) && (unknown || rangeMaybe) && first == 0 && asked == 0 &&
            lengthReadable)
          says.push_back(end + plus);
        if (whole && lengthReadable && (kind == 1 || asked == 0))
          says.push_back(end - first + plus);
        if (std::any_of(says.begin(), says.end(), [&](auto said) { return said != served; }))
          misstates(totalKnown);
        if (rangeClear) answered.rangeEnd = end;
        std::uint64_t sentEnd = end;
        if (record.flags & overlong) {
          // Past its head's word: sent on a chunked body, left on the
          // connection after a counted one.
          if (!counted) {
            sentEnd = std::min<std::uint64_t>(length + 64, end + 1 + record.count);
            if (whole && sentEnd > served) misstates(totalKnown);
          } else {
            spoilt_ = !transfer.newConnection;
          }
        }
        answered.body.resize(sentEnd - first);
        for (std::uint64_t at = first; at < sentEnd; ++at)
          answered.body[at - first] = resourceByte(version(), at);
        answered.first = first;
        const std::uint64_t cutAt = std::uint64_t{record.count} * scale_;
        if (scripted && record.flags & cut && cutAt < answered.body.size()) {
          answered.body.resize(cutAt);
          answered.end = record.flags & stalls ? Answered::End::stalls
                         : counted             ? Answered::End::broken
                                               : Answered::End::ended;
          // A chunked whole body that ends early says the resource ends there.
          if (answered.end == Answered::End::ended && whole) misstates(totalKnown);
        }
        answered.burstAt = record.gap > 0 ? answered.body.size() / 2 : answered.body.size();
      }
    }
    answered.response = response;
  }

  int validators_ = 0;
  bool throughWindow_ = false;
  std::uint64_t scale_ = 1;
  std::uint64_t floor_ = kSmallFloor;
  std::uint64_t limit_ = kLimit;
  std::vector<std::uint64_t> lengths_;  // by version
  std::vector<Record> records_;
  std::size_t at_ = 0;
  bool spoilt_ = false;
  bool namesVersion_ = false;
  // The version of the first answer whose body was wanted.
  std::optional<int> served_;
  bool validatorGiven_ = false;
  // Causes the script gave for a failure.
  std::set<int> statuses_;
  bool misstated_ = false;
  bool otherStartToWhole_ = false;
  bool lied_ = false;
  // The transfer under way, and the furthest byte taken.
  Brought brought_;
  bool open_ = false;
  std::uint64_t reached_ = 0;
  int surelyFruitless_ = 0;
  int maybeFruitless_ = 0;
};

}  // namespace fuzz::stream
