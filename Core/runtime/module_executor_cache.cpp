/*
 * Keeps a map from instruction id to cache entry behind one lock; lookups hand out copies, and
 * removal moves the entry out before it is destroyed.
 */
#include "Core/runtime/module_executor_cache.h"

namespace core {

// Returns a copy, so its shared pointers keep the executor and controller alive even if the entry
// is removed meanwhile.
std::optional<ModuleCacheEntry> ModuleExecutorCache::entry(const std::string& instructionID) {
  return cache_.withLock([&](const auto& cache) -> std::optional<ModuleCacheEntry> {
    const auto found = cache.find(instructionID);
    if (found == cache.end()) return std::nullopt;
    return found->second;
  });
}

void ModuleExecutorCache::store(ModuleCacheEntry entry, const std::string& instructionID) {
  cache_.withLock([&](auto& cache) { cache.insert_or_assign(instructionID, std::move(entry)); });
}

void ModuleExecutorCache::removeEntry(const std::string& instructionID) {
  // The entry is released outside the lock: an executor's destructor may
  // do work of its own.
  std::optional<ModuleCacheEntry> removed;
  cache_.withLock([&](auto& cache) {
    // An unknown id yields an empty node and leaves removed empty.
    if (auto node = cache.extract(instructionID)) removed = std::move(node.mapped());
  });
}

bool ModuleExecutorCache::contains(const std::string& instructionID) {
  return cache_.withLock([&](const auto& cache) { return cache.contains(instructionID); });
}

}  // namespace core
