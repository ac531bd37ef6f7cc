#include "platform/media/internal/stream_window.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::detail {

StreamWindow::StreamWindow(std::size_t capacity) : capacity_(capacity) {}

StreamWindow::~StreamWindow() {
  if (ring_) ::munmap(ring_, capacity_);
}

void StreamWindow::begin(std::uint64_t start, std::optional<std::uint64_t> total, bool ranges) {
  {
    std::lock_guard lock(mutex_);
    if (start != end_) start_ = end_ = start;
    if (total) total_ = total;
    rangesServed_ = rangesServed_ && ranges;
    transferring_ = true;
  }
  changed_.notify_all();
}

bool StreamWindow::append(std::span<const std::uint8_t> bytes) {
  std::unique_lock lock(mutex_);
  if (!ring_) {
    void* mapped =
        ::mmap(nullptr, capacity_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
      if (!failure_) failure_ = "Out of memory for its stream";
      changed_.notify_all();
      return false;
    }
    ring_ = static_cast<std::uint8_t*>(mapped);
  }
  while (!bytes.empty()) {
    if (cancelled_ || restartAt_ || failure_) return false;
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
    bytes = bytes.subspan(count);
    changed_.notify_all();
  }
  return true;
}

void StreamWindow::transferEnded(bool atResourceEnd) {
  {
    std::lock_guard lock(mutex_);
    transferring_ = false;
    if (atResourceEnd) total_ = end_;
  }
  changed_.notify_all();
}

void StreamWindow::fail(std::string reason) {
  {
    std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(reason);
    transferring_ = false;
  }
  changed_.notify_all();
}

std::optional<std::uint64_t> StreamWindow::waitForRestart() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return cancelled_ || restartAt_.has_value(); });
  if (cancelled_) return std::nullopt;
  const auto at = *std::exchange(restartAt_, std::nullopt);
  transferring_ = true;
  return at;
}

StreamWindow::Read StreamWindow::read(std::uint64_t offset, std::span<std::uint8_t> into) {
  std::unique_lock lock(mutex_);
  if (into.size() > capacity_ && !failure_)
    failure_ = "Its stream needs a read larger than its window";
  readAt_ = offset;
  changed_.notify_all();
  for (;;) {
    if (cancelled_ || flushing_) return {Outcome::interrupted};
    std::size_t wanted = into.size();
    if (total_) {
      if (offset >= *total_) return {Outcome::end};
      wanted = std::min<std::uint64_t>(wanted, *total_ - offset);
    }
    readEnd_ = offset + wanted;
    if (holds(offset, offset + wanted)) {
      copyOut(offset, into.first(wanted));
      return {Outcome::bytes, wanted};
    }
    if (failure_) return {Outcome::failed};
    if (!restartAt_) {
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
    changed_.wait(lock);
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

void StreamWindow::cancel() {
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  changed_.notify_all();
}

bool StreamWindow::holds(std::uint64_t first, std::uint64_t last) const {
  return ring_ && first >= start_ && last <= end_;
}

void StreamWindow::copyOut(std::uint64_t offset, std::span<std::uint8_t> into) const {
  const std::size_t at = offset % capacity_;
  const std::size_t first = std::min(into.size(), capacity_ - at);
  std::memcpy(into.data(), ring_ + at, first);
  std::memcpy(into.data() + first, ring_, into.size() - first);
}

void StreamWindow::askFor(std::uint64_t offset) {
  restartAt_ = offset;
  changed_.notify_all();
}

}  // namespace platform::detail
