/*
 * A clock whose time moves only when advance() is called. Scheduled work runs on the thread that
 * advances, while sleepers block on their own threads until the time reaches their deadline or
 * they are stopped. One mutex guards the time, the pending work and the sleeper count, and one
 * condition variable announces changes to them.
 */
#include "platform/ui/virtual_clock.h"

#include <algorithm>

#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/deadline.h"

namespace platform::ui {

Clock::Duration VirtualClock::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

std::shared_ptr<ScheduledWork> VirtualClock::schedule(Duration delay, std::function<void()> work) {
  auto handle = std::make_shared<ScheduledWork>();
  std::lock_guard lock(mutex_);
  // A negative delay counts as zero. Even then the work waits for the next advance(), which may be
  // by zero.
  const Duration due = saturatingAdd(now_, std::max(delay, Duration::zero()));
  // The end of time never comes: such work is not kept.
  if (due == Duration::max()) return handle;
  pending_.emplace(due, Pending{handle, std::move(work)});
  return handle;
}

void VirtualClock::sleepFor(Duration duration, std::stop_token stopToken) {
  std::unique_lock lock(mutex_);
  const Duration deadline = saturatingAdd(now_, std::max(duration, Duration::zero()));
  ++sleepers_;
  // Wakes waitForSleepers(), which watches the count.
  changed_.notify_all();
  changed_.wait(lock, stopToken, [&] { return deadline != Duration::max() && now_ >= deadline; });
  --sleepers_;
  changed_.notify_all();
  // Decided by the time, not the stop token: a sleep that reached its deadline returns normally
  // even if a stop was also requested.
  if (deadline == Duration::max() || now_ < deadline) throw CancellationError();
}

void VirtualClock::advance(Duration duration) {
  std::unique_lock lock(mutex_);
  const Duration target = saturatingAdd(now_, std::max(duration, Duration::zero()));
  // Time steps from one due point to the next. When advancing by 10, work due at 3 that schedules
  // more after 4 gets it run at 7 in the same call; after 8 it would be due at 11 and stay
  // pending.
  while (!pending_.empty() && pending_.begin()->first <= target) {
    auto entry = pending_.extract(pending_.begin());
    now_ = std::max(now_, entry.key());
    changed_.notify_all();
    // Unlocked while the work runs, so that it can read the clock or schedule more without
    // deadlocking.
    lock.unlock();
    if (!entry.mapped().handle->isCancelled()) entry.mapped().work();
    lock.lock();
  }
  now_ = target;
  changed_.notify_all();
}

std::size_t VirtualClock::sleeperCount() const {
  std::lock_guard lock(mutex_);
  return sleepers_;
}

// The timeout is in real time, not this clock's; false means too few were asleep when it ran out.
bool VirtualClock::waitForSleepers(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return sleepers_ >= count; });
}

}  // namespace platform::ui
