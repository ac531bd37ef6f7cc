#include "Core/foundation/main_queue_hop.h"

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/main_queue.h"

namespace core {
namespace {

// Shared with the queued closure, which may outlive an abandoned wait.
struct Hop {
  enum class Phase { queued, running, done, abandoned };
  std::mutex mutex;
  std::condition_variable_any changed;
  Phase phase = Phase::queued;
};

}  // namespace

void runOnMainQueue(const std::function<void()>& work, std::stop_token stopToken) {
  if (platform::MainQueue::isMainThread()) {
    work();
    return;
  }
  auto hop = std::make_shared<Hop>();
  // `work` is only reached while the caller still waits for it.
  platform::mainQueue()->async([hop, work = &work] {
    {
      std::lock_guard lock(hop->mutex);
      if (hop->phase == Hop::Phase::abandoned) return;
      hop->phase = Hop::Phase::running;
    }
    (*work)();
    std::lock_guard lock(hop->mutex);
    hop->phase = Hop::Phase::done;
    hop->changed.notify_all();
  });
  std::unique_lock lock(hop->mutex);
  if (hop->changed.wait(lock, stopToken, [&] { return hop->phase == Hop::Phase::done; })) return;
  if (hop->phase == Hop::Phase::queued) {
    hop->phase = Hop::Phase::abandoned;
    throw platform::CancellationError();
  }
  // Already running: it ends soon and still refers to the caller's state.
  hop->changed.wait(lock, [&] { return hop->phase == Hop::Phase::done; });
}

}  // namespace core
