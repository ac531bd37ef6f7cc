#pragma once
// The navigator of a workflow run: the service decides the steps. Before the
// first task it serves its own welcome screen and, when the service says the
// applicant must give consent, the consent screen. Then it polls the run for
// its current task, runs each task in the module its mapper names (with the
// remaining tasks announced for prefetching), completes tasks with their
// mapped outputs, and ends a document task with the document-capture
// completion, after an NFC step when the task's policy allows one and the
// document output carries chip data.
//
// An actor: one mutex guards its state; no lock is held while it asks the
// service or a mapper. The first element of the stream is produced by a task
// the navigator owns: a stop of the run (or the navigator's release) ends
// that task's poll and any request in flight at once, and no element follows
// a stop.

#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Core/network/pralix_networking.h"
#include "Core/network/workflow_task_id_store.h"
#include "Core/runtime/navigating.h"
#include "Core/workflow/prefetch_instruction_cache.h"
#include "Core/workflow/talven_task_mappers.h"
#include "Core/workflow/user_consent_processing.h"
#include "Core/workflow/workflow_run_repository.h"
#include "module-contracts/document_module_configuration.h"
#include "module-contracts/document_module_output.h"
#include "platform/dispatch/task.h"
#include "public-api/kit_error.h"

namespace core {

class TalvenNavigator final : public Navigating {
 public:
  class TalvenNavigatorError : public portica::KitError {
   public:
    enum class Code { failedToCompleteTask, inputAccessedFromPrefetchedInstruction };

    TalvenNavigatorError(Code code) : code_(code) {}  // NOLINT: a case converts as it reads

    Code code() const { return code_; }
    // "TalvenNavigatorError.failedToCompleteTask"
    const char* what() const noexcept override;
    std::string_view typeName() const override {
      return "Core.TalvenNavigator.TalvenNavigatorError";
    }
    bool operator==(const TalvenNavigatorError& other) const { return code_ == other.code_; }

   private:
    Code code_;
  };

  TalvenNavigator(std::shared_ptr<const UserConsentProcessing> userConsentProcessor,
                  std::shared_ptr<const WorkflowRunRepository> workflowRunRepository,
                  std::shared_ptr<const PralixNetworking> networking,
                  std::shared_ptr<WorkflowTaskIdStore> workflowTaskIdStore);
  // Stops the task of the first element and waits for it.
  ~TalvenNavigator() override;
  TalvenNavigator(const TalvenNavigator&) = delete;
  TalvenNavigator& operator=(const TalvenNavigator&) = delete;

  portica::ClientConfiguration preInitialize() override;
  // Reads the workflow configuration (a failed read shows the welcome
  // screen) and, when the remote configuration requires consents, asks
  // whether the applicant must give them (a failed check shows no consent
  // screen). Throws only CancellationError, on a stop request.
  portica::ClientConfiguration initialize(const std::optional<SDKConfigResponse>& sdkConfig,
                                          std::stop_token stopToken) override;
  // Starts the task that produces the first element; a failure there ends
  // the stream with the error. A stop request on `stopToken` ends that task.
  platform::Channel<CaptureInstruction> instructions(std::stop_token stopToken) override;
  // Yields exactly one more element or ends the stream; fails with the
  // poll's error (WorkflowRunError, the client's) or a mapper's.
  void next(std::stop_token stopToken) override;
  // Always empty: the prefetch list travels with each element.
  std::vector<Instruction> prefetch(std::stop_token stopToken) override;
  // Completes the current task (or keeps a document output for the NFC
  // step); every failure is TalvenNavigatorError failedToCompleteTask.
  void store(const JSON& output, ModuleOptions options, std::stop_token stopToken) override;
  // Always empty: a workflow run reports no results.
  portica::Callbacks::CaptureResults completeData(std::stop_token stopToken) override;

 private:
  void yieldNextInstruction(std::stop_token stopToken);
  void yieldInstruction(const ApplicantTask& task, std::vector<ApplicantTask> remaining,
                        std::stop_token stopToken);
  void yieldNFCInstruction(const covenary::DocumentModuleOutput& documentModuleOutput,
                           covenary::DocumentNFCPolicy nfcPolicy, std::stop_token stopToken);
  // Into the stream, unless it is gone or the caller has stopped (lock held).
  void yieldLocked(CaptureInstruction element, const std::stop_token& stopToken);
  void completeDocumentCaptureWithoutNFC(const covenary::DocumentModuleOutput& documentModuleOutput,
                                         std::stop_token stopToken);
  void sendDocumentCaptureComplete(const covenary::DocumentModuleOutput& documentModuleOutput,
                                   const std::optional<std::string>& nfcMediaId,
                                   std::stop_token stopToken) const;

  std::vector<Instruction> injectedInstructionsFor(
      const std::optional<SDKConfigResponse::SdkFeatures>& sdkFeatures,
      const SDKWorkflowConfig& workflowConfiguration, std::stop_token stopToken) const;
  SDKWorkflowConfig fetchWorkflowConfiguration(std::stop_token stopToken) const;
  bool userRequiresConsent(std::stop_token stopToken) const;
  Instruction makeInstruction(const ApplicantTask& task, bool isPrefetch) const;
  // The task's NFC policy: optional unless its document configuration names
  // another.
  covenary::DocumentNFCPolicy nfcPolicy(const ApplicantTask& task) const;

  std::shared_ptr<const UserConsentProcessing> userConsentProcessor_;
  std::shared_ptr<const WorkflowRunRepository> workflowRunRepository_;
  TalvenTaskMappers talvenTaskMappers_;
  std::shared_ptr<const PralixNetworking> networking_;
  std::shared_ptr<WorkflowTaskIdStore> workflowTaskIdStore_;

  std::mutex mutex_;
  // Served from the end.
  std::vector<Instruction> injectedInstructions_;
  // Every change is written into the task-id store.
  std::optional<ApplicantTask> currentTask_;
  std::optional<platform::Channel<CaptureInstruction>> instructionContinuation_;
  // A document task's output waiting for its NFC step.
  std::optional<covenary::DocumentModuleOutput> documentModuleOutput_;
  bool hasYieldedNFCInstruction_ = false;
  // The last step's prefetch instructions, for the next step to reuse.
  PrefetchInstructionCache prefetchInstructions_;

  // Last, so that it stops before the state it uses goes.
  std::optional<platform::Task<void>> firstElementTask_;
};

}  // namespace core
