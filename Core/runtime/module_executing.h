#pragma once
// An executor runs one capture module, native or hosted, for an instruction.
// Blocking operations end on a stop request by throwing
// platform::CancellationError.

#include <stop_token>

#include "Core/foundation/execution_result.h"
#include "Core/runtime/instruction.h"
#include "Core/runtime/module_variant.h"

namespace core {

class ModuleExecuting {
 public:
  virtual ~ModuleExecuting() = default;

  virtual ModuleVariant variant() const = 0;
  // Prepares the module before its turn; the run only logs a failure.
  virtual void prefetch(const Instruction& instruction, std::stop_token stopToken) = 0;
  // Runs the module until it ends; a thrown error ends the run.
  virtual ExecutionResult execute(const Instruction& instruction, std::stop_token stopToken) = 0;
  // Releases what the executor holds for its module.
  virtual void cleanup() = 0;
};

}  // namespace core
