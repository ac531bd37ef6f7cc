/*
 * Turns a workflow run into a stream of instructions, one element for each pull. A pull first
 * drains the screens queued by initialize(), so that call has to come before instructions(); after
 * that each pull polls the service and maps the task it names. store() sends results back but
 * yields nothing: the following poll finds out what is due. A document with chip data spans two
 * pulls, and `documentModuleOutput_` together with `hasYieldedNFCInstruction_` records how far it
 * has come. Methods copy the shared state under the mutex, do slow work without it, then lock
 * again to write.
 */
#include "Core/workflow/talven_navigator.h"

#include <utility>
#include <variant>

#include "Core/foundation/json_mapping.h"
#include "Core/network/document_capture_complete_request.h"
#include "Core/runtime/chip_access_data.h"
#include "Core/workflow/document_task_mapper.h"
#include "module-contracts/capture_module.h"
#include "module-contracts/nfc_module.h"
#include "platform/dispatch/cancellation_error.h"

namespace core {

namespace {

using Error = TalvenNavigator::TalvenNavigatorError;

// Both initialization calls return this; nothing read from the service goes into it.
portica::ClientConfiguration placeholderConfiguration() {
  return portica::ClientConfiguration{"placeholder"};
}

// Outputs are read with default coders: the module contracts' own keys.
template <class T>
T decodeOutput(const JSON& output) {
  return mapToCodable<T>(output, platform::JSONEncoder(), platform::JSONDecoder());
}

// Whether the document output carries chip data to read: an output that is
// not one, or has no key, completes the document without an NFC step.
bool containsNFCData(const JSON& output) {
  // Decoding to an optional lets a JSON null count as no document rather than as an error.
  try {
    const auto document = decodeOutput<std::optional<covenary::DocumentModuleOutput>>(output);
    return document && document->nfc && !document->nfc->key.empty();
  } catch (const std::exception&) {
    return false;
  }
}

// What store() does with an output.
struct CompleteDocumentCapture {
  // True when the output at hand is the NFC module's and the document comes from the kept state;
  // false when the output is the document itself.
  bool withNFCOutput;
};
// For tasks other than documents, whose mapper shapes the completion data.
struct MapAndCompleteTask {};
// Sends nothing, so the task stays open and the next poll leads to its NFC step.
struct KeepDocumentOutput {};
// The default: a non-document output stored without `options.complete` has no effect.
struct Ignore {};
using StoreAction =
    std::variant<CompleteDocumentCapture, MapAndCompleteTask, KeepDocumentOutput, Ignore>;

}  // namespace

// Returns string literals, so nothing is allocated and the pointer outlives the error object.
const char* TalvenNavigator::TalvenNavigatorError::what() const noexcept {
  return code_ == Code::failedToCompleteTask
             ? "TalvenNavigatorError.failedToCompleteTask"
             : "TalvenNavigatorError.inputAccessedFromPrefetchedInstruction";
}

TalvenNavigator::TalvenNavigator(std::shared_ptr<const UserConsentProcessing> userConsentProcessor,
                                 std::shared_ptr<const WorkflowRunRepository> workflowRunRepository,
                                 std::shared_ptr<const PralixNetworking> networking,
                                 std::shared_ptr<WorkflowTaskIdStore> workflowTaskIdStore)
    : userConsentProcessor_(std::move(userConsentProcessor)),
      workflowRunRepository_(std::move(workflowRunRepository)),
      networking_(std::move(networking)),
      workflowTaskIdStore_(std::move(workflowTaskIdStore)) {}

TalvenNavigator::~TalvenNavigator() {
  // The task's function uses `this`, so it must have ended before any member is destroyed.
  firstElementTask_.reset();
}

portica::ClientConfiguration TalvenNavigator::preInitialize() {
  return placeholderConfiguration();
}

portica::ClientConfiguration TalvenNavigator::initialize(
    const std::optional<SDKConfigResponse>& sdkConfig, std::stop_token stopToken) {
  // Everything that can block or throw runs before the lock is taken, so a cancelled call leaves
  // the queue as it was.
  const auto workflowConfiguration = fetchWorkflowConfiguration(stopToken);
  std::optional<SDKConfigResponse::SdkFeatures> sdkFeatures;
  if (sdkConfig) sdkFeatures = sdkConfig->sdkFeatures;
  auto injected = injectedInstructionsFor(sdkFeatures, workflowConfiguration, stopToken);
  std::lock_guard lock(mutex_);
  injectedInstructions_.insert(injectedInstructions_.end(),
                               std::make_move_iterator(injected.begin()),
                               std::make_move_iterator(injected.end()));
  return placeholderConfiguration();
}

std::vector<Instruction> TalvenNavigator::injectedInstructionsFor(
    const std::optional<SDKConfigResponse::SdkFeatures>& sdkFeatures,
    const SDKWorkflowConfig& workflowConfiguration, std::stop_token stopToken) const {
  // The order of the conditions matters: without the feature flag the consent service is not asked
  // at all.
  std::vector<Instruction> injected;
  // Served from the end: the welcome screen comes first, then consent.
  if (sdkFeatures && sdkFeatures->enableRequireApplicantConsents &&
      userRequiresConsent(stopToken)) {
    injected.push_back(Instruction::consent());
  }
  // Code configurations override the switch: with both flags true the welcome screen is still
  // shown, and only disable true with code configurations false hides it.
  const bool welcomeScreenDisabled =
      workflowConfiguration.disableWelcomeScreen && !workflowConfiguration.useCodeConfigurations;
  if (!welcomeScreenDisabled) injected.push_back(Instruction::talvenWelcome());
  return injected;
}

SDKWorkflowConfig TalvenNavigator::fetchWorkflowConfiguration(std::stop_token stopToken) const {
  try {
    return workflowRunRepository_->sdkWorkflowConfiguration(stopToken);
  } catch (...) {
    // The token decides, not the type of the error: whatever a stopped request throws becomes a
    // cancellation instead of being taken for a failed read.
    if (stopToken.stop_requested()) throw platform::CancellationError();
    // A configuration that cannot be read shows the welcome screen.
    return SDKWorkflowConfig{false, false};
  }
}

bool TalvenNavigator::userRequiresConsent(std::stop_token stopToken) const {
  try {
    return userConsentProcessor_->doesUserRequireConsentPresentation(stopToken);
  } catch (...) {
    if (stopToken.stop_requested()) throw platform::CancellationError();
    // The service enforces consent itself; a failed check shows no screen.
    return false;
  }
}

platform::Channel<CaptureInstruction> TalvenNavigator::instructions(std::stop_token stopToken) {
  platform::Channel<CaptureInstruction> channel;
  {
    // The channel is stored before the task starts, because yieldLocked() drops an element when
    // there is none.
    std::lock_guard lock(mutex_);
    instructionContinuation_ = channel;
  }
  // Waits for an earlier task to end. This must happen without the lock, since that task takes the
  // mutex itself and the two would block each other.
  firstElementTask_.reset();
  firstElementTask_.emplace([this, channel, runStop = stopToken](std::stop_token ownStop) {
    // Either stop ends the poll: the run's, or the navigator's release.
    std::stop_source stop;
    // If the run has already stopped, the callback fires right here in the constructor, so the
    // poll starts with a stopped token. Both callbacks are declared after `stop` and so are gone
    // before it.
    const std::stop_callback onRunStop(runStop, [&stop] { stop.request_stop(); });
    const std::stop_callback onOwnStop(ownStop, [&stop] { stop.request_stop(); });
    try {
      yieldNextInstruction(stop.get_token());
    } catch (...) {
      // This task has no caller to throw to, so the channel carries the error. A stop takes
      // precedence over whatever error it caused.
      channel.finish(stop.stop_requested() ? std::make_exception_ptr(platform::CancellationError())
                                           : std::current_exception());
    }
  });
  return channel;
}

void TalvenNavigator::next(std::stop_token stopToken) {
  // Unlike the first element's task, a failure here goes to the caller and leaves the stream open.
  yieldNextInstruction(stopToken);
}

void TalvenNavigator::yieldLocked(CaptureInstruction element, const std::stop_token& stopToken) {
  // Checked under the lock right before the yield, so a stop that arrived during a long poll or
  // mapping still holds the element back.
  if (stopToken.stop_requested()) throw platform::CancellationError();
  if (instructionContinuation_) instructionContinuation_->yield(std::move(element));
}

void TalvenNavigator::yieldNextInstruction(std::stop_token stopToken) {
  // A loop: the run is polled again after a skipped NFC step.
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      // The service is not polled while queued screens remain. `currentTask_` is therefore still
      // empty when their outputs arrive, and that is how store() knows to ignore them.
      if (!injectedInstructions_.empty()) {
        Instruction instruction = std::move(injectedInstructions_.back());
        injectedInstructions_.pop_back();
        yieldLocked(CaptureInstruction::next(std::move(instruction), {}), stopToken);
        return;
      }
    }
    auto result = workflowRunRepository_->task(stopToken);
    if (std::holds_alternative<WorkflowRunTaskResult::Finished>(result.value)) {
      std::lock_guard lock(mutex_);
      // The closing instruction goes in before the channel is finished, so the consumer receives
      // it ahead of the end of the stream.
      yieldLocked(CaptureInstruction::finish(Instruction::complete()), stopToken);
      if (instructionContinuation_) instructionContinuation_->finish();
      return;
    }
    // Refers into `result`, which has to outlive it; `remaining` is moved out of it below.
    auto& due = std::get<WorkflowRunTaskResult::Next>(result.value);

    // Copies taken under the lock, so the requests and mappers below can work on them without it.
    std::optional<ApplicantTask> documentTask;
    std::optional<covenary::DocumentModuleOutput> keptOutput;
    bool nfcYielded = false;
    {
      std::lock_guard lock(mutex_);
      if (currentTask_ && documentModuleOutput_) {
        // The polled task is still the document task: its NFC step is due,
        // or was skipped.
        documentTask = currentTask_;
        keptOutput = documentModuleOutput_;
        nfcYielded = hasYieldedNFCInstruction_;
      } else {
        // Task and stored id change under one lock, so the two stay in step.
        currentTask_ = due.task;
        workflowTaskIdStore_->set(due.task.id);
      }
    }
    if (!keptOutput) {
      yieldInstruction(due.task, std::move(due.remaining), stopToken);
      return;
    }
    // Example with chip data: poll 1 yields the document module and store() keeps its output; poll
    // 2 finds it and yields the NFC step. If the NFC output is then stored, both markers are
    // cleared and poll 3 starts the next task. If next() comes without it, the flag is still set
    // and the step counts as skipped.
    if (!nfcYielded) {
      yieldNFCInstruction(*keptOutput, nfcPolicy(*documentTask), stopToken);
      return;
    }
    // Clears the kept output, so the next pass takes the polled task and returns; a failed send
    // throws out of the loop instead.
    completeDocumentCaptureWithoutNFC(*keptOutput, stopToken);
  }
}

void TalvenNavigator::yieldInstruction(const ApplicantTask& task,
                                       std::vector<ApplicantTask> remaining,
                                       std::stop_token stopToken) {
  // The navigator's steps come one at a time: the cache is taken out while
  // the mappers run, without the lock.
  PrefetchInstructionCache cache;
  {
    std::lock_guard lock(mutex_);
    cache = std::exchange(prefetchInstructions_, {});
  }
  // If a mapper throws here, the member cache stays empty and the next step maps the remaining
  // tasks anew.
  auto prefetch = cache.instructions(std::move(remaining), [this](const ApplicantTask& upcoming) {
    return makeInstruction(upcoming, true);
  });
  {
    std::lock_guard lock(mutex_);
    prefetchInstructions_ = std::move(cache);
    // The cache is already back in place, so a missing stream costs only the mapping of the
    // current task.
    if (!instructionContinuation_) return;
  }
  auto instruction = makeInstruction(task, false);
  std::lock_guard lock(mutex_);
  yieldLocked(CaptureInstruction::next(std::move(instruction), std::move(prefetch)), stopToken);
}

// The configuration is mapped at once, so a refused one fails here, while the input waits until
// the module asks. A prefetched instruction does not turn into the current one: when its task
// comes due, it is made again with a working input.
Instruction TalvenNavigator::makeInstruction(const ApplicantTask& task, bool isPrefetch) const {
  auto mapper = talvenTaskMappers_.mapper(task);
  Instruction::InputProvider input;
  if (isPrefetch) {
    // A module being prefetched must not depend on a task not yet current.
    input = []() -> JSON { throw Error(Error::Code::inputAccessedFromPrefetchedInstruction); };
  } else {
    // The captured pointer keeps the mapper alive for as long as the instruction may be asked for
    // its input.
    input = [mapper] { return mapper->inputJSON(); };
  }
  return Instruction(task.id, task.taskDefId, mapper->configurationJSON(), std::move(input),
                     mapper->module(), mapper->webBridgeVersion());
}

covenary::DocumentNFCPolicy TalvenNavigator::nfcPolicy(const ApplicantTask& task) const {
  const auto mapper = talvenTaskMappers_.mapper(task);
  // Any other mapper gives a null pointer here, and the task falls through to the optional policy.
  if (const auto* document = dynamic_cast<const DocumentTaskMapper*>(mapper.get())) {
    try {
      if (auto policy = document->configuration().nfcPolicy) return *policy;
    } catch (const std::exception&) {
      // A configuration that does not read leaves the policy optional.
    }
  }
  return covenary::DocumentNFCPolicy::nfcPolicyOptional;
}

void TalvenNavigator::yieldNFCInstruction(
    const covenary::DocumentModuleOutput& documentModuleOutput,
    covenary::DocumentNFCPolicy nfcPolicy, std::stop_token stopToken) {
  // Carries no task id, as this step belongs to the document task already current. The input
  // provider captures copies because it may run after the kept output has been cleared.
  Instruction instruction(
      covenary::CaptureModule::nfc, JSON::null(),
      [documentModuleOutput, nfcPolicy] {
        return mapToJSON(
            nfcModuleInput(documentModuleOutput,
                           nfcPolicy == covenary::DocumentNFCPolicy::nfcPolicyRequired),
            platform::JSONEncoder(), platform::JSONDecoder());
      },
      WebBridgeVersion::rawJSON);
  std::lock_guard lock(mutex_);
  hasYieldedNFCInstruction_ = true;
  yieldLocked(CaptureInstruction::next(std::move(instruction), {}), stopToken);
}

void TalvenNavigator::completeDocumentCaptureWithoutNFC(
    const covenary::DocumentModuleOutput& documentModuleOutput, std::stop_token stopToken) {
  // Sent before the state is cleared: if the request fails, the output and the flag remain, and
  // another next() tries the completion again instead of offering NFC a second time.
  sendDocumentCaptureComplete(documentModuleOutput, std::nullopt, stopToken);
  std::lock_guard lock(mutex_);
  documentModuleOutput_.reset();
  hasYieldedNFCInstruction_ = false;
}

void TalvenNavigator::sendDocumentCaptureComplete(
    const covenary::DocumentModuleOutput& documentModuleOutput,
    const std::optional<std::string>& nfcMediaId, std::stop_token stopToken) const {
  // The order is fixed as back, back video, front, front video, then chip data; absent ones are
  // left out. With front "a", back "b" and chip "n" the list is b, a, n.
  std::vector<std::string> mediaIds;
  const auto& sides = documentModuleOutput.sides;
  if (sides.back) mediaIds.push_back(sides.back->id);
  if (sides.backVideo) mediaIds.push_back(sides.backVideo->id);
  if (sides.front) mediaIds.push_back(sides.front->id);
  if (sides.frontVideo) mediaIds.push_back(sides.frontVideo->id);
  if (nfcMediaId) mediaIds.push_back(*nfcMediaId);
  networking_->send<VoidResponse>(DocumentCaptureCompleteRequest(mediaIds), stopToken);
}

std::vector<Instruction> TalvenNavigator::prefetch(std::stop_token) {
  return {};
}

void TalvenNavigator::store(const JSON& output, ModuleOptions options, std::stop_token stopToken) {
  std::optional<ApplicantTask> task;
  std::optional<covenary::DocumentModuleOutput> keptOutput;
  {
    std::lock_guard lock(mutex_);
    task = currentTask_;
    keptOutput = documentModuleOutput_;
  }
  // The welcome and consent screens come before any task.
  if (!task) return;

  const auto mapper = talvenTaskMappers_.mapper(*task);
  // The action is chosen first and carried out below, so that the errors of carrying it out are
  // converted in one place.
  StoreAction action = Ignore{};
  if (!dynamic_cast<const DocumentTaskMapper*>(mapper.get())) {
    if (options.complete) action = MapAndCompleteTask{};
  } else if (nfcPolicy(*task) == covenary::DocumentNFCPolicy::disabled) {
    // Tested before the chip data, so a disabled policy completes the document even when its
    // output has a key.
    action = CompleteDocumentCapture{false};
  } else if (keptOutput) {
    // The document output is kept: this is the NFC module's.
    action = CompleteDocumentCapture{true};
  } else if (containsNFCData(output)) {
    // Reached only with no output kept yet. Testing for a kept output first matters, because an
    // NFC output would otherwise be sent as if it were a document.
    action = KeepDocumentOutput{};
  } else {
    // Required and optional policies are treated alike here; within this class they differ only in
    // the input given to the NFC module.
    action = CompleteDocumentCapture{false};
  }

  try {
    if (std::holds_alternative<MapAndCompleteTask>(action)) {
      // `currentTask_` is left as it is; the next poll replaces it.
      workflowRunRepository_->completeTask(task->id, mapper->output(output), stopToken);
    } else if (std::holds_alternative<KeepDocumentOutput>(action)) {
      auto document = decodeOutput<std::optional<covenary::DocumentModuleOutput>>(output);
      std::lock_guard lock(mutex_);
      documentModuleOutput_ = std::move(document);
    } else if (const auto* complete = std::get_if<CompleteDocumentCapture>(&action)) {
      if (!complete->withNFCOutput) {
        sendDocumentCaptureComplete(decodeOutput<covenary::DocumentModuleOutput>(output),
                                    std::nullopt, stopToken);
        std::lock_guard lock(mutex_);
        documentModuleOutput_.reset();
      } else {
        const auto nfc = decodeOutput<covenary::NfcNFCModuleOutput>(output);
        // `keptOutput` is certain to hold a value, as this action is chosen only when it does. The
        // NFC output adds just its id to the document's media.
        sendDocumentCaptureComplete(*keptOutput, nfc.id, stopToken);
        std::lock_guard lock(mutex_);
        // Both markers are cleared only after the send succeeded, so after a failure the same NFC
        // output can be stored again.
        documentModuleOutput_.reset();
        hasYieldedNFCInstruction_ = false;
      }
    }
  } catch (...) {
    if (stopToken.stop_requested()) throw platform::CancellationError();
    // The cause stays behind: the run reports only that the task failed.
    throw Error(Error::Code::failedToCompleteTask);
  }
}

portica::Callbacks::CaptureResults TalvenNavigator::completeData(std::stop_token) {
  return {};
}

}  // namespace core
