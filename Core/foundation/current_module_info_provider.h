#pragma once
// The module that is running, for log records and analytics. One per run.

#include <optional>

#include "Core/foundation/locked.h"
#include "analytics-events/module_info.h"

namespace core {

class CurrentModuleInfoProviding {
 public:
  virtual ~CurrentModuleInfoProviding() = default;
  virtual std::optional<eventline::ModuleInfo> currentModuleInfo() const = 0;
  // None clears it.
  virtual void setCurrentModuleInfo(std::optional<eventline::ModuleInfo> moduleInfo) = 0;
};

// Safe from any thread: a read never sees a half-written value.
class CurrentModuleInfoProvider : public CurrentModuleInfoProviding {
 public:
  std::optional<eventline::ModuleInfo> currentModuleInfo() const override {
    return moduleInfo_.withLock([](const auto& value) { return value; });
  }
  void setCurrentModuleInfo(std::optional<eventline::ModuleInfo> moduleInfo) override {
    moduleInfo_.withLock([&](auto& value) { value = std::move(moduleInfo); });
  }

 private:
  mutable Locked<std::optional<eventline::ModuleInfo>> moduleInfo_{std::nullopt};
};

}  // namespace core
