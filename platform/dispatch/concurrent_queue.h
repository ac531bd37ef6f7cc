#pragma once
// A concurrent queue: a pool of worker threads runs closures side by side,
// except barrier closures, which run alone once everything submitted before
// them has finished and hold back everything submitted after them. Workers
// start as queued closures need them, up to the pool's size.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch/dispatch_queue.h"

namespace platform {

class ConcurrentQueue final : public DispatchQueue {
 public:
  // workerCount 0 takes the number of hardware threads (at least two).
  explicit ConcurrentQueue(std::string label, std::size_t workerCount = 0);
  // Runs what is still queued, then ends the workers.
  ~ConcurrentQueue() override;
  ConcurrentQueue(const ConcurrentQueue&) = delete;
  ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

  const std::string& label() const { return label_; }
  void async(std::function<void()> work) override;
  void asyncBarrier(std::function<void()> work);
  // Waits for the barrier to run and returns once it has.
  void syncBarrier(const std::function<void()>& work);

 protected:
  // Runs the closure on the calling thread once every barrier submitted before
  // the call has finished; other readers may run at the same time.
  void runSync(const std::function<void()>& work) override;

 private:
  struct State;
  std::string label_;
  std::shared_ptr<State> state_;
};

// The process-wide background queue (utility work such as printing logs).
const std::shared_ptr<ConcurrentQueue>& globalQueue();

}  // namespace platform
