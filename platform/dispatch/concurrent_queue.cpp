#include "platform/dispatch/concurrent_queue.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/coding/fatal_error.h"
#include "platform/dispatch/queued_work.h"
#include "platform/dispatch/thread_name.h"

namespace platform {

struct ConcurrentQueue::State {
  struct Item {
    std::function<void()> work;
    bool barrier = false;
  };

  std::string name;  // "queue <label>", for messages
  std::string threadName;
  std::size_t workerCount = 2;
  std::mutex mutex;
  // Workers wait for closures they can start; one wakes per closure queued,
  // all when a barrier ends or the queue closes. Inline readers wait on
  // `barrierEnded`.
  std::condition_variable workReady;
  std::condition_variable barrierEnded;
  std::deque<Item> items;
  std::size_t running = 0;  // queued closures and inline readers in progress
  // Workers that will look for a closure before running one: those waiting
  // and those still starting.
  std::size_t idle = 0;
  bool barrierRunning = false;
  std::uint64_t barriersSubmitted = 0;
  std::uint64_t barriersFinished = 0;
  bool closing = false;
  std::vector<std::thread> workers;

  bool canStartFront() const {
    return !items.empty() && !barrierRunning && (!items.front().barrier || running == 0);
  }

  void work();
  void submit(const std::shared_ptr<State>& self, Item item);
};

namespace {
// Which queue's closure the current thread is running, to catch a barrier
// that waits for itself.
thread_local const void* currentQueue = nullptr;
thread_local bool currentIsBarrier = false;
}  // namespace

void ConcurrentQueue::State::work() {
  std::unique_lock lock(mutex);
  while (true) {
    workReady.wait(lock, [this] { return (closing && items.empty()) || canStartFront(); });
    --idle;
    if (items.empty()) return;
    Item item = std::move(items.front());
    items.pop_front();
    ++running;
    if (item.barrier) barrierRunning = true;
    lock.unlock();
    currentQueue = this;
    currentIsBarrier = item.barrier;
    detail::runQueued(item.work, name);
    // Release what the closure captured before taking the lock again: a
    // destructor may queue more work on this queue.
    item.work = nullptr;
    currentQueue = nullptr;
    currentIsBarrier = false;
    lock.lock();
    --running;
    ++idle;
    if (item.barrier) {
      barrierRunning = false;
      ++barriersFinished;
      workReady.notify_all();
      barrierEnded.notify_all();
    } else if (running == 0 && !items.empty() && items.front().barrier) {
      workReady.notify_one();
    }
  }
}

void ConcurrentQueue::State::submit(const std::shared_ptr<State>& self, Item item) {
  // Notify under the lock: the closure may release the queue as soon as it is
  // queued, and only the workers keep the state alive then.
  std::lock_guard lock(mutex);
  if (item.barrier) ++barriersSubmitted;
  items.push_back(std::move(item));
  // A worker starts only when the waiting ones cannot take every queued
  // closure: a queue used only for inline reads never starts threads, and
  // the first closure waits for one new thread, not the whole pool.
  if (items.size() > idle && workers.size() < workerCount) {
    workers.emplace_back([self] {
      nameThisThread(self->threadName);
      self->work();
    });
    ++idle;
  }
  workReady.notify_one();
}

ConcurrentQueue::ConcurrentQueue(std::string label, std::size_t workerCount)
    : label_(std::move(label)), state_(std::make_shared<State>()) {
  state_->name = "queue " + label_;
  state_->threadName = threadNameOfLabel(label_);
  state_->workerCount = workerCount != 0
                            ? workerCount
                            : std::max<std::size_t>(2, std::thread::hardware_concurrency());
}

ConcurrentQueue::~ConcurrentQueue() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(state_->mutex);
    state_->closing = true;
    workers.swap(state_->workers);
  }
  state_->workReady.notify_all();
  const bool onOwnWorker = currentQueue == state_.get();
  for (auto& worker : workers) {
    if (onOwnWorker) {
      worker.detach();
    } else {
      worker.join();
    }
  }
}

void ConcurrentQueue::async(std::function<void()> work) {
  state_->submit(state_, {std::move(work), false});
}

void ConcurrentQueue::asyncBarrier(std::function<void()> work) {
  state_->submit(state_, {std::move(work), true});
}

void ConcurrentQueue::syncBarrier(const std::function<void()>& work) {
  if (currentQueue == state_.get()) {
    fatalError("syncBarrier on queue " + label_ + " from its own closure would deadlock");
  }
  detail::submitAndWait([this](std::function<void()> closure) { asyncBarrier(std::move(closure)); },
                        work);
}

void ConcurrentQueue::runSync(const std::function<void()>& work) {
  if (currentQueue == state_.get() && currentIsBarrier) {
    fatalError("sync on queue " + label_ + " from its own barrier would deadlock");
  }
  {
    std::unique_lock lock(state_->mutex);
    const auto barriersBefore = state_->barriersSubmitted;
    state_->barrierEnded.wait(lock, [&] {
      return state_->barriersFinished >= barriersBefore && !state_->barrierRunning;
    });
    ++state_->running;
  }
  const void* outerQueue = std::exchange(currentQueue, state_.get());
  const bool outerIsBarrier = std::exchange(currentIsBarrier, false);
  work();
  currentQueue = outerQueue;
  currentIsBarrier = outerIsBarrier;
  std::lock_guard lock(state_->mutex);
  --state_->running;
  // A barrier queued meanwhile may start now.
  if (state_->running == 0) state_->workReady.notify_one();
}

const std::shared_ptr<ConcurrentQueue>& globalQueue() {
  static const auto* queue =
      new std::shared_ptr<ConcurrentQueue>(std::make_shared<ConcurrentQueue>("global.utility"));
  return *queue;
}

}  // namespace platform
