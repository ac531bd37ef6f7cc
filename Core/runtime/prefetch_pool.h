#pragma once
// The run's prefetches: queued in order and run on at most a few threads of
// the pool's own, each of which ends as soon as nothing is left to run. A
// prefetch not yet begun can be taken back, so that a step whose turn came
// first runs it itself. Stopping drops what is queued and ends the running
// prefetches through their stop token; the destructor stops and waits.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace core {

class PrefetchPool {
 public:
  using Prefetch = std::function<void(std::stop_token)>;
  // The name of its threads, which end once nothing is left to prefetch.
  static constexpr const char* threadName = "prefetch";

  explicit PrefetchPool(std::size_t threadLimit);
  ~PrefetchPool();
  PrefetchPool(const PrefetchPool&) = delete;
  PrefetchPool& operator=(const PrefetchPool&) = delete;

  // Ignored once stopped.
  void add(const std::string& key, Prefetch prefetch);
  // The first queued prefetch under `key` that has not begun, out of the queue.
  std::optional<Prefetch> take(const std::string& key);
  void stop();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace core
