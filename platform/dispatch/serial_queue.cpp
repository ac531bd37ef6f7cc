#include "platform/dispatch/serial_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/coding/fatal_error.h"
#include "platform/dispatch/queued_work.h"
#include "platform/dispatch/thread_name.h"

namespace platform {

struct SerialQueue::State {
  std::string name;  // "queue <label>", for messages
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> work;
  bool closing = false;
  std::thread worker;

  void run() {
    std::unique_lock lock(mutex);
    while (true) {
      changed.wait(lock, [this] { return closing || !work.empty(); });
      if (work.empty()) return;
      auto next = std::move(work.front());
      work.pop_front();
      lock.unlock();
      detail::runQueued(next, name);
      // Release what the closure captured outside the lock: a destructor
      // may queue more work on this queue.
      next = nullptr;
      lock.lock();
    }
  }
};

SerialQueue::SerialQueue(std::string label)
    : label_(std::move(label)), state_(std::make_shared<State>()) {
  state_->name = "queue " + label_;
  state_->worker = std::thread([state = state_, name = threadNameOfLabel(label_)] {
    nameThisThread(name);
    state->run();
  });
}

SerialQueue::~SerialQueue() {
  {
    std::lock_guard lock(state_->mutex);
    state_->closing = true;
  }
  state_->changed.notify_all();
  // Released from one of its own closures: the worker finishes on its own.
  if (isCurrent()) {
    state_->worker.detach();
  } else {
    state_->worker.join();
  }
}

void SerialQueue::async(std::function<void()> work) {
  // The closure may release this queue as soon as it is queued: touch only
  // the state, which the worker keeps alive, and notify under its lock.
  State& state = *state_;
  std::lock_guard lock(state.mutex);
  state.work.push_back(std::move(work));
  state.changed.notify_all();
}

bool SerialQueue::isCurrent() const {
  return state_->worker.get_id() == std::this_thread::get_id();
}

void SerialQueue::runSync(const std::function<void()>& work) {
  if (isCurrent()) fatalError("sync on queue " + label_ + " from its own thread would deadlock");
  detail::submitAndWait([this](std::function<void()> closure) { async(std::move(closure)); }, work);
}

}  // namespace platform
