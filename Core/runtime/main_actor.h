#pragma once
// Running a piece of user-interface work on the main queue from a background
// thread and waiting for it, without blocking forever: a stop request ends
// the wait with platform::CancellationError, and work that has not started
// by then is skipped. On the main thread the work runs at once.

#include <exception>
#include <memory>
#include <stop_token>
#include <type_traits>
#include <utility>

#include "platform/dispatch/continuation.h"
#include "platform/dispatch/main_queue.h"

namespace core {

template <class F>
std::invoke_result_t<F&> onMainActor(F work, std::stop_token stopToken) {
  using R = std::invoke_result_t<F&>;
  if (platform::MainQueue::isMainThread()) return work();
  if (stopToken.stop_requested()) throw platform::CancellationError();
  // Shared with the queued closure: it may run after the waiter gave up.
  auto continuation = std::make_shared<platform::Continuation<R>>();
  platform::mainQueue()->async([continuation, stopToken, work = std::move(work)]() mutable {
    if (stopToken.stop_requested()) {
      continuation->resume(std::make_exception_ptr(platform::CancellationError()));
      return;
    }
    try {
      if constexpr (std::is_void_v<R>) {
        work();
        continuation->resume();
      } else {
        continuation->resume(work());
      }
    } catch (...) {
      continuation->resume(std::current_exception());
    }
  });
  return continuation->wait(stopToken);
}

}  // namespace core
