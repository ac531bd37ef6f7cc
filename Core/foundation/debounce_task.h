#pragma once
// A trailing-edge debouncer: of a burst of submissions closer together than
// the delay, only the last action runs, one delay after its submission, on
// the main queue. Not safe to use from several threads at once.
//
// The pending wait belongs to the debouncer: destroying it cancels the
// pending action, as cancel() does.

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/dispatch/task.h"

namespace core {

class DebounceTask {
 public:
  // `delay` in seconds. A delay that is not finite, of -1 ns or less, or too
  // long for 64 bits of nanoseconds stops the process.
  explicit DebounceTask(double delay);

  std::uint64_t delayNanoseconds() const { return delayNanoseconds_; }

  // Cancels the pending action and starts waiting for this one. The action
  // runs on the main queue, never inside submit itself.
  void submit(std::function<void()> action);
  // Cancels the pending action, if any.
  void cancel();

 private:
  std::uint64_t delayNanoseconds_;
  std::optional<platform::Task<void>> pending_;
};

}  // namespace core
