#include "platform/dispatch/sleep.h"

#include <condition_variable>
#include <mutex>

#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/deadline.h"

namespace platform {

void sleepFor(std::chrono::nanoseconds duration, std::stop_token stopToken) {
  if (stopToken.stop_requested()) throw CancellationError();
  std::mutex mutex;
  std::condition_variable_any wakeUp;
  std::unique_lock lock(mutex);
  // A deadline past the clock's range is never reached: only the token ends
  // the sleep.
  if (const auto deadline = deadlineAfter(std::chrono::steady_clock::now(), duration)) {
    wakeUp.wait_until(lock, stopToken, *deadline, [] { return false; });
  } else {
    wakeUp.wait(lock, stopToken, [] { return false; });
  }
  if (stopToken.stop_requested()) throw CancellationError();
}

}  // namespace platform
