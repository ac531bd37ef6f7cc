#include "platform/dispatch/sleep.h"

#include <condition_variable>
#include <mutex>

#include "platform/dispatch/cancellation_error.h"

namespace platform {

void sleepFor(std::chrono::nanoseconds duration, std::stop_token stopToken) {
  if (stopToken.stop_requested()) throw CancellationError();
  std::mutex mutex;
  std::condition_variable_any wakeUp;
  std::unique_lock lock(mutex);
  wakeUp.wait_for(lock, stopToken, duration, [] { return false; });
  if (stopToken.stop_requested()) throw CancellationError();
}

}  // namespace platform
