#pragma once
// Runs operations on threads of its own, at most maxConcurrentOperationCount
// at a time, handing ready operations to its threads in the order they were
// added. An operation holds its place until its isFinished becomes true, so
// an asynchronous operation that finishes later, from a callback, keeps the
// next one waiting until then.
//
// Operations still waiting or running keep the queue's work going after the
// last OperationQueue handle is gone: they still start and finish.

#include <memory>
#include <string>

#include "platform/operation/operation.h"

namespace platform {

class OperationQueue {
 public:
  // As many as the queue's threads allow.
  static constexpr int defaultMaxConcurrentOperationCount = -1;

  explicit OperationQueue(std::string label);
  ~OperationQueue();
  OperationQueue(const OperationQueue&) = delete;
  OperationQueue& operator=(const OperationQueue&) = delete;

  const std::string& label() const { return label_; }

  int maxConcurrentOperationCount() const;
  // 1 makes the queue serial. A count below 1, other than the default, is a
  // programming error.
  void setMaxConcurrentOperationCount(int count);

  // An operation can be added once, to one queue, before it starts.
  void addOperation(std::shared_ptr<Operation> operation);
  // Cancels every operation not yet finished; waiting ones become ready and
  // finish without running their work.
  void cancelAllOperations();
  // Blocks until every operation added so far has finished. Waiting from
  // inside one of them would wait for itself.
  void waitUntilAllOperationsAreFinished();

 private:
  struct State;
  std::string label_;
  std::shared_ptr<State> state_;
};

}  // namespace platform
