/*
 * Keeps a list of unfinished operations and starts the ready ones while the limit leaves room.
 * Adding an operation registers an observer on it, then schedule looks for work; later
 * announcements of isFinished or isReady lead back to schedule through changed. The mutex guards
 * the list and the running count, and it is released before calls into an operation, because those
 * can announce changes that come back here and lock it again.
 */
#include "platform/operation/operation_queue.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/coding/fatal_error.h"
#include "platform/dispatch/concurrent_queue.h"

namespace platform {

// Each operation's observer holds the state, so the state lives while any
// operation of the queue is unfinished; the observer goes once it finishes.
struct OperationQueue::State {
  struct Entry {
    std::shared_ptr<Operation> operation;
    Operation::ObserverToken token;
    bool started = false;
  };

  explicit State(const std::string& label) : threads(label) {}

  ConcurrentQueue threads;
  std::mutex mutex;
  std::condition_variable allFinished;
  int maxConcurrent = defaultMaxConcurrentOperationCount;
  int running = 0;             // started and not yet finished
  std::vector<Entry> entries;  // unfinished, in the order added

  // The caller must hold the mutex. With a limit of 2 and 2 running it is false; with the default
  // of -1 it is true whatever the count. A limit lowered below the running count merely holds back
  // new starts.
  bool hasRoom() const {
    return maxConcurrent == defaultMaxConcurrentOperationCount || running < maxConcurrent;
  }

  // The pointer leads into the vector, so it is good only while the mutex is held and entries is
  // unchanged.
  Entry* find(const Operation* operation) {
    auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
      return entry.operation.get() == operation;
    });
    return found != entries.end() ? &*found : nullptr;
  }

  void schedule();
  void changed(Operation* operation, const std::string& key);
};

// Works in three steps: collect waiting operations under the lock, ask their readiness without it,
// then take places under the lock again.
void OperationQueue::State::schedule() {
  std::vector<std::shared_ptr<Operation>> waiting;
  {
    std::lock_guard lock(mutex);
    if (!hasRoom()) return;
    for (const auto& entry : entries) {
      if (!entry.started) waiting.push_back(entry.operation);
    }
  }
  // Readiness is asked without the lock: an operation's getters are its own.
  std::vector<std::shared_ptr<Operation>> ready;
  for (auto& operation : waiting) {
    if (operation->isReady()) ready.push_back(std::move(operation));
  }
  std::vector<std::shared_ptr<Operation>> toStart;
  {
    std::lock_guard lock(mutex);
    for (auto& operation : ready) {
      if (!hasRoom()) break;
      Entry* entry = find(operation.get());
      // While the lock was free, another thread may have started this operation or seen it finish.
      if (entry == nullptr || entry->started) continue;
      entry->started = true;
      // The place is taken here, before a thread picks the operation up; otherwise two concurrent
      // calls with a limit of 1 could both see room.
      ++running;
      toStart.push_back(std::move(operation));
    }
  }
  // The closure holds only the operation, never the state, and lets go of it
  // while it runs: the thread pool destroys finished closures under its own
  // lock, where no destructor may reach back into this queue.
  for (auto& operation : toStart) {
    threads.async([operation = std::move(operation)]() mutable {
      operation->start();
      operation.reset();
    });
  }
}

void OperationQueue::State::changed(Operation* operation, const std::string& key) {
  if (key == "isFinished") {
    // An announcement made while the getter still says false does not free the place.
    if (!operation->isFinished()) return;
    Operation::ObserverToken token;
    {
      std::lock_guard lock(mutex);
      Entry* entry = find(operation);
      if (entry == nullptr) return;  // told twice
      token = entry->token;
      // An operation that finished without being started from here took no place, so none is given
      // back.
      if (entry->started) --running;
      entries.erase(entries.begin() + (entry - entries.data()));
      if (entries.empty()) allFinished.notify_all();
    }
    operation->removeObserver(token);
    // The state is still alive although its observer was just removed: the copy held by the
    // announcing notify keeps the closure, and with it the state, until this call returns.
    schedule();
  } else if (key == "isReady") {
    schedule();
  }
}

OperationQueue::OperationQueue(std::string label)
    : label_(std::move(label)), state_(std::make_shared<State>(label_)) {}

OperationQueue::~OperationQueue() = default;

int OperationQueue::maxConcurrentOperationCount() const {
  std::lock_guard lock(state_->mutex);
  return state_->maxConcurrent;
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
  if (count < 1 && count != defaultMaxConcurrentOperationCount) {
    fatalError("maxConcurrentOperationCount of queue " + label_ + " must be at least 1");
  }
  {
    std::lock_guard lock(state_->mutex);
    state_->maxConcurrent = count;
  }
  // A raised limit may let waiting operations start at once.
  state_->schedule();
}

void OperationQueue::addOperation(std::shared_ptr<Operation> operation) {
  if (!operation) fatalError("No operation added to queue " + label_);
  if (!operation->claimForQueue() || operation->isExecuting() || operation->isFinished()) {
    fatalError("An operation added to queue " + label_ +
               " was already in a queue, executing or finished");
  }
  // A bare pointer, because an operation whose own observer owned it would keep itself alive.
  Operation* observed = operation.get();
  const auto token = operation->addObserver(
      [state = state_, observed](const std::string& key, Operation::Change change) {
        if (change == Operation::Change::didChange) state->changed(observed, key);
      });
  {
    std::lock_guard lock(state_->mutex);
    state_->entries.push_back({std::move(operation), token});
  }
  // Asks readiness afresh, so a readiness change announced before the entry was in the list is not
  // missed.
  state_->schedule();
}

void OperationQueue::cancelAllOperations() {
  std::vector<std::shared_ptr<Operation>> operations;
  {
    std::lock_guard lock(state_->mutex);
    // Copied first because cancel announces isReady, and the observer then runs schedule, which
    // locks this mutex.
    for (const auto& entry : state_->entries) operations.push_back(entry.operation);
  }
  for (const auto& operation : operations) operation->cancel();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
  std::unique_lock lock(state_->mutex);
  state_->allFinished.wait(lock, [this] { return state_->entries.empty(); });
}

}  // namespace platform
