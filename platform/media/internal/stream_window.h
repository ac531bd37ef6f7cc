#pragma once
// The bytes of a network video as they arrive, between the HTTP transfers
// that write them and the pipeline's source that reads them at any offset:
// the thread-safe side of `StreamState`, which decides everything (the
// transfers asked for, what an answer means, when the video fails). Here a
// read waits until its bytes are there, a transfer waits for room in the
// window, and the worker waits for the next transfer asked for; a read that
// waits past the stall limit without a byte coming takes its transfer for
// broken.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>

#include "platform/media/internal/stream_answer.h"
#include "platform/media/internal/stream_state.h"

namespace platform::detail {

class StreamWindow {
 public:
  StreamWindow(std::size_t capacity, std::uint64_t limit, std::chrono::milliseconds stallLimit);
  StreamWindow(const StreamWindow&) = delete;
  StreamWindow& operator=(const StreamWindow&) = delete;

  // The transfer's side, on its worker.

  using Transfer = StreamState::Transfer;
  // The first transfer at once, then each one asked for; none once
  // cancelled or failed.
  std::optional<Transfer> nextTransfer();
  // The transfer's answer came. True: its body is wanted.
  bool answer(const StreamAnswer& answer);
  // The next bytes of the body, once there is room for them. False: the
  // transfer should stop (cancelled, failed, or the window wants another).
  bool append(std::span<const std::uint8_t> bytes);
  // The body ended as its server meant it to.
  void transferEnded();
  // The transfer broke off for `reason` (or never answered).
  void transferBroken(const std::string& reason);
  // The video cannot be read; `reason` says why. The first reason stays.
  void fail(const std::string& reason);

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

 private:
  using Clock = std::chrono::steady_clock;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  StreamState state_;
  bool flushing_ = false;
  bool cancelled_ = false;
};

}  // namespace platform::detail
