#pragma once
// A one-shot hand-over between a waiting thread and whoever completes it:
// the first resume wins, later ones report false. The waiter blocks in wait()
// and receives the value or has the error thrown into it.

#include <condition_variable>
#include <exception>
#include <mutex>
#include <stop_token>
#include <type_traits>
#include <utility>
#include <variant>

#include "platform/dispatch/cancellation_error.h"

namespace platform {

template <class T>
class Continuation {
 public:
  struct Empty {};
  using Value = std::conditional_t<std::is_void_v<T>, Empty, T>;

  bool resume(Value value) { return complete(std::move(value)); }
  bool resume() requires std::is_void_v<T> { return complete(Empty{}); }
  bool resume(std::exception_ptr error) { return complete(std::move(error)); }

  bool isResumed() const {
    std::lock_guard lock(mutex_);
    return !std::holds_alternative<std::monostate>(result_);
  }

  // Blocks until resumed; for one waiter.
  T wait() { return wait(std::stop_token{}); }

  // As wait(), but a stop request before the resume throws CancellationError.
  T wait(std::stop_token stopToken) {
    std::unique_lock lock(mutex_);
    const bool resumed = changed_.wait(
        lock, stopToken, [this] { return !std::holds_alternative<std::monostate>(result_); });
    if (!resumed) throw CancellationError();
    if (auto* error = std::get_if<std::exception_ptr>(&result_)) std::rethrow_exception(*error);
    if constexpr (!std::is_void_v<T>) return std::move(std::get<Value>(result_));
  }

 private:
  template <class R>
  bool complete(R&& result) {
    // Notify under the lock: a waiter may destroy the continuation as soon
    // as it sees the result.
    std::lock_guard lock(mutex_);
    if (!std::holds_alternative<std::monostate>(result_)) return false;
    result_ = std::forward<R>(result);
    changed_.notify_all();
    return true;
  }

  mutable std::mutex mutex_;
  std::condition_variable_any changed_;
  std::variant<std::monostate, Value, std::exception_ptr> result_;
};

}  // namespace platform
