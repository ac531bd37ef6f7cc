/*
 * Keeps a registry of observers and delivers each posted notification to those whose name and
 * object match. Posting copies the matches under the lock, then runs a block directly if it has no
 * queue or hands it to its queue. Either way the registration is looked up again just before the
 * block runs, so an observer removed meanwhile is passed over. Queued calls hold the shared State
 * weakly and do nothing once it is gone.
 */
#include "platform/notifications/notification_center.h"

#include <mutex>
#include <vector>

namespace platform {

namespace {

struct Observer {
  std::uint64_t id;
  std::string name;
  // Compared by address only; null accepts a post with any object, or with none.
  const void* object;
  std::shared_ptr<DispatchQueue> queue;
  // Shared so that the copies made in post() and queued calls use one block, which outlives its
  // removal while a call holds it.
  std::shared_ptr<const NotificationCenter::Block> block;
};

}  // namespace

struct NotificationCenter::State {
  std::mutex mutex;
  std::uint64_t lastId = 0;
  std::vector<Observer> observers;

  bool isRegistered(std::uint64_t id) {
    std::lock_guard lock(mutex);
    for (const auto& observer : observers) {
      if (observer.id == id) return true;
    }
    return false;
  }
};

NotificationCenter::NotificationCenter() : state_(std::make_shared<State>()) {}
NotificationCenter::~NotificationCenter() = default;

const std::shared_ptr<NotificationCenter>& NotificationCenter::defaultCenter() {
  // Never deleted, so the center still exists for code that runs while statics are destroyed at
  // exit.
  static const auto* center =
      new std::shared_ptr<NotificationCenter>(std::make_shared<NotificationCenter>());
  return *center;
}

NotificationCenter::ObserverToken NotificationCenter::addObserver(
    const std::string& name, std::shared_ptr<DispatchQueue> queue, Block block) {
  return addObserver(name, nullptr, std::move(queue), std::move(block));
}

NotificationCenter::ObserverToken NotificationCenter::addObserver(
    const std::string& name, const void* object, std::shared_ptr<DispatchQueue> queue,
    Block block) {
  std::lock_guard lock(state_->mutex);
  // Incremented first, so the first id is 1.
  const auto id = ++state_->lastId;
  state_->observers.push_back(
      {id, name, object, std::move(queue), std::make_shared<const Block>(std::move(block))});
  return {id};
}

void NotificationCenter::removeObserver(const ObserverToken& token) {
  // Destroying a block destroys its captures, whose destructors may call back into the center and
  // would deadlock on a held mutex.
  std::vector<Observer> removed;  // destroyed after the lock is released
  std::lock_guard lock(state_->mutex);
  auto& observers = state_->observers;
  for (auto it = observers.begin(); it != observers.end();) {
    if (it->id == token.id) {
      removed.push_back(std::move(*it));
      it = observers.erase(it);
    } else {
      ++it;
    }
  }
}

void NotificationCenter::post(const std::string& name, std::map<std::string, std::any> userInfo,
                              const void* object) {
  std::vector<Observer> matching;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& observer : state_->observers) {
      if (observer.name == name && (!observer.object || observer.object == object)) {
        matching.push_back(observer);
      }
    }
  }
  // Observers run outside the lock: they may post or (un)register themselves.
  auto notification =
      std::make_shared<const Notification>(Notification{name, std::move(userInfo), object});
  for (const auto& observer : matching) {
    if (!observer.queue) {
      // The check releases the lock before the block runs, so a block may remove a later observer,
      // which is then skipped.
      if (state_->isRegistered(observer.id)) (*observer.block)(*notification);
      continue;
    }
    observer.queue->async([weakState = std::weak_ptr<State>(state_), id = observer.id,
                           block = observer.block, notification] {
      auto state = weakState.lock();
      if (state && state->isRegistered(id)) (*block)(*notification);
    });
  }
}

}  // namespace platform
