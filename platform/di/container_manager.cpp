/*
 * Keeps closures by key and cached values by scope and key, and lets threads that want the same
 * scoped value wait for one build. A resolution looks in the cache, claims the entry in a table of
 * running builds, runs the factory unlocked, then locks again to withdraw the claim and publish
 * the value. Resets and registrations bump counters that are compared before and after the build.
 * One mutex guards all of this but the default scope, which is atomic.
 */
#include "platform/di/container_manager.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/coding/fatal_error.h"

namespace platform::di {
namespace {

using detail::FactoryKey;

struct KeyHash {
  std::size_t operator()(const FactoryKey& key) const {
    return std::hash<std::string>()(key.name) * 31 + key.type.hash_code();
  }
};

struct CacheKey {
  // Compared by address: two scopes of the same name have separate entries.
  const Scope* scope;
  FactoryKey key;
  bool operator==(const CacheKey&) const = default;
};

struct CacheKeyHash {
  std::size_t operator()(const CacheKey& key) const {
    return KeyHash()(key.key) * 31 + std::hash<const Scope*>()(key.scope);
  }
};

}  // namespace

struct ContainerManager::State {
  std::mutex mutex;
  std::condition_variable changed;
  std::atomic<const Scope*> defaultScope{&Scope::unique()};
  std::unordered_map<FactoryKey, std::any, KeyHash> registrations;
  std::unordered_map<CacheKey, std::any, CacheKeyHash> cache;
  // Who is building which scoped value right now.
  std::unordered_map<CacheKey, std::thread::id, CacheKeyHash> building;
  // A value built across a reset or a new registration is handed to its
  // caller but not cached: these counters tell.
  std::unordered_map<const Scope*, std::uint64_t> scopeResets;
  std::unordered_map<FactoryKey, std::uint64_t, KeyHash> registrationCounts;
  std::uint64_t fullResets = 0;

  // Call with the mutex held: the lookups insert a zero count for a scope or key not seen before.
  auto stamp(const CacheKey& key) {
    return std::tuple(scopeResets[key.scope], registrationCounts[key.key], fullResets);
  }
};

ContainerManager::ContainerManager() : state_(std::make_unique<State>()) {}
ContainerManager::~ContainerManager() = default;

const Scope& ContainerManager::defaultScope() const {
  return *state_->defaultScope.load();
}

void ContainerManager::setDefaultScope(const Scope& scope) {
  state_->defaultScope = &scope;
}

const Scope& ContainerManager::effectiveScope(const Scope* scope) const {
  return scope != nullptr ? *scope : defaultScope();
}

// Dropped values and closures are destroyed after the lock is released: their
// destructors may well resolve something themselves.
void ContainerManager::reset(const Scope& scope) {
  // Declared before the lock, so destroyed after it.
  std::vector<std::any> dropped;
  std::lock_guard lock(state_->mutex);
  // Counted even if nothing is cached, since a build for this scope may be running.
  ++state_->scopeResets[&scope];
  for (auto it = state_->cache.begin(); it != state_->cache.end();) {
    if (it->first.scope == &scope) {
      dropped.push_back(std::move(it->second));
      it = state_->cache.erase(it);
    } else {
      ++it;
    }
  }
}

void ContainerManager::reset() {
  decltype(state_->cache) droppedCache;
  decltype(state_->registrations) droppedRegistrations;
  std::lock_guard lock(state_->mutex);
  // Outdates every running build. The building table stays, as each builder still has to erase its
  // own claim and wake its waiters.
  ++state_->fullResets;
  droppedCache.swap(state_->cache);
  droppedRegistrations.swap(state_->registrations);
}

void ContainerManager::registerClosure(const FactoryKey& key, std::any closure) {
  std::vector<std::any> dropped;
  std::lock_guard lock(state_->mutex);
  ++state_->registrationCounts[key];
  auto& registration = state_->registrations[key];
  dropped.push_back(std::exchange(registration, std::move(closure)));
  for (auto it = state_->cache.begin(); it != state_->cache.end();) {
    // One key can be cached under several scopes; all of them go.
    if (it->first.key == key) {
      dropped.push_back(std::move(it->second));
      it = state_->cache.erase(it);
    } else {
      ++it;
    }
  }
}

std::optional<std::any> ContainerManager::registeredClosure(const FactoryKey& key) const {
  std::lock_guard lock(state_->mutex);
  auto it = state_->registrations.find(key);
  if (it == state_->registrations.end()) return std::nullopt;
  // A copy, so the caller can run it while another thread replaces the registration.
  return it->second;
}

std::any ContainerManager::resolveScoped(const FactoryKey& key, const Scope& scope,
                                         const detail::ScopedBuild& build) {
  const CacheKey cacheKey{&scope, key};
  std::unique_lock lock(state_->mutex);
  while (true) {
    if (auto it = state_->cache.find(cacheKey); it != state_->cache.end()) {
      if (auto value = build.read(it->second)) return std::move(*value);
      state_->cache.erase(it);  // a weakly held value that nobody holds any more
    }
    auto builder = state_->building.find(cacheKey);
    if (builder == state_->building.end()) break;
    // Only this thread could remove its claim, so waiting here would never end.
    if (builder->second == std::this_thread::get_id()) {
      lock.unlock();
      fatalError("Circular dependency: factory " + key.name + " resolves itself");
    }
    // Once awake, look again from the start: the build may have failed or gone uncached, and then
    // one waiter builds.
    state_->changed.wait(lock);
  }
  state_->building.emplace(cacheKey, std::this_thread::get_id());
  const auto stampBefore = state_->stamp(cacheKey);
  lock.unlock();

  std::pair<std::any, std::any> made;
  try {
    made = build.make();
  } catch (...) {
    // Without this the waiters would sleep forever and a retry on this thread would look circular.
    lock.lock();
    state_->building.erase(cacheKey);
    state_->changed.notify_all();
    throw;
  }

  lock.lock();
  state_->building.erase(cacheKey);
  // The claim kept other threads from adding this entry meanwhile, so emplace finds the place
  // free.
  if (state_->stamp(cacheKey) == stampBefore)
    state_->cache.emplace(cacheKey, std::move(made.second));
  state_->changed.notify_all();
  lock.unlock();  // what was not cached is destroyed outside the lock
  return std::move(made.first);
}

}  // namespace platform::di
