#pragma once
// Where analytics uploads and error-report sends run: a few workers of
// their own, so a slow service never holds up the log queue or the main
// queue. Each task gets a stop token for its requests.
//
// At process end nothing waits for an upload: shutting the queue down (its
// destructor, or process exit for the shared queue) stops every token, so
// requests in flight are cancelled and tasks not yet started return at once;
// later submissions are dropped.

#include <cstddef>
#include <functional>
#include <memory>
#include <stop_token>

namespace core {

class UploadQueue {
 public:
  static constexpr std::size_t defaultWorkerCount = 4;

  explicit UploadQueue(std::size_t workerCount = defaultWorkerCount);
  ~UploadQueue();
  UploadQueue(const UploadQueue&) = delete;
  UploadQueue& operator=(const UploadQueue&) = delete;

  // The process's queue; shut down when the process exits.
  static const std::shared_ptr<UploadQueue>& shared();

  // Runs the task on a worker; dropped once the queue is shut down.
  void async(std::function<void(std::stop_token)> task);

  // Returns once every task submitted before the call has finished (for
  // tests and orderly hand-overs, never on the main queue).
  void waitForSubmittedTasks();

  // Stops every task's token, drops what has not started and waits for the
  // workers, which cancelled requests let go of quickly.
  void shutDown();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace core
