#pragma once
// A resume-once box around the continuation of one waiting call. Any number
// of parties (callbacks, message handlers, exit paths) may resume it; exactly
// the first resumes the waiter and gets true, the others get false.
//
//   auto continuation = std::make_shared<platform::Continuation<Photo>>();
//   box.set(continuation);
//   camera.capture();                      // calls box.resume(photo) later
//   Photo photo = continuation->wait(stopToken);

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "Core/foundation/locked.h"
#include "Core/foundation/result.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/continuation.h"

namespace core {

template <class T>
class AtomicContinuation {
 public:
  using Continuation = platform::Continuation<T>;
  using Value = typename Result<T>::Value;

  AtomicContinuation() : storage_(nullptr) {}

  // Stores the continuation of a waiting call. One still stored is resumed
  // with platform::CancellationError, so that its waiter does not hang.
  void set(std::shared_ptr<Continuation> continuation) {
    auto replaced = storage_.withLock(
        [&](auto& stored) { return std::exchange(stored, std::move(continuation)); });
    if (replaced) replaced->resume(std::make_exception_ptr(platform::CancellationError()));
  }

  // Takes the stored continuation out and resumes it with the result,
  // outside the lock so that the resumed code may set a new one at once.
  // False, and nothing happens, when none is stored.
  bool resume(const Result<T>& result) {
    auto taken = storage_.withLock([](auto& stored) { return std::exchange(stored, nullptr); });
    if (!taken) return false;
    if (const auto* value = result.value()) {
      if constexpr (std::is_void_v<T>) {
        return taken->resume();
      } else {
        return taken->resume(*value);
      }
    }
    return taken->resume(result.error());
  }

  bool resume(Value value) requires(!std::is_void_v<T>) {
    return resume(Result<T>::success(std::move(value)));
  }
  bool resume() requires std::is_void_v<T> { return resume(Result<T>::success()); }
  bool resume(std::exception_ptr error) { return resume(Result<T>::failure(std::move(error))); }

 private:
  Locked<std::shared_ptr<Continuation>> storage_;
};

}  // namespace core
