#pragma once
// The bytes of a network video as they arrive, between the HTTP transfer
// that writes them and the pipeline's source that reads them at any offset.
// It keeps a window of at most `capacity` bytes of the resource: the writer
// waits while the window is full of bytes the reader may still want, so a
// long video never sits in memory whole. A read waits until its bytes are
// there; one before the window, or more than an eighth of it beyond what
// has come, asks for a new transfer from that offset (a range request). The memory is mapped apart
// from the heap, so that it goes back to the system when the window goes.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>

namespace platform::detail {

class StreamWindow {
 public:
  explicit StreamWindow(std::size_t capacity);
  ~StreamWindow();
  StreamWindow(const StreamWindow&) = delete;
  StreamWindow& operator=(const StreamWindow&) = delete;

  // The transfer's side, on its worker.

  // A transfer's body begins at `start` of a resource of `total` bytes
  // (none: not known); `ranges` tells whether a range asked for was served.
  // The window goes on when the body follows on from it, else starts anew.
  void begin(std::uint64_t start, std::optional<std::uint64_t> total, bool ranges);
  // The next bytes of the body, once there is room for them. False: the
  // transfer should stop (cancelled, or the reader wants another place).
  bool append(std::span<const std::uint8_t> bytes);
  // The transfer ended: at the resource's end, or broken off after bytes
  // came (a later read asks for the rest anew).
  void transferEnded(bool atResourceEnd);
  // The video cannot be read; `reason` says why. The first reason stays.
  void fail(std::string reason);
  // Waits until the reader wants a transfer from a new offset; none once
  // cancelled.
  std::optional<std::uint64_t> waitForRestart();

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

  // Ends every wait, for good.
  void cancel();

 private:
  bool holds(std::uint64_t first, std::uint64_t last) const;
  void copyOut(std::uint64_t offset, std::span<std::uint8_t> into) const;
  void askFor(std::uint64_t offset);

  const std::size_t capacity_;
  std::uint8_t* ring_ = nullptr;  // mapped at the first byte
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // The window: [start_, end_) of the resource, at offset % capacity_.
  std::uint64_t start_ = 0;
  std::uint64_t end_ = 0;
  std::optional<std::uint64_t> total_;
  // The first transfer starts with the window.
  bool transferring_ = true;
  bool rangesServed_ = true;
  // Where the reader last read, and where its waiting read ends.
  std::uint64_t readAt_ = 0;
  std::uint64_t readEnd_ = 0;
  std::optional<std::uint64_t> restartAt_;
  std::optional<std::string> failure_;
  bool flushing_ = false;
  bool cancelled_ = false;
};

}  // namespace platform::detail
