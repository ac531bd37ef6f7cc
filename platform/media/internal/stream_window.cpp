#include "platform/media/internal/stream_window.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::detail {

using Clock = std::chrono::steady_clock;

std::string tooLargeReason(std::uint64_t limit) {
  return "Its stream is larger than the " + std::to_string(limit / (1024 * 1024)) + " MB allowed";
}

StreamWindow::StreamWindow(std::size_t capacity, std::uint64_t limit,
                           std::chrono::milliseconds stallLimit)
    : capacity_(capacity), limit_(limit), stallLimit_(stallLimit) {}

StreamWindow::~StreamWindow() {
  if (ring_) ::munmap(ring_, capacity_);
}

std::optional<StreamWindow::Transfer> StreamWindow::nextTransfer() {
  const auto transfer = startTransfer();
  // A waiting read starts its stall limit on the new transfer.
  changed_.notify_all();
  return transfer;
}

std::optional<StreamWindow::Transfer> StreamWindow::startTransfer() {
  std::unique_lock lock(mutex_);
  if (std::exchange(started_, true)) {
    changed_.wait(lock, [&] { return cancelled_ || failure_ || restartAt_; });
    if (cancelled_ || failure_) return std::nullopt;
    wanted_ = *std::exchange(restartAt_, std::nullopt);
    transferStop_ = std::stop_source();
  }
  resumed_ = std::exchange(broken_, false);
  brought_ = false;
  transferring_ = true;
  awaitingBody_ = true;
  lastArrival_ = Clock::now();
  return Transfer{rangesServed_ ? wanted_ : 0, rangesServed_, transferStop_.get_token()};
}

bool StreamWindow::begin(std::uint64_t start, std::optional<std::uint64_t> total, bool partial) {
  {
    std::lock_guard lock(mutex_);
    if (total && *total > limit_) {
      failLocked(tooLargeReason(limit_));
    } else {
      if (!partial || start != wanted_) rangesServed_ = false;
      if (total) total_ = total;
      // Bytes the window holds that the reader may still want are kept, and
      // passed over when the body repeats them.
      if (start > end_ || wanted_ < start_) start_ = end_ = start;
      bodyAt_ = start;
      awaitingBody_ = false;
      lastArrival_ = Clock::now();
    }
  }
  changed_.notify_all();
  return !failure();
}

bool StreamWindow::append(std::span<const std::uint8_t> bytes) {
  std::unique_lock lock(mutex_);
  if (!ring_) {
    void* mapped =
        ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
      failLocked("Out of memory for its stream");
      changed_.notify_all();
      return false;
    }
    ring_ = static_cast<std::uint8_t*>(mapped);
  }
  if (bytes.size() > limit_ - std::min(bodyAt_, limit_)) {
    failLocked(tooLargeReason(limit_));
    changed_.notify_all();
    return false;
  }
  brought_ = brought_ || !bytes.empty();
  lastArrival_ = Clock::now();
  while (!bytes.empty()) {
    if (cancelled_ || restartAt_ || failure_) return false;
    if (bodyAt_ < end_) {
      const std::size_t held = std::min<std::uint64_t>(bytes.size(), end_ - bodyAt_);
      bodyAt_ += held;
      bytes = bytes.subspan(held);
      continue;
    }
    const std::uint64_t held = end_ - start_;
    if (held == capacity_) {
      // The demuxer reads its streams at nearby offsets: a quarter of the
      // window stays behind the reader, unless its waiting read needs it.
      std::uint64_t keep = readAt_ > capacity_ / 4 ? readAt_ - capacity_ / 4 : 0;
      if (readEnd_ > keep + capacity_) keep = readAt_;
      keep = std::min(keep, end_);
      if (keep > start_) {
        start_ = keep;
      } else {
        changed_.wait(lock);
      }
      continue;
    }
    const std::size_t count = std::min<std::uint64_t>(bytes.size(), capacity_ - held);
    const std::size_t at = end_ % capacity_;
    const std::size_t first = std::min(count, capacity_ - at);
    std::memcpy(ring_ + at, bytes.data(), first);
    std::memcpy(ring_, bytes.data() + first, count - first);
    end_ += count;
    bodyAt_ += count;
    bytes = bytes.subspan(count);
    lastArrival_ = Clock::now();
    changed_.notify_all();
  }
  return true;
}

void StreamWindow::transferEnded() {
  {
    std::lock_guard lock(mutex_);
    transferring_ = false;
    awaitingBody_ = false;
    breaks_ = 0;
    total_ = bodyAt_;
    // A body shorter than what was held: the resource ends where it did.
    end_ = std::min(end_, bodyAt_);
    start_ = std::min(start_, end_);
  }
  changed_.notify_all();
}

void StreamWindow::transferBroken(const std::string& reason) {
  {
    std::lock_guard lock(mutex_);
    breakLocked(reason);
  }
  changed_.notify_all();
}

void StreamWindow::rangesRefused() {
  {
    std::lock_guard lock(mutex_);
    rangesServed_ = false;
    transferring_ = false;
    askFor(wanted_);
  }
  changed_.notify_all();
}

void StreamWindow::endsBefore(std::uint64_t from, std::optional<std::uint64_t> total) {
  {
    std::lock_guard lock(mutex_);
    transferring_ = false;
    awaitingBody_ = false;
    if (total && *total > limit_) {
      failLocked(tooLargeReason(limit_));
    } else if (total) {
      total_ = total;
    } else {
      pastEnd_ = std::min(pastEnd_.value_or(from), from);
    }
  }
  changed_.notify_all();
}

void StreamWindow::fail(std::string reason) {
  {
    std::lock_guard lock(mutex_);
    failLocked(std::move(reason));
  }
  changed_.notify_all();
}

StreamWindow::Read StreamWindow::read(std::uint64_t offset, std::span<std::uint8_t> into) {
  std::unique_lock lock(mutex_);
  if (into.size() > capacity_) failLocked("Its stream needs a read larger than its window");
  const auto waitingSince = Clock::now();
  for (;;) {
    if (cancelled_ || flushing_) return {Outcome::interrupted};
    // Before the reader's place moves: a look past the end is no place to
    // keep the window near.
    if (isPastEnd(offset)) return {Outcome::end};
    std::size_t wanted = into.size();
    if (total_) wanted = std::min<std::uint64_t>(wanted, *total_ - offset);
    if (readAt_ != offset || readEnd_ != offset + wanted) {
      readAt_ = offset;
      readEnd_ = offset + wanted;
      changed_.notify_all();
    }
    if (holds(offset, offset + wanted)) {
      copyOut(offset, into.first(wanted));
      return {Outcome::bytes, wanted};
    }
    if (failure_) return {Outcome::failed};
    // Not while the transfer last asked for is on its way: it would be
    // stopped before its answer came.
    if (!restartAt_ && !awaitingBody_) {
      // Beyond an eighth of the window past what has come is no next
      // sample (a demuxer reads its streams' samples close together) but
      // a jump, to an index at the end say: quicker asked for than waited.
      if (offset < start_ || (rangesServed_ && offset > end_ + capacity_ / 8)) {
        askFor(offset);
      } else if (!transferring_) {
        // The transfer ended before these bytes: the rest, anew.
        askFor(std::max(offset, end_));
      }
    }
    if (!transferring_ || restartAt_) {
      changed_.wait(lock);
      continue;
    }
    // A transfer that brings nothing for this long is taken for broken,
    // well before the session's own idle limit.
    const auto stalledAt = std::max(waitingSince, lastArrival_) + stallLimit_;
    if (changed_.wait_until(lock, stalledAt) == std::cv_status::timeout && transferring_ &&
        !restartAt_ && Clock::now() >= std::max(waitingSince, lastArrival_) + stallLimit_) {
      transferStop_.request_stop();
      breakLocked("Reading its stream timed out");
    }
  }
}

void StreamWindow::setFlushing(bool flushing) {
  {
    std::lock_guard lock(mutex_);
    flushing_ = flushing;
  }
  changed_.notify_all();
}

std::optional<std::string> StreamWindow::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

std::optional<std::uint64_t> StreamWindow::total() const {
  std::lock_guard lock(mutex_);
  return total_;
}

void StreamWindow::cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
    transferStop_.request_stop();
  }
  changed_.notify_all();
}

bool StreamWindow::holds(std::uint64_t first, std::uint64_t last) const {
  return ring_ && first >= start_ && last <= end_;
}

bool StreamWindow::isPastEnd(std::uint64_t offset) const {
  return (total_ && offset >= *total_) || (pastEnd_ && offset >= *pastEnd_);
}

void StreamWindow::copyOut(std::uint64_t offset, std::span<std::uint8_t> into) const {
  const std::size_t at = offset % capacity_;
  const std::size_t first = std::min(into.size(), capacity_ - at);
  std::memcpy(into.data(), ring_ + at, first);
  std::memcpy(into.data() + first, ring_, into.size() - first);
}

void StreamWindow::askFor(std::uint64_t offset) {
  restartAt_ = offset;
  transferStop_.request_stop();
  changed_.notify_all();
}

void StreamWindow::failLocked(std::string reason) {
  if (!failure_) failure_ = std::move(reason);
  transferring_ = false;
  awaitingBody_ = false;
  transferStop_.request_stop();
}

void StreamWindow::breakLocked(const std::string& reason) {
  transferring_ = false;
  awaitingBody_ = false;
  // A take-up progresses when it passes where the last break stopped; a
  // transfer of its own when any byte of its body came.
  const bool progressed = brought_ && (!resumed_ || bodyAt_ > brokenAt_);
  if (!resumed_ || (progressed && bodyAt_ - brokenAt_ >= capacity_)) breaks_ = 0;
  if (!progressed || ++breaks_ > kMaximumResumes) {
    failLocked(reason);
    return;
  }
  brokenAt_ = bodyAt_;
  broken_ = true;
}

}  // namespace platform::detail
