#pragma once
// A subscription that ends when disposed or released, whichever comes first.

#include <functional>
#include <utility>

namespace core {

class Disposable {
 public:
  explicit Disposable(std::function<void()> onDispose = {}) : onDispose(std::move(onDispose)) {}
  ~Disposable() { dispose(); }
  Disposable(const Disposable&) = delete;
  Disposable& operator=(const Disposable&) = delete;

  // Runs onDispose once and clears it.
  void dispose() {
    if (auto action = std::exchange(onDispose, nullptr)) action();
  }

  std::function<void()> onDispose;
};

}  // namespace core
