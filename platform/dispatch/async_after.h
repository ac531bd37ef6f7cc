#pragma once
// Runs a closure on a queue once a delay has passed.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/dispatch/dispatch_queue.h"

namespace platform {

// Submits the closure to the queue when the delay (measured on the steady
// clock from now) has passed; returns at once. One timer thread serves the
// process; the queue is held until then.
void asyncAfter(std::shared_ptr<DispatchQueue> queue, std::chrono::nanoseconds delay,
                std::function<void()> work);

}  // namespace platform
