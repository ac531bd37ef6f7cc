#pragma once
// An operation whose work ends after the call that starts it, for instance in
// a completion callback. A subclass overrides main with its work and, when the
// work has ended (on any thread), calls setExecuting(false) and then
// setFinished(true), so that observers and its queue are told. Until then the
// operation stays executing and holds its place on the queue.
//
// The callback that finishes the operation must keep it alive until those
// calls return (capture shared_from_this()): the queue lets go of it as soon
// as it has finished.

#include "platform/dispatch/concurrent_queue.h"
#include "platform/operation/operation.h"

namespace core {

class AsyncOperation : public platform::Operation {
 public:
  AsyncOperation();

  bool isAsynchronous() const override { return true; }
  bool isExecuting() const override;
  // Announced as "isExecuting".
  virtual void setExecuting(bool value);
  bool isFinished() const override;
  // Announced as "isFinished".
  virtual void setFinished(bool value);
  // A cancelled operation finishes at once without calling main; otherwise
  // the operation becomes executing, main runs, and start returns without
  // waiting for the work.
  void start() override;
  // Does nothing.
  void main() override {}

 private:
  // Reads run side by side on it, writes as barriers.
  mutable platform::ConcurrentQueue lockQueue;
  bool _isExecuting = false;
  bool _isFinished = false;
};

}  // namespace core
