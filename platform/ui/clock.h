#pragma once
// The UI's clock: timers, delayed work, task sleeps and animation ends run on
// it. A window's tree uses the main loop's wall time; tests use a
// VirtualClock and move it forward themselves, without waiting.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stop_token>

namespace platform::ui {

// Work scheduled on a clock; cancelling it before it runs keeps it from running.
class ScheduledWork {
 public:
  void cancel() { cancelled_ = true; }
  bool isCancelled() const { return cancelled_; }

 private:
  std::atomic<bool> cancelled_ = false;
};

class Clock {
 public:
  using Duration = std::chrono::nanoseconds;

  virtual ~Clock() = default;
  // Time since the clock started.
  virtual Duration now() const = 0;
  // Runs the work on the main thread once the delay has passed (negative
  // delays count as zero).
  virtual std::shared_ptr<ScheduledWork> schedule(Duration delay, std::function<void()> work) = 0;
  // Blocks the calling thread (a task's, never the main thread) for the
  // duration; throws CancellationError when the token stops first.
  virtual void sleepFor(Duration duration, std::stop_token stopToken) = 0;
};

// Wall time; work runs on the main queue.
std::shared_ptr<Clock> mainLoopClock();

}  // namespace platform::ui
