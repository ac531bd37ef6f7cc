#include "platform/dispatch/cancellable_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dispatch/queued_work.h"

namespace platform {

struct CancellableQueue::State {
  std::string name;  // "queue <label>", for messages
  std::size_t workerCount = 1;
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<Work> items;
  std::stop_source stop;
  std::vector<std::thread> workers;

  void work() {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [this] { return stop.stop_requested() || !items.empty(); });
      if (stop.stop_requested()) return;
      Work next = std::move(items.front());
      items.pop_front();
      lock.unlock();
      detail::runQueued([&] { next(stop.get_token()); }, name);
      // Release what the closure captured outside the lock: a destructor may
      // queue more work, or release the queue itself.
      next = nullptr;
      lock.lock();
    }
  }
};

CancellableQueue::CancellableQueue(std::string label, std::size_t workerCount)
    : label_(std::move(label)), state_(std::make_shared<State>()) {
  state_->name = "queue " + label_;
  state_->workerCount = workerCount == 0 ? 1 : workerCount;
}

CancellableQueue::~CancellableQueue() {
  std::vector<std::thread> workers;
  std::deque<Work> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->stop.request_stop();
    workers.swap(state_->workers);
    dropped.swap(state_->items);
  }
  state_->changed.notify_all();
  dropped.clear();
  for (auto& worker : workers) {
    // Released by its own closure: that worker finishes on its own.
    if (worker.get_id() == std::this_thread::get_id()) {
      worker.detach();
    } else {
      worker.join();
    }
  }
}

void CancellableQueue::async(Work work) {
  std::lock_guard lock(state_->mutex);
  if (state_->stop.stop_requested()) return;
  state_->items.push_back(std::move(work));
  // Workers start with the first closure.
  if (state_->workers.empty()) {
    for (std::size_t i = 0; i < state_->workerCount; ++i) {
      state_->workers.emplace_back([state = state_] { state->work(); });
    }
  }
  state_->changed.notify_one();
}

}  // namespace platform
