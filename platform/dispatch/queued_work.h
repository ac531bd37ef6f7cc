#pragma once
// What the queues share about running closures; not part of the dispatch API.

#include <functional>
#include <string_view>

namespace platform::detail {

// Runs a closure that a queue took from its list. One that throws stops the
// process: nothing could receive the error. `queue` names the queue in the
// message, as "queue <label>" or "the main queue".
void runQueued(const std::function<void()>& work, std::string_view queue);

// Hands `submit` a closure that runs `work`, and returns once it has run.
void submitAndWait(const std::function<void(std::function<void()>)>& submit,
                   const std::function<void()>& work);

}  // namespace platform::detail
