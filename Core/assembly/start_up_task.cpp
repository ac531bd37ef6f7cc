#include "Core/assembly/start_up_task.h"

#include <algorithm>
#include <condition_variable>
#include <optional>
#include <thread>
#include <utility>

#include "platform/dispatch/thread_name.h"

namespace core {

namespace {

// Threads kept for later runs: one serves runs one after another; a second
// covers a run started while the one before is still stopping.
constexpr std::size_t kIdleWorkers = 2;

}  // namespace

// A thread that runs one body after another. Its state is shared with the
// thread, so a worker let go on its own thread can leave it to end alone.
class StartUpTask::Worker {
 public:
  Worker() : state_(std::make_shared<State>()) {
    thread_ = std::thread([state = state_] {
      platform::nameThisThread("start up");
      state->loop();
    });
  }
  // Waits for the body being run, if any.
  ~Worker() {
    {
      std::lock_guard lock(state_->mutex);
      state_->quitting = true;
    }
    state_->changed.notify_all();
    if (thread_.get_id() == std::this_thread::get_id()) {
      thread_.detach();
    } else {
      thread_.join();
    }
  }
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void run(std::function<void(std::stop_token)> body, std::stop_token stopToken) {
    {
      std::lock_guard lock(state_->mutex);
      state_->job.emplace(Job{std::move(body), std::move(stopToken)});
      state_->busy = true;
    }
    state_->changed.notify_all();
  }
  // Whether the last body given has returned.
  bool finished() const {
    std::lock_guard lock(state_->mutex);
    return !state_->busy;
  }

 private:
  struct Job {
    std::function<void(std::stop_token)> body;
    std::stop_token stopToken;
  };
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    std::optional<Job> job;
    bool busy = false;
    bool quitting = false;

    void loop() {
      std::unique_lock lock(mutex);
      while (true) {
        changed.wait(lock, [this] { return job || quitting; });
        if (!job) return;
        Job running = std::move(*job);
        job.reset();
        lock.unlock();
        try {
          running.body(std::move(running.stopToken));
        } catch (...) {
          // A body reports its own failures; nothing else may end the thread.
        }
        // What the body holds goes here, on its thread, before it counts as
        // finished.
        running.body = nullptr;
        lock.lock();
        busy = false;
      }
    }
  };

  std::shared_ptr<State> state_;
  std::thread thread_;
};

StartUpTask::Run::Run() = default;
StartUpTask::Run::~Run() = default;

StartUpTask::StartUpTask() = default;

StartUpTask::~StartUpTask() {
  stopAndJoin();
}

std::unique_ptr<StartUpTask::Worker> StartUpTask::takeWorker() {
  if (idle_.empty()) return std::make_unique<Worker>();
  auto worker = std::move(idle_.back());
  idle_.pop_back();
  return worker;
}

void StartUpTask::stopCurrent() {
  std::vector<std::unique_ptr<Worker>> surplus;
  {
    std::lock_guard lock(mutex_);
    if (current_) {
      current_->stop.request_stop();
      stopping_.push_back(std::move(current_));
    }
    auto done = std::stable_partition(stopping_.begin(), stopping_.end(),
                                      [](const auto& run) { return !run->worker->finished(); });
    for (auto it = done; it != stopping_.end(); ++it) {
      auto& keep = idle_.size() < kIdleWorkers ? idle_ : surplus;
      keep.push_back(std::move((*it)->worker));
    }
    stopping_.erase(done, stopping_.end());
  }
  // Their bodies have returned: joining them only waits for the threads to
  // leave, outside the lock.
  surplus.clear();
}

void StartUpTask::prepareThread() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) return;
  }
  auto worker = std::make_unique<Worker>();
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(worker));
}

void StartUpTask::start(std::function<void(std::stop_token)> body) {
  std::lock_guard lock(mutex_);
  if (current_) {
    current_->stop.request_stop();
    stopping_.push_back(std::move(current_));
  }
  auto run = std::make_unique<Run>();
  run->worker = takeWorker();
  run->worker->run(std::move(body), run->stop.get_token());
  current_ = std::move(run);
}

void StartUpTask::stopAndJoin() {
  std::vector<std::unique_ptr<Run>> runs;
  std::vector<std::unique_ptr<Worker>> idle;
  {
    std::lock_guard lock(mutex_);
    runs = std::move(stopping_);
    stopping_.clear();
    if (current_) runs.push_back(std::move(current_));
    idle = std::move(idle_);
    idle_.clear();
  }
  for (auto& run : runs) run->stop.request_stop();
  runs.clear();
  idle.clear();
}

}  // namespace core
