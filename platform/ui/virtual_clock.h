#pragma once
// A clock that stands still until advanced: tests drive timers, delayed work,
// task sleeps and animations with it, in order and without real waiting.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <map>
#include <mutex>
#include <utility>

#include "platform/ui/clock.h"

namespace platform::ui {

class VirtualClock final : public Clock {
 public:
  Duration now() const override;
  std::shared_ptr<ScheduledWork> schedule(Duration delay, std::function<void()> work) override;
  // Waits until the clock passes now + duration (as the clock stood when the
  // sleep began) or the token stops.
  void sleepFor(Duration duration, std::stop_token stopToken) override;

  // On the main thread: moves time forward, running each piece of scheduled
  // work at its due time in order (work scheduled meanwhile included) and
  // waking the sleepers whose time has come.
  void advance(Duration duration);
  // The number of threads sleeping on the clock now.
  std::size_t sleeperCount() const;
  // Waits (really) until at least `count` threads sleep on the clock, so that
  // a test advances only after a task went to sleep; false on the timeout.
  bool waitForSleepers(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  struct Pending {
    std::shared_ptr<ScheduledWork> handle;
    std::function<void()> work;
  };

  mutable std::mutex mutex_;
  mutable std::condition_variable_any changed_;
  Duration now_{0};
  std::size_t sleepers_ = 0;
  // By due time, then by order of scheduling.
  std::multimap<Duration, Pending> pending_;
};

}  // namespace platform::ui
