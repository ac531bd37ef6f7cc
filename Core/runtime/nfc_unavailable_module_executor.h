#pragma once
// Stands in for the NFC module when no native one is registered: an optional
// NFC step is skipped, a required one fails the run.

#include "Core/runtime/module_executing.h"

namespace core {

class NFCUnavailableModuleExecutor final : public ModuleExecuting {
 public:
  explicit NFCUnavailableModuleExecutor(ModuleVariant variant = ModuleVariant::native)
      : variant_(variant) {}

  ModuleVariant variant() const override { return variant_; }
  void prefetch(const Instruction& /*instruction*/, std::stop_token /*stopToken*/) override {}
  // Skip when the NFC input's "required" is false; a portica::IdvError
  // (genericException) when it is true; the decoding error of an input that
  // is missing or no NFC input.
  ExecutionResult execute(const Instruction& instruction, std::stop_token stopToken) override;
  void cleanup() override {}

 private:
  ModuleVariant variant_;
};

}  // namespace core
