#include "Core/runtime/prefetch_pool.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/dispatch/thread_name.h"

namespace core {

struct PrefetchPool::State {
  struct Queued {
    std::string key;
    Prefetch prefetch;
  };

  std::size_t threadLimit = 1;
  std::stop_source stopSource;
  std::mutex mutex;
  std::deque<Queued> queued;
  std::map<std::thread::id, std::thread> threads;
  // Threads that have ended their work and wait to be joined.
  std::vector<std::thread::id> ended;
  std::size_t working = 0;

  void work();
  // Under the lock: joins ended threads. Their work is over, so the joins
  // return at once.
  void reap();
};

void PrefetchPool::State::work() {
  std::unique_lock lock(mutex);
  while (!queued.empty() && !stopSource.stop_requested()) {
    auto prefetch = std::move(queued.front().prefetch);
    queued.pop_front();
    lock.unlock();
    try {
      prefetch(stopSource.get_token());
    } catch (...) {
      // A prefetch deals with its own failures; what escapes ends only it.
    }
    // What it captured goes before the lock is taken again.
    prefetch = nullptr;
    lock.lock();
  }
  --working;
  ended.push_back(std::this_thread::get_id());
}

void PrefetchPool::State::reap() {
  for (const auto id : ended) {
    const auto found = threads.find(id);
    if (found == threads.end()) continue;
    found->second.join();
    threads.erase(found);
  }
  ended.clear();
}

PrefetchPool::PrefetchPool(std::size_t threadLimit) : state_(std::make_shared<State>()) {
  state_->threadLimit = std::max<std::size_t>(1, threadLimit);
}

PrefetchPool::~PrefetchPool() {
  stop();
  std::map<std::thread::id, std::thread> threads;
  {
    std::lock_guard lock(state_->mutex);
    threads.swap(state_->threads);
    state_->ended.clear();
  }
  for (auto& [id, thread] : threads) {
    // A prefetch that let go of the pool's last owner cannot wait for itself.
    if (id == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
}

void PrefetchPool::add(const std::string& key, Prefetch prefetch) {
  std::lock_guard lock(state_->mutex);
  if (state_->stopSource.stop_requested()) return;
  state_->reap();
  state_->queued.push_back({key, std::move(prefetch)});
  // Otherwise a thread at work takes it up when its prefetch ends.
  if (state_->working >= state_->threadLimit) return;
  std::thread thread;
  try {
    thread = std::thread([state = state_] {
      platform::nameThisThread(PrefetchPool::threadName);
      state->work();
    });
  } catch (const std::system_error&) {
    // No thread to be had: the prefetch stays queued for a thread at work
    // or for its own step, which takes it back.
    return;
  }
  ++state_->working;
  const auto id = thread.get_id();
  state_->threads.emplace(id, std::move(thread));
}

std::optional<PrefetchPool::Prefetch> PrefetchPool::take(const std::string& key) {
  std::lock_guard lock(state_->mutex);
  auto& queued = state_->queued;
  const auto found =
      std::find_if(queued.begin(), queued.end(), [&](const auto& each) { return each.key == key; });
  if (found == queued.end()) return std::nullopt;
  auto prefetch = std::move(found->prefetch);
  queued.erase(found);
  return prefetch;
}

void PrefetchPool::stop() {
  std::deque<State::Queued> dropped;
  {
    std::lock_guard lock(state_->mutex);
    state_->stopSource.request_stop();
    dropped.swap(state_->queued);
  }
}

}  // namespace core
