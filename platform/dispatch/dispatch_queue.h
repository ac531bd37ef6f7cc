#pragma once
// A queue that runs closures: the main queue, serial queues and concurrent
// queues share this interface so that APIs can take "a queue to call back on".

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace platform {

class DispatchQueue {
 public:
  virtual ~DispatchQueue() = default;

  // Schedules the closure and returns at once. A closure that throws stops
  // the process: nothing could receive the error.
  virtual void async(std::function<void()> work) = 0;

  // Runs the closure on the queue, waits for it and returns its result; an
  // exception it throws is rethrown here.
  template <class F>
  std::invoke_result_t<F&> sync(F&& work) {
    using R = std::invoke_result_t<F&>;
    std::exception_ptr error;
    if constexpr (std::is_void_v<R>) {
      runSync([&] {
        try {
          work();
        } catch (...) {
          error = std::current_exception();
        }
      });
      if (error) std::rethrow_exception(error);
    } else {
      std::optional<R> result;
      runSync([&] {
        try {
          result.emplace(work());
        } catch (...) {
          error = std::current_exception();
        }
      });
      if (error) std::rethrow_exception(error);
      return std::move(*result);
    }
  }

 protected:
  // Runs the closure on the queue and returns once it has run. The closure
  // never throws.
  virtual void runSync(const std::function<void()>& work) = 0;
};

}  // namespace platform
