#pragma once
// A queue for background work that may be abandoned, such as uploads: a few
// workers run closures side by side, each closure gets the queue's stop
// token, and destroying the queue requests the stop, drops the closures that
// have not started and waits only for the running ones, which the stop cuts
// short. So nothing keeps the process waiting for the network at its end.

#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

namespace platform {

class CancellableQueue {
 public:
  using Work = std::function<void(std::stop_token)>;

  explicit CancellableQueue(std::string label, std::size_t workerCount = 4);
  ~CancellableQueue();
  CancellableQueue(const CancellableQueue&) = delete;
  CancellableQueue& operator=(const CancellableQueue&) = delete;

  const std::string& label() const { return label_; }
  // Schedules the closure and returns at once; after the queue has begun to
  // stop the closure is dropped. A closure that throws stops the process.
  void async(Work work);

 private:
  struct State;
  std::string label_;
  std::shared_ptr<State> state_;
};

}  // namespace platform
