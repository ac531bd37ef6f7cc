#pragma once
// A serial queue: one worker thread runs the closures one at a time, in the
// order they were submitted.

#include <functional>
#include <memory>
#include <string>

#include "platform/dispatch/dispatch_queue.h"

namespace platform {

class SerialQueue final : public DispatchQueue {
 public:
  explicit SerialQueue(std::string label);
  // Runs what is still queued, then ends the worker.
  ~SerialQueue() override;
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  const std::string& label() const { return label_; }
  void async(std::function<void()> work) override;
  // True on the queue's worker thread.
  bool isCurrent() const;

 protected:
  // A sync from the queue's own thread would wait for itself: that is a
  // programming error and stops the process.
  void runSync(const std::function<void()>& work) override;

 private:
  struct State;
  std::string label_;
  std::shared_ptr<State> state_;
};

}  // namespace platform
