#include "Core/assembly/start_up_task.h"

#include <algorithm>
#include <utility>

namespace core {

StartUpTask::~StartUpTask() {
  stopAndJoin();
}

void StartUpTask::stopCurrent() {
  std::vector<std::unique_ptr<Run>> finished;
  {
    std::lock_guard lock(mutex_);
    if (current_) {
      current_->task->cancel();
      stopping_.push_back(std::move(current_));
    }
    auto done = std::stable_partition(stopping_.begin(), stopping_.end(),
                                      [](const auto& run) { return !run->finished->load(); });
    std::move(done, stopping_.end(), std::back_inserter(finished));
    stopping_.erase(done, stopping_.end());
  }
  // Their bodies have returned: joining them only waits for the threads to
  // leave, outside the lock.
  finished.clear();
}

void StartUpTask::start(std::function<void(std::stop_token)> body) {
  auto finished = std::make_shared<std::atomic<bool>>(false);
  auto run = std::make_unique<Run>();
  run->finished = finished;
  run->task = std::make_unique<platform::Task<>>(
      [body = std::move(body), finished](std::stop_token stopToken) {
        struct MarkFinished {
          std::atomic<bool>& flag;
          ~MarkFinished() { flag = true; }
        } mark{*finished};
        body(std::move(stopToken));
      });
  std::unique_ptr<Run> replaced;
  {
    std::lock_guard lock(mutex_);
    replaced = std::exchange(current_, std::move(run));
    if (replaced) {
      replaced->task->cancel();
      stopping_.push_back(std::move(replaced));
    }
  }
}

void StartUpTask::stopAndJoin() {
  std::vector<std::unique_ptr<Run>> runs;
  {
    std::lock_guard lock(mutex_);
    runs = std::move(stopping_);
    stopping_.clear();
    if (current_) runs.push_back(std::move(current_));
  }
  for (auto& run : runs) run->task->cancel();
  runs.clear();
}

}  // namespace core
