#include "platform/dispatch/async_after.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/dispatch/deadline.h"
#include "platform/dispatch/thread_name.h"

namespace platform {

namespace {

class Timer {
 public:
  void schedule(std::chrono::steady_clock::time_point due, std::shared_ptr<DispatchQueue> queue,
                std::function<void()> work) {
    std::lock_guard lock(mutex_);
    // Equal times keep their order of scheduling.
    const auto added =
        pending_.emplace(Key{due, ++sequence_}, Entry{std::move(queue), std::move(work)}).first;
    if (!thread_.joinable()) {
      thread_ = std::thread([this] {
        nameThisThread("async after");
        run();
      });
    }
    // The thread sleeps until the earliest work is due: only new earliest
    // work changes that.
    if (added == pending_.begin()) changed_.notify_one();
  }

 private:
  struct Key {
    std::chrono::steady_clock::time_point due;
    std::uint64_t sequence;
    bool operator<(const Key& other) const {
      return due != other.due ? due < other.due : sequence < other.sequence;
    }
  };
  struct Entry {
    std::shared_ptr<DispatchQueue> queue;
    std::function<void()> work;
  };

  [[noreturn]] void run() {
    std::unique_lock lock(mutex_);
    while (true) {
      if (pending_.empty()) {
        changed_.wait(lock);
        continue;
      }
      const auto due = pending_.begin()->first.due;
      if (std::chrono::steady_clock::now() < due) {
        changed_.wait_until(lock, due);
        continue;
      }
      auto entry = std::move(pending_.begin()->second);
      pending_.erase(pending_.begin());
      lock.unlock();
      entry.queue->async(std::move(entry.work));
      entry = {};  // released outside the lock
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::map<Key, Entry> pending_;
  std::uint64_t sequence_ = 0;
  std::thread thread_;
};

Timer& timer() {
  // Lives for the process: its thread may still wait when statics are
  // destroyed.
  static auto* shared = new Timer();
  return *shared;
}

}  // namespace

void asyncAfter(std::shared_ptr<DispatchQueue> queue, std::chrono::nanoseconds delay,
                std::function<void()> work) {
  // A delay past the clock's range never ends: the work never runs.
  const auto due = deadlineAfter(std::chrono::steady_clock::now(), delay);
  if (!due) return;
  timer().schedule(*due, std::move(queue), std::move(work));
}

}  // namespace platform
