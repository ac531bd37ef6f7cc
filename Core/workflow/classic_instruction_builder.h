#pragma once
// Turns the steps of a classic flow into the instructions the run executes.
// A Document step gives the document instruction and, unless its NFC policy
// is disabled, an NFC instruction whose input is made from the document
// output stored under the Document step's key.

#include <memory>
#include <optional>
#include <vector>

#include "Core/analytics/logging.h"
#include "Core/runtime/instruction.h"
#include "Core/workflow/classic_output_store.h"
#include "module-contracts/proof_of_address_module_configuration.h"
#include "public-api/document.h"
#include "public-api/proof_of_address.h"
#include "public-api/step.h"

namespace core {

class ClassicInstructionBuilder {
 public:
  // `steps` are the integrator's own, listed by the welcome screen.
  ClassicInstructionBuilder(std::shared_ptr<const Logging> logger,
                            std::vector<std::shared_ptr<const portica::Step>> steps,
                            std::shared_ptr<ClassicOutputStore> outputStore);

  // Never fails: a configuration that cannot be written becomes null or {}.
  std::vector<Instruction> buildInstructions(const portica::Step& step) const;
  std::vector<Instruction> buildDocumentInstructions(const portica::Document& step) const;
  // Types the module contracts lack are logged and dropped.
  std::optional<covenary::ProofOfAddressFilter> mapProofOfAddressFilter(
      const portica::ProofOfAddress::ProofOfAddressOptions& options) const;

 private:
  JSON welcomeConfiguration() const;

  std::shared_ptr<const Logging> logger_;
  std::vector<std::shared_ptr<const portica::Step>> steps_;
  std::shared_ptr<ClassicOutputStore> outputStore_;
};

}  // namespace core
