#include "Core/foundation/debounce_task.h"

#include <chrono>
#include <cmath>
#include <limits>

#include "platform/coding/fatal_error.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/main_queue.h"
#include "platform/dispatch/sleep.h"

namespace core {

namespace {

std::uint64_t nanosecondsOf(double delay) {
  const double nanoseconds = std::trunc(delay * 1'000'000'000);
  // 2^64 is the first value that no longer fits.
  if (!std::isfinite(nanoseconds) || nanoseconds <= -1 || nanoseconds >= 18446744073709551616.0) {
    platform::fatalError("DebounceTask: the delay does not fit 64 bits of nanoseconds");
  }
  return nanoseconds <= 0 ? 0 : static_cast<std::uint64_t>(nanoseconds);
}

}  // namespace

DebounceTask::DebounceTask(double delay) : delayNanoseconds_(nanosecondsOf(delay)) {}

void DebounceTask::submit(std::function<void()> action) {
  cancel();
  using std::chrono::nanoseconds;
  // Delays beyond what the clock can count simply never end.
  const auto delay = delayNanoseconds_ > static_cast<std::uint64_t>(nanoseconds::max().count())
                         ? nanoseconds::max()
                         : nanoseconds(static_cast<nanoseconds::rep>(delayNanoseconds_));
  pending_.emplace([delay, action = std::move(action)](std::stop_token stopToken) {
    try {
      platform::sleepFor(delay, stopToken);
    } catch (const platform::CancellationError&) {
    }
    if (stopToken.stop_requested()) return;
    // Posted rather than awaited: the owner may be waiting on the main thread
    // to cancel this task, and must not wait for the main thread itself.
    platform::mainQueue()->async(action);
  });
}

void DebounceTask::cancel() {
  // Destroying the task asks it to stop and waits for it.
  pending_.reset();
}

}  // namespace core
