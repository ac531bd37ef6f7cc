#include "Core/analytics/upload_queue.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include "Core/foundation/kit_identity.h"
#include "platform/dispatch/concurrent_queue.h"

namespace core {

struct UploadQueue::State {
  std::mutex mutex;
  std::stop_source stopSource;
  std::shared_ptr<platform::ConcurrentQueue> queue;
};

UploadQueue::UploadQueue(std::size_t workerCount) : state_(std::make_shared<State>()) {
  state_->queue = std::make_shared<platform::ConcurrentQueue>(
      std::string(kitIdentifierPrefix) + "queue.uploads", workerCount);
}

UploadQueue::~UploadQueue() {
  shutDown();
}

const std::shared_ptr<UploadQueue>& UploadQueue::shared() {
  // Never destroyed, so a late submission from another thread finds it; its
  // workers end when the process exits, before the static objects that
  // requests use are torn down (they were made before the first upload).
  static const std::shared_ptr<UploadQueue>* const queue = [] {
    const auto* made = new std::shared_ptr<UploadQueue>(std::make_shared<UploadQueue>());
    std::atexit([] { (*queue)->shutDown(); });
    return made;
  }();
  return *queue;
}

void UploadQueue::async(std::function<void(std::stop_token)> task) {
  std::lock_guard lock(state_->mutex);
  if (!state_->queue) return;
  state_->queue->async([token = state_->stopSource.get_token(), task = std::move(task)] {
    if (!token.stop_requested()) task(token);
  });
}

void UploadQueue::waitForSubmittedTasks() {
  std::shared_ptr<platform::ConcurrentQueue> queue;
  {
    std::lock_guard lock(state_->mutex);
    queue = state_->queue;
  }
  if (queue) queue->syncBarrier([] {});
}

void UploadQueue::shutDown() {
  std::shared_ptr<platform::ConcurrentQueue> queue;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopSource.request_stop();
    queue = std::move(state_->queue);
  }
  // Runs the tasks still queued, which return at once, and joins the workers
  // (unless a wait for submitted tasks still holds the queue: then it does).
  queue.reset();
}

}  // namespace core
