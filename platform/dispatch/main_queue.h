#pragma once
// The main queue: closures run on the thread that runs the GLib main loop.
// That is the process's initial thread; in a host application it runs the
// loop, in tests the test pumps it with runUntil.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/dispatch/dispatch_queue.h"

namespace platform {

class MainQueue final : public DispatchQueue {
 public:
  // Closures run in the order they were submitted, never inside async itself.
  void async(std::function<void()> work) override;

  static bool isMainThread();

  // Pumps the main context on the main thread until the predicate holds or the
  // timeout passes; returns whether the predicate held. Calling it off the main
  // thread is a programming error.
  static bool runUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout);

 protected:
  // On the main thread the closure runs at once; elsewhere the caller waits
  // until the main loop has run it.
  void runSync(const std::function<void()>& work) override;

 private:
  MainQueue() = default;
  friend const std::shared_ptr<MainQueue>& mainQueue();
};

// The process's one main queue.
const std::shared_ptr<MainQueue>& mainQueue();

}  // namespace platform
