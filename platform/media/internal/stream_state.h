#pragma once
// The decisions of a network video's window, apart from threads and clocks:
// which transfer to ask for, what to make of its answer and its bytes, when
// a read has its bytes, and when the video has failed. Nothing here waits or
// reads a clock: the time is passed in, so the whole of it can be driven
// step by step (the window's tests, the fuzz harness). `StreamWindow` is
// the thread-safe, waiting wrapper the pipeline and the transfers use.
//
// The window keeps at most `capacity` bytes of the resource, [start, end),
// in a ring mapped apart from the heap at the first byte. One transfer at a
// time writes into it; it is in one of these phases:
//
//   phase      what holds                   goes to
//   asking     a transfer from `from` is    receiving (its answer places a
//              wanted (taken by the worker   body); ended (a 416 past the end);
//              or not yet)                   asking (a range refused: the whole
//                                            body); broken (no answer);
//                                            failed (any other answer)
//   receiving  its body is written           ended (the resource's end);
//                                            asking (a 206 that stops before
//                                            the end: more from there; or a
//                                            read elsewhere); broken (cut,
//                                            stalled); failed
//   broken     no transfer; the bytes       asking (a read needs bytes)
//              stopped at `end`
//   ended      no transfer; the end is      asking (a read before the window)
//              known
//   failed     for good; reads fail          -
//
// Every transfer passes through asking, and `ask` is where one starts. A
// transfer its server ended, cleanly or not, is fruitless when it brought
// fewer new bytes of the resource than the progress floor, or than the rest
// of the resource from where they began if that is less; one the window
// stopped for a read elsewhere, when it brought none. Once
// `kMaximumFruitless` fruitless transfers came in a row the video fails for
// the last one's reason instead; one that broke after sending again only
// bytes held (a whole body from a server without ranges) fills the count at
// once, since each turn would cost as much. So no sequence of answers keeps
// transfers going for a few bytes each, nor sends a body again and again.
//
// The same resource or a clean failure: the first validator any answer
// gives (its ETag, else its Last-Modified) goes with every later range
// request as If-Range and is compared with every later answer's; a length
// that differs from one told before or ends within its own range, a body
// that ends short of the bytes held or runs past the length, or another
// validator fails the video as changed. Bytes of two versions are never joined, but for those that
// came before any validator: they are taken as the first validator's version.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <utility>

#include "platform/media/internal/stream_answer.h"

namespace platform::detail {

class StreamState {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  enum class Phase { asking, receiving, broken, ended, failed };

  // New bytes a transfer brings at least, unless fewer are left: a link
  // that cuts every 64 KB still plays at one body a pass, and a server
  // that answers each range with a few bytes fails after a few requests,
  // not thousands.
  static constexpr std::size_t kProgressFloor = 64 * 1024;

  // A read whose bytes do not come for `stallLimit` takes its transfer for
  // broken; no byte past `limit` is taken.
  StreamState(std::size_t capacity, std::uint64_t limit, std::chrono::milliseconds stallLimit,
              std::size_t progressFloor = kProgressFloor);
  ~StreamState();
  StreamState(const StreamState&) = delete;
  StreamState& operator=(const StreamState&) = delete;

  // Fruitless transfers in a row at most.
  static constexpr int kMaximumFruitless = 3;

  // The transfer side.

  struct Transfer {
    // A range from `from` while the server serves them (the first asks
    // "bytes=0-", which tells whether it does); else the whole body.
    std::uint64_t from = 0;
    bool asksRange = true;
    // The first validator an answer gave, with every later range.
    std::optional<std::string> ifRange;
    // The last transfer broke before a byte came: perhaps on a connection
    // left spoilt by the answer before, so this one opens its own.
    bool newConnection = false;
    // Stops once the window wants this transfer no longer.
    std::stop_token stop;
  };
  // Whether a transfer waits to be taken.
  bool wantsTransfer() const { return phase_ == Phase::asking && !onItsWay_; }
  // The transfer asked for; none while none is wanted.
  std::optional<Transfer> takeTransfer(TimePoint now);
  // The transfer's answer came. True: its body is wanted.
  bool answer(const StreamAnswer& answer, TimePoint now);
  // Takes what it can of the body's next bytes: all of them, or fewer when
  // the window is full of bytes the reader may still want (the caller waits
  // for room and offers the rest). `going` false: the transfer should stop.
  struct Taken {
    std::size_t count = 0;
    bool going = true;
  };
  Taken append(std::span<const std::uint8_t> bytes, TimePoint now);
  // The body its answer placed ended as the server meant it to.
  void ended();
  // The transfer broke off (or never answered) for `reason`.
  void broken(const std::string& reason);
  // The video cannot be read; the first reason stays.
  void fail(const std::string& reason);
  // Stops the transfer on its way, changing nothing else (a cancel).
  void stopTransfer();

  // The reader's side.

  struct Step {
    enum class Kind { bytes, end, failed, wait } kind = Kind::wait;
    std::size_t count = 0;
    // For a wait: when the transfer counts as stalled; none: until a change.
    std::optional<TimePoint> until;
    // The transfer side has something new to see (a transfer asked for).
    bool changed = false;
  };
  // The bytes at `offset` into `into` once all are there (fewer at the
  // end), else what to wait for. `waitingSince`: when this read began.
  Step read(std::uint64_t offset, std::span<std::uint8_t> into, TimePoint waitingSince,
            TimePoint now);

  Phase phase() const { return phase_; }
  const std::optional<std::string>& failure() const { return failure_; }
  // The resource's length, once an answer or the end of a body told it.
  std::optional<std::uint64_t> total() const { return total_; }
  // Fruitless transfers in a row so far.
  int fruitless() const { return fruitless_; }
  // Bytes of the ring in use (mapped): the capacity once a byte came.
  std::size_t mappedBytes() const { return ring_ ? capacity_ : 0; }
  // The bytes of the resource the window holds: [first, second).
  std::pair<std::uint64_t, std::uint64_t> held() const { return {start_, end_}; }

 private:
  // How a transfer ended: by its server (cleanly or not), or stopped by
  // the window for a read elsewhere.
  enum class Close { clean, broken, movedAway };
  bool isCurrent() const;
  void ask(std::uint64_t from);
  void close(Close how, const std::string& reason);
  // False (and failed as changed) when the answer is of another version.
  bool sameVersion(const StreamAnswer& answer);
  bool sameLength(std::optional<std::uint64_t> total);
  void endedHere();
  bool holds(std::uint64_t first, std::uint64_t last) const;
  bool isPastEnd(std::uint64_t offset) const;
  void copyOut(std::uint64_t offset, std::span<std::uint8_t> into) const;
  void copyIn(std::span<const std::uint8_t> bytes);

  const std::size_t capacity_;
  const std::uint64_t limit_;
  const std::chrono::milliseconds stallLimit_;
  const std::size_t progressFloor_;
  std::uint8_t* ring_ = nullptr;
  Phase phase_ = Phase::asking;
  // The window: [start_, end_) of the resource, at offset % capacity_.
  std::uint64_t start_ = 0;
  std::uint64_t end_ = 0;
  // The furthest byte ever held: the resource reaches at least there.
  std::uint64_t reached_ = 0;
  std::optional<std::uint64_t> total_;
  // Reads from here on are past the end (a 416 without the length).
  std::optional<std::uint64_t> pastEnd_;
  bool rangesServed_ = true;
  // The first validator an answer gave, and what goes as If-Range.
  std::optional<std::string> entityTag_;
  std::optional<std::string> lastModified_;
  std::optional<std::string> ifRange_;

  // The transfer asked for or under way.
  std::uint64_t from_ = 0;
  bool onItsWay_ = false;
  bool partial_ = false;
  std::stop_source stop_;
  // Where its body stands in the resource, and where its answer said it ends.
  std::uint64_t bodyAt_ = 0;
  std::optional<std::uint64_t> answerEnd_;
  // What it brought: bytes of its body, and of those new to the window.
  std::uint64_t brought_ = 0;
  std::uint64_t newBytes_ = 0;
  bool newConnection_ = false;
  bool nextOnNewConnection_ = false;
  TimePoint lastMove_{};
  int fruitless_ = 0;
  std::string lastReason_;

  // Where the reader last read, and where its waiting read ends.
  std::uint64_t readAt_ = 0;
  std::uint64_t readEnd_ = 0;
  std::optional<std::string> failure_;
};

}  // namespace platform::detail
