#pragma once
// Turns an instruction into the executor that runs it.

#include <map>
#include <memory>
#include <string>

#include "Core/network/sdk_config_response.h"
#include "Core/runtime/instruction.h"
#include "Core/runtime/module_executing.h"

namespace core {

class CorvaneNavigationController;

// Module name -> the remote configuration's override for it.
using ModuleOverrides = std::map<std::string, SDKConfigResponse::ModuleOverride>;

class ModuleFactory {
 public:
  virtual ~ModuleFactory() = default;
  // Called off the main thread; never fails.
  virtual std::shared_ptr<ModuleExecuting> moduleExecutor(
      const Instruction& instruction,
      const std::shared_ptr<CorvaneNavigationController>& moduleNavigationController,
      const ModuleOverrides& moduleOverrides) = 0;
};

}  // namespace core
