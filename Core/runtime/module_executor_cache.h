#pragma once
// Executors built ahead of their turn for announced instructions, each with
// the navigation controller it was built on, keyed by instruction id. The run
// and its prefetch tasks share it; every operation takes the one lock.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Core/foundation/locked.h"
#include "Core/runtime/module_executing.h"
#include "Core/ui/presentation/corvane_navigation_controller.h"

namespace core {

struct ModuleCacheEntry {
  std::shared_ptr<ModuleExecuting> executor;
  std::shared_ptr<CorvaneNavigationController> navigationController;
};

class ModuleExecutorCaching {
 public:
  virtual ~ModuleExecutorCaching() = default;
  virtual std::optional<ModuleCacheEntry> entry(const std::string& instructionID) = 0;
  // Replaces an entry stored under the same id.
  virtual void store(ModuleCacheEntry entry, const std::string& instructionID) = 0;
  virtual void removeEntry(const std::string& instructionID) = 0;
  virtual bool contains(const std::string& instructionID) = 0;
};

class ModuleExecutorCache : public ModuleExecutorCaching {
 public:
  std::optional<ModuleCacheEntry> entry(const std::string& instructionID) override;
  void store(ModuleCacheEntry entry, const std::string& instructionID) override;
  void removeEntry(const std::string& instructionID) override;
  bool contains(const std::string& instructionID) override;

 private:
  Locked<std::map<std::string, ModuleCacheEntry>> cache_{{}};
};

}  // namespace core
