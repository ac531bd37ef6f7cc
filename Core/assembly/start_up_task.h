#pragma once
// The start-up task of the current run and the runs it replaced. A new run
// requests the stop of the one before without waiting for it, so the
// caller's (main) thread never blocks on a run that is ending; the stopped
// tasks are joined once they have finished, or when the kit is torn down.
//
// Runs go on threads that stay for the next run: a run whose thread is
// already there starts at once, where a new thread would first have to be
// made and then wait for the scheduler.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <utility>
#include <vector>

namespace core {

class StartUpTask {
 public:
  StartUpTask();
  StartUpTask(const StartUpTask&) = delete;
  StartUpTask& operator=(const StartUpTask&) = delete;
  // Stops every task and waits for them.
  ~StartUpTask();

  // Requests the stop of the current run's task (if any) without waiting
  // for it; keeps the threads of finished runs for the next ones.
  void stopCurrent();
  // Has a thread waiting for the next run, starting one now if none is.
  // Called before the run's checks and wiring: a new thread may wait
  // milliseconds for the scheduler on a busy machine, and then waits while
  // they are done instead of after.
  void prepareThread();
  // Runs the body as the current run's task.
  void start(std::function<void(std::stop_token)> body);
  // Requests every task's stop and waits for all of them.
  void stopAndJoin();

  // Runs the registration unless the run was stopped, as one step with the
  // stop request of the next run: a stopped run never registers over the
  // next one. The registration must not call back into this object.
  template <class F>
  bool whileRunning(const std::stop_token& stopToken, F&& registration) {
    std::lock_guard lock(mutex_);
    if (stopToken.stop_requested()) return false;
    std::forward<F>(registration)();
    return true;
  }

  // Runs the work unless a later run than the one of the stop token has
  // started, under the same lock as the start of the next run. The work
  // must not call back into this object.
  template <class F>
  bool unlessSuperseded(const std::stop_token& stopToken, F&& work) {
    std::lock_guard lock(mutex_);
    if (current_ && current_->stop.get_token() != stopToken) return false;
    std::forward<F>(work)();
    return true;
  }

  // Whether the current run's token was accepted: until then its failures
  // have no token to be reported with.
  void setTokenAccepted(bool accepted) { tokenAccepted_ = accepted; }
  bool tokenAccepted() const { return tokenAccepted_; }

 private:
  class Worker;
  struct Run {
    Run();
    ~Run();
    std::stop_source stop;
    std::unique_ptr<Worker> worker;
  };

  // An idle worker, or a new one. Called under the lock.
  std::unique_ptr<Worker> takeWorker();

  std::mutex mutex_;
  std::unique_ptr<Run> current_;
  std::vector<std::unique_ptr<Run>> stopping_;
  std::vector<std::unique_ptr<Worker>> idle_;
  std::atomic<bool> tokenAccepted_ = false;
};

}  // namespace core
