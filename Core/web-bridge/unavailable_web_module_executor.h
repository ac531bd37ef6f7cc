#pragma once
// The executor of a hosted module while the kit has no web bridge to run it
// in: preparing does nothing, and running fails the run with a generic
// public error that names the module.

#include <string>

#include "Core/runtime/module_executing.h"

namespace core {

class UnavailableWebModuleExecutor final : public ModuleExecuting {
 public:
  explicit UnavailableWebModuleExecutor(std::string moduleName)
      : moduleName_(std::move(moduleName)) {}

  ModuleVariant variant() const override { return ModuleVariant::web; }
  void prefetch(const Instruction& /*instruction*/, std::stop_token /*stopToken*/) override {}
  // Throws a portica::IdvError (genericException).
  ExecutionResult execute(const Instruction& instruction, std::stop_token stopToken) override;
  void cleanup() override {}

 private:
  std::string moduleName_;
};

}  // namespace core
