/*
 * Finds a session by its pins under the lock, but builds a missing one unlocked, so a slow build
 * does not block other lookups.
 */
#include "Core/network/url_session_store.h"

namespace core {

std::shared_ptr<const platform::URLSession> URLSessionStore::session(const SessionPins& pins,
                                                                     const Make& make) {
  {
    std::lock_guard lock(mutex_);
    if (auto found = sessions_.find(pins); found != sessions_.end()) return found->second;
  }
  auto made = make();
  std::lock_guard lock(mutex_);
  // try_emplace leaves an entry added meanwhile untouched and returns that one.
  return sessions_.try_emplace(pins, std::move(made)).first->second;
}

}  // namespace core
