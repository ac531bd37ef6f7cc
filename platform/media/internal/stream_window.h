#pragma once
// The bytes of a network video as they arrive, between the HTTP transfers
// that write them and the pipeline's source that reads them at any offset.
// It keeps a window of at most `capacity` bytes of the resource: the writer
// waits while the window is full of bytes the reader may still want, so a
// long video never sits in memory whole. A read waits until its bytes are
// there. One before the window, or more than an eighth of it beyond what
// has come (while the server serves ranges), asks for a new transfer from
// that offset: a range request; once a server has ignored a range, or
// answered one with another start, every transfer asks for the whole body
// and the bytes the window already holds are passed over. No byte beyond
// `limit` is taken: with a length over it the video fails at once, without
// one as soon as a body passes it. The memory is mapped apart from the
// heap, so that it goes back to the system when the window goes.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

namespace platform::detail {

// Why a stream longer than `limit` bytes is refused.
std::string tooLargeReason(std::uint64_t limit);

class StreamWindow {
 public:
  // A read that waits `stallLimit` without a byte coming takes the transfer
  // for broken.
  StreamWindow(std::size_t capacity, std::uint64_t limit, std::chrono::milliseconds stallLimit);
  ~StreamWindow();
  StreamWindow(const StreamWindow&) = delete;
  StreamWindow& operator=(const StreamWindow&) = delete;

  // The transfer's side, on its worker.

  struct Transfer {
    // Where the body is asked from, by a range while the server serves
    // them (the first transfer asks "bytes=0-", which tells whether it
    // does); without a range, the whole body.
    std::uint64_t from = 0;
    bool asksRange = true;
    // Stops once the window wants this transfer no longer.
    std::stop_token stop;
  };
  // The first transfer at once, then each one the reader asks for; none
  // once cancelled or failed.
  std::optional<Transfer> nextTransfer();
  // The transfer's body begins at `start` of a resource of `total` bytes
  // (none: not known); `partial` tells a range served (206) from a whole
  // body (200), which shows the server ignores ranges. The window goes on
  // where the body follows on from it or repeats bytes it holds, else
  // starts anew. False: the video failed (a length over the limit).
  bool begin(std::uint64_t start, std::optional<std::uint64_t> total, bool partial);
  // The next bytes of the body, once there is room for them. False: the
  // transfer should stop (cancelled, failed, or the reader wants another
  // place).
  bool append(std::span<const std::uint8_t> bytes);
  // The body ended at the resource's end.
  void transferEnded();
  // The transfer broke off for `reason`. It is taken up again from where
  // its bytes stopped while it brings bytes no earlier one brought, a few
  // times in a row at most; otherwise the video fails for that reason.
  void transferBroken(const std::string& reason);
  // The server answered a range with another start, or none: the reader's
  // place is asked for again, as the whole body.
  void rangesRefused();
  // The server found `from` past the resource's end (416), of `total`
  // bytes when it said.
  void endsBefore(std::uint64_t from, std::optional<std::uint64_t> total);
  // The video cannot be read; `reason` says why. The first reason stays.
  void fail(std::string reason);

  // The reader's side, on the pipeline's streaming thread.

  enum class Outcome { bytes, end, failed, interrupted };
  struct Read {
    Outcome outcome;
    std::size_t count = 0;
  };
  // Copies the bytes at `offset` into `into` once they are all there (fewer
  // at the resource's end). Interrupted by a flush or a cancel.
  Read read(std::uint64_t offset, std::span<std::uint8_t> into);
  // While set, reads return at once: the pipeline is flushing.
  void setFlushing(bool flushing);
  std::optional<std::string> failure() const;
  // The resource's length, once an answer or the end of a body told it.
  std::optional<std::uint64_t> total() const;

  // Ends every wait, for good.
  void cancel();

  // Breaks taken up in a row at most.
  static constexpr int kMaximumResumes = 3;

 private:
  std::optional<Transfer> startTransfer();
  bool holds(std::uint64_t first, std::uint64_t last) const;
  bool isPastEnd(std::uint64_t offset) const;
  void copyOut(std::uint64_t offset, std::span<std::uint8_t> into) const;
  void askFor(std::uint64_t offset);
  void failLocked(std::string reason);
  void breakLocked(const std::string& reason);

  const std::size_t capacity_;
  const std::uint64_t limit_;
  const std::chrono::milliseconds stallLimit_;
  std::uint8_t* ring_ = nullptr;  // mapped at the first byte
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // The window: [start_, end_) of the resource, at offset % capacity_.
  std::uint64_t start_ = 0;
  std::uint64_t end_ = 0;
  std::optional<std::uint64_t> total_;
  // Reads from here on are past the end (a 416 without the length).
  std::optional<std::uint64_t> pastEnd_;
  // The first transfer starts with the window.
  bool started_ = false;
  bool transferring_ = true;
  // Asked for, and its body not begun.
  bool awaitingBody_ = true;
  bool rangesServed_ = true;
  std::stop_source transferStop_;
  // Where the body being written stands in the resource.
  std::uint64_t bodyAt_ = 0;
  std::chrono::steady_clock::time_point lastArrival_;
  // Whether the transfer brought any byte of its body, and whether it
  // takes up a broken one.
  bool brought_ = false;
  bool resumed_ = false;
  // Where the last break stopped, whether the next transfer takes it up,
  // and the breaks taken up in a row.
  std::uint64_t brokenAt_ = 0;
  bool broken_ = false;
  int breaks_ = 0;
  // Where the reader last read, and where its waiting read ends.
  std::uint64_t readAt_ = 0;
  std::uint64_t readEnd_ = 0;
  // The offset the reader wants a transfer from, and the one it last got.
  std::optional<std::uint64_t> restartAt_;
  std::uint64_t wanted_ = 0;
  std::optional<std::string> failure_;
  bool flushing_ = false;
  bool cancelled_ = false;
};

}  // namespace platform::detail
