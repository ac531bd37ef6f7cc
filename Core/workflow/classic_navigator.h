#pragma once
// The navigator of a classic flow: the integrator's own ordered steps, with
// a consent step put in when the service asks for one and an NFC step behind
// each Document step whose policy allows it. Instructions go out one at a
// time on a channel, each with the one after it to prepare; outputs come
// back by step key and leave as the public results.
//
// An actor: one mutex guards the list and the stream; the output store has
// its own lock, since the NFC step's input reads it from the executor's
// thread. No lock is held while calling out (logger, consent check).

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Core/analytics/logging.h"
#include "Core/foundation/linked_list_node.h"
#include "Core/runtime/navigating.h"
#include "Core/workflow/classic_instruction_builder.h"
#include "Core/workflow/classic_output_store.h"
#include "Core/workflow/user_consent_processing.h"
#include "module-contracts/document_module_output.h"
#include "public-api/step.h"

namespace core {

class ClassicNavigator final : public Navigating {
 public:
  ClassicNavigator(std::shared_ptr<const Logging> logger,
                   std::shared_ptr<const UserConsentProcessing> userConsentProcessor,
                   std::vector<std::shared_ptr<const portica::Step>> steps);

  portica::ClientConfiguration preInitialize() override;
  // Builds the instruction list; asks the service about consents only when
  // the remote configuration enables them and no step is a consent step. A
  // failing check means no consent step; a stop request throws
  // CancellationError.
  portica::ClientConfiguration initialize(const std::optional<SDKConfigResponse>& sdkConfig,
                                          std::stop_token stopToken) override;
  platform::Channel<CaptureInstruction> instructions(std::stop_token stopToken) override;
  void next(std::stop_token stopToken) override;
  // Every instruction after the current one.
  std::vector<Instruction> prefetch(std::stop_token stopToken) override;
  // Stored under the current step's key; an NFC step's output is folded into
  // the output of the Document step it follows. Fails with IdvError when
  // either is missing or null, with the decoder's error when undecodable.
  void store(const JSON& output, ModuleOptions options, std::stop_token stopToken) override;
  // Results by step key, mapped by the module that made each output;
  // outputs that do not map are left out.
  portica::Callbacks::CaptureResults completeData(std::stop_token stopToken) override;

  // What has been stored so far, by step key (a copy).
  std::map<std::string, StoredOutput> storedOutputs() const;

 private:
  using Node = LinkedListNode<Instruction>::Node;

  // The instruction after the current one, or none (lock held).
  std::vector<Instruction> instructionsToPrefetch() const;
  std::vector<Instruction> makeInstructionList(const std::optional<SDKConfigResponse::SdkFeatures>&,
                                               std::stop_token stopToken);
  bool shouldInsertConsentStep(std::stop_token stopToken) const;
  bool containsConsentStep() const;
  // The stored document output under `documentKey` with the NFC output's id
  // as its chip key (output store lock held).
  static covenary::DocumentModuleOutput mergeNFCOutput(
      const std::map<std::string, StoredOutput>& outputs,
      const std::optional<std::string>& documentKey, const JSON& nfcOutput);

  std::shared_ptr<const Logging> logger_;
  std::shared_ptr<const UserConsentProcessing> userConsentProcessor_;
  std::vector<std::shared_ptr<const portica::Step>> steps_;
  std::shared_ptr<ClassicOutputStore> outputStore_;
  ClassicInstructionBuilder builder_;

  mutable std::mutex mutex_;
  Node instructionList_;
  Node currentInstruction_;
  std::optional<platform::Channel<CaptureInstruction>> instructionContinuation_;
};

}  // namespace core
