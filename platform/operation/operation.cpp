/*
 * Implements the life cycle of an operation and the announcements around it. A change of state
 * follows one pattern: announce "will", write the flag under the mutex, announce "did", with the
 * mutex free during both announcements so that observers may call the getters. Dependencies build
 * on the same mechanism, since a dependant observes the end of its dependency and passes it on as
 * a change of its own readiness. A queue uses these announcements to learn when to start work and
 * when a place is free.
 */
#include "platform/operation/operation.h"

#include <algorithm>
#include <utility>

#include "platform/coding/fatal_error.h"

namespace platform {

void Operation::start() {
  {
    // Test and set share one lock, so of two simultaneous calls one is sure to stop here.
    std::lock_guard lock(mutex_);
    if (started_) fatalError("An operation was started twice");
    started_ = true;
  }
  // A cancelled operation still announces isFinished, which frees its place in a queue and
  // releases its dependants.
  if (isCancelled()) {
    setFlag(&Operation::finished_, true, "isFinished");
    return;
  }
  setFlag(&Operation::executing_, true, "isExecuting");
  main();
  setFlag(&Operation::executing_, false, "isExecuting");
  setFlag(&Operation::finished_, true, "isFinished");
}

void Operation::cancel() {
  {
    std::lock_guard lock(mutex_);
    if (cancelled_) return;
  }
  // The two changes are nested, because cancelling also makes the operation ready.
  willChangeValue("isCancelled");
  willChangeValue("isReady");
  {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  didChangeValue("isReady");
  didChangeValue("isCancelled");
}

bool Operation::isCancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

bool Operation::isReady() const {
  std::vector<std::shared_ptr<Operation>> dependencies;
  {
    std::lock_guard lock(mutex_);
    if (cancelled_) return true;
    dependencies = dependencies_;
  }
  // Asked outside the lock: a dependency's getter may be anything.
  return std::all_of(dependencies.begin(), dependencies.end(),
                     [](const auto& dependency) { return dependency->isFinished(); });
}

bool Operation::isExecuting() const {
  std::lock_guard lock(mutex_);
  return executing_;
}

bool Operation::isFinished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

void Operation::addDependency(std::shared_ptr<Operation> operation) {
  if (!operation || operation.get() == this) {
    fatalError("An operation can depend only on another operation");
  }
  // For an object without a shared owner weak_from_this yields an empty pointer, which counts as
  // expired.
  std::weak_ptr<Operation> self = weak_from_this();
  if (self.expired()) {
    fatalError("An operation must be owned by a std::shared_ptr to take dependencies");
  }
  // Readiness follows the dependency's end. The observer holds this operation
  // weakly: the dependency may outlive it.
  operation->addObserver([self](const std::string& key, Change change) {
    if (key != "isFinished") return;
    if (auto dependant = self.lock()) {
      if (change == Change::willChange) {
        dependant->willChangeValue("isReady");
      } else {
        dependant->didChangeValue("isReady");
      }
    }
  });
  // A new unfinished dependency can turn a ready operation into a waiting one, so this too is
  // announced.
  willChangeValue("isReady");
  {
    std::lock_guard lock(mutex_);
    dependencies_.push_back(std::move(operation));
  }
  didChangeValue("isReady");
}

std::vector<std::shared_ptr<Operation>> Operation::dependencies() const {
  std::lock_guard lock(mutex_);
  return dependencies_;
}

Operation::ObserverToken Operation::addObserver(Observer observer) {
  std::lock_guard lock(mutex_);
  // Ids start at 1, so a default token with id 0 matches no registration.
  const auto id = ++lastObserverId_;
  observers_.emplace(id, std::make_shared<const Observer>(std::move(observer)));
  return {id};
}

void Operation::removeObserver(ObserverToken token) {
  // Locals are destroyed in reverse order, so it must stand before the lock: destroying a closure
  // may release objects that call back into this operation.
  std::shared_ptr<const Observer> removed;  // destroyed after the lock is released
  std::lock_guard lock(mutex_);
  if (auto found = observers_.find(token.id); found != observers_.end()) {
    removed = std::move(found->second);
    observers_.erase(found);
  }
}

void Operation::willChangeValue(const std::string& key) const {
  notify(key, Change::willChange);
}

void Operation::didChangeValue(const std::string& key) const {
  notify(key, Change::didChange);
}

void Operation::notify(const std::string& key, Change change) const {
  std::vector<std::pair<std::uint64_t, std::shared_ptr<const Observer>>> observers;
  {
    std::lock_guard lock(mutex_);
    // The copy shares ownership, so an observer that removes itself stays alive until the loop
    // ends. Map order makes this the order of registration.
    observers.assign(observers_.begin(), observers_.end());
  }
  for (const auto& [id, observer] : observers) {
    {
      // One removed by an earlier observer of this change is skipped.
      std::lock_guard lock(mutex_);
      if (!observers_.contains(id)) continue;
    }
    (*observer)(key, change);
  }
}

void Operation::setFlag(bool Operation::*flag, bool value, const std::string& key) {
  willChangeValue(key);
  {
    std::lock_guard lock(mutex_);
    this->*flag = value;
  }
  didChangeValue(key);
}

bool Operation::claimForQueue() {
  std::lock_guard lock(mutex_);
  // The first caller gets true; later ones get false, as the claim is not given back.
  return !std::exchange(claimed_, true);
}

}  // namespace platform
