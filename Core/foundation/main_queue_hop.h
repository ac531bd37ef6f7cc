#pragma once
// Runs a piece of work on the main queue from a background thread and waits
// for it, so that a blocking operation can touch the user interface:
//
//   auto middleware = onMainQueue(stopToken, [&] { return makeMiddleware(); });
//
// On the main thread the work runs at once. A stop request before the work
// started ends the wait with platform::CancellationError and the work never
// runs; work that has started is waited for (main-queue work never blocks).
// The work may therefore refer to the caller's locals.

#include <exception>
#include <functional>
#include <optional>
#include <stop_token>
#include <type_traits>
#include <utility>

namespace core {

// The type-erased form: `work` must not throw.
void runOnMainQueue(const std::function<void()>& work, std::stop_token stopToken);

template <class F>
std::invoke_result_t<F&> onMainQueue(std::stop_token stopToken, F&& work) {
  using R = std::invoke_result_t<F&>;
  std::exception_ptr error;
  if constexpr (std::is_void_v<R>) {
    runOnMainQueue(
        [&] {
          try {
            work();
          } catch (...) {
            error = std::current_exception();
          }
        },
        std::move(stopToken));
    if (error) std::rethrow_exception(error);
  } else {
    std::optional<R> result;
    runOnMainQueue(
        [&] {
          try {
            result.emplace(work());
          } catch (...) {
            error = std::current_exception();
          }
        },
        std::move(stopToken));
    if (error) std::rethrow_exception(error);
    return std::move(*result);
  }
}

}  // namespace core
