#pragma once
// A value behind a lock: reachable only inside withLock.

#include <mutex>
#include <utility>

namespace core {

template <class T>
class Locked {
 public:
  explicit Locked(T value) : value_(std::move(value)) {}
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

  // Runs `body` with exclusive, mutable access to the value and returns what
  // it returns. The lock is not recursive: `body` must not call withLock on
  // the same box, nor call out to code that might.
  template <class F>
  decltype(auto) withLock(F&& body) {
    std::lock_guard lock(mutex_);
    return std::forward<F>(body)(value_);
  }

 private:
  std::mutex mutex_;
  T value_;
};

}  // namespace core
