#pragma once
// A task: a body running on its own std::jthread, with a stop token for
// cancellation and a result to wait for. Whoever owns the Task stops it:
// destroying it requests a stop and waits for the body to return.

#include <future>
#include <memory>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>

#include "platform/dispatch/thread_name.h"

namespace platform {

template <class T = void>
class Task {
 public:
  // body(std::stop_token) -> T, or body() -> T.
  template <class F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, Task>) explicit Task(F&& body) {
    auto promise = std::make_shared<std::promise<T>>();
    result_ = promise->get_future().share();
    thread_ =
        std::jthread([promise, body = std::forward<F>(body)](std::stop_token stopToken) mutable {
          nameThisThread("task");
          try {
            if constexpr (std::is_void_v<T>) {
              call(body, stopToken);
              promise->set_value();
            } else {
              promise->set_value(call(body, stopToken));
            }
          } catch (...) {
            promise->set_exception(std::current_exception());
          }
        });
  }

  Task(Task&&) noexcept = default;
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      stopAndJoin();
      thread_ = std::move(other.thread_);
      result_ = std::move(other.result_);
    }
    return *this;
  }
  ~Task() { stopAndJoin(); }

  void cancel() { thread_.request_stop(); }
  bool isCancelled() const { return thread_.get_stop_token().stop_requested(); }
  std::stop_token stopToken() const { return thread_.get_stop_token(); }

  // Waits for the body; returns its result or rethrows what it threw.
  T value() const {
    if constexpr (std::is_void_v<T>) {
      result_.get();
    } else {
      return result_.get();
    }
  }
  void wait() const { result_.wait(); }

 private:
  template <class F>
  static decltype(auto) call(F& body, std::stop_token stopToken) {
    if constexpr (std::is_invocable_v<F&, std::stop_token>) {
      return body(std::move(stopToken));
    } else {
      return body();
    }
  }

  void stopAndJoin() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    // A task whose last owner lets go from inside its own body cannot wait
    // for itself.
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }

  std::jthread thread_;
  std::shared_future<T> result_;
};

}  // namespace platform
