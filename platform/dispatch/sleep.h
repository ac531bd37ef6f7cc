#pragma once
#include <chrono>
#include <stop_token>

namespace platform {

// Sleeps for the duration unless the stop token is triggered first, in which
// case (and when it was triggered already) throws CancellationError.
void sleepFor(std::chrono::nanoseconds duration, std::stop_token stopToken);

}  // namespace platform
