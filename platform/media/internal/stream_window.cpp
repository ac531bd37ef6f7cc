/*
 * Guards one `StreamState` with a mutex and passes it the clock's time, so its decisions run one
 * at a time. The worker and the reader sleep on the same condition variable for different reasons,
 * so changes are announced with `notify_all` and each woken waiter checks its own condition again.
 * A read that needs other bytes makes the state ask for a transfer, which wakes the worker in
 * `nextTransfer`.
 */
#include "platform/media/internal/stream_window.h"

namespace platform::detail {

StreamWindow::StreamWindow(std::size_t capacity, std::uint64_t limit,
                           std::chrono::milliseconds stallLimit)
    : state_(capacity, limit, stallLimit) {}

std::optional<StreamWindow::Transfer> StreamWindow::nextTransfer() {
  std::optional<Transfer> transfer;
  {
    std::unique_lock lock(mutex_);
    // A failed state ends this wait too; `takeTransfer` then has nothing to give, so the worker
    // gets none.
    changed_.wait(lock, [&] {
      return cancelled_ || state_.phase() == StreamState::Phase::failed || state_.wantsTransfer();
    });
    if (cancelled_) return std::nullopt;
    transfer = state_.takeTransfer(Clock::now());
  }
  // A waiting read starts its stall limit on the new transfer.
  changed_.notify_all();
  return transfer;
}

bool StreamWindow::answer(const StreamAnswer& answer) {
  bool wanted = false;
  {
    std::lock_guard lock(mutex_);
    wanted = !cancelled_ && state_.answer(answer, Clock::now());
  }
  changed_.notify_all();
  return wanted;
}

bool StreamWindow::append(std::span<const std::uint8_t> bytes) {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (cancelled_) return false;
    // The state may take only part: of 1000 bytes offered with 600 taken, the reader is woken, the
    // other 400 stay in `bytes`, and the loop offers them after the next change.
    const auto taken = state_.append(bytes, Clock::now());
    if (taken.count > 0 || !taken.going) changed_.notify_all();
    if (!taken.going) return false;
    bytes = bytes.subspan(taken.count);
    if (bytes.empty()) return true;
    // Full of bytes the reader may still want: its next read makes room.
    changed_.wait(lock);
  }
}

void StreamWindow::transferEnded() {
  {
    std::lock_guard lock(mutex_);
    state_.ended();
  }
  changed_.notify_all();
}

void StreamWindow::transferBroken(const std::string& reason) {
  {
    std::lock_guard lock(mutex_);
    state_.broken(reason);
  }
  changed_.notify_all();
}

void StreamWindow::fail(const std::string& reason) {
  {
    std::lock_guard lock(mutex_);
    state_.fail(reason);
  }
  changed_.notify_all();
}

StreamWindow::Read StreamWindow::read(std::uint64_t offset, std::span<std::uint8_t> into) {
  std::unique_lock lock(mutex_);
  // Taken once, outside the loop, so that wake-ups for unrelated changes do not restart this
  // read's stall limit.
  const auto waitingSince = Clock::now();
  for (;;) {
    // Checked before the state, so a flush or cancel wins even when the bytes are already there.
    if (cancelled_ || flushing_) return {Outcome::interrupted};
    const auto step = state_.read(offset, into, waitingSince, Clock::now());
    if (step.changed) changed_.notify_all();
    switch (step.kind) {
      case StreamState::Step::Kind::bytes:
        return {Outcome::bytes, step.count};
      case StreamState::Step::Kind::end:
        return {Outcome::end};
      case StreamState::Step::Kind::failed:
        return {Outcome::failed};
      case StreamState::Step::Kind::wait:
        break;
    }
    // A timeout is not handled here: the next turn passes the later time to the state, which
    // judges the stall.
    if (step.until) {
      changed_.wait_until(lock, *step.until);
    } else {
      changed_.wait(lock);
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
  return state_.failure();
}

std::optional<std::uint64_t> StreamWindow::total() const {
  std::lock_guard lock(mutex_);
  return state_.total();
}

void StreamWindow::cancel() {
  {
    std::lock_guard lock(mutex_);
    // Nothing resets this flag, unlike `flushing_`.
    cancelled_ = true;
    state_.stopTransfer();
  }
  changed_.notify_all();
}

}  // namespace platform::detail
