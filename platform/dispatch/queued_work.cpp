#include "platform/dispatch/queued_work.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>

#include "platform/coding/fatal_error.h"

namespace platform::detail {

void runQueued(const std::function<void()>& work, std::string_view queue) {
  try {
    work();
  } catch (const std::exception& error) {
    fatalError("Uncaught exception on " + std::string(queue) + ": " + error.what());
  } catch (...) {
    fatalError("Uncaught exception on " + std::string(queue));
  }
}

void submitAndWait(const std::function<void(std::function<void()>)>& submit,
                   const std::function<void()>& work) {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  submit([&] {
    work();
    // Notify under the lock: the waiter owns these locals and may return the
    // moment it sees the flag.
    std::lock_guard lock(mutex);
    finished = true;
    done.notify_all();
  });
  std::unique_lock lock(mutex);
  done.wait(lock, [&] { return finished; });
}

}  // namespace platform::detail
