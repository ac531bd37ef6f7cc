/*
 * Walks a linked list of instructions and publishes the current one on a channel. The list is
 * built by initialize, instructions opens the channel at the current node, and next moves on until
 * the end, where it sends a finish element and closes the channel. The output of a module is filed
 * by the current node, so store has to run before next. Finally completeData turns the stored
 * outputs into public results.
 */
#include "Core/workflow/classic_navigator.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "Core/foundation/json_mapping.h"
#include "Core/runtime/chip_access_data.h"
#include "Core/runtime/output_outline.h"
#include "Core/workflow/document_capture_result_mapping.h"
#include "Core/workflow/internal_consent.h"
#include "module-contracts/capture_module.h"
#include "module-contracts/face_module.h"
#include "module-contracts/face_motion_module.h"
#include "module-contracts/face_video_module.h"
#include "module-contracts/nfc_module.h"
#include "platform/coding/coding.h"
#include "platform/dispatch/cancellation_error.h"
#include "public-api/document_capture_result.h"
#include "public-api/face_capture_results.h"
#include "public-api/idv_error.h"

namespace core {

namespace {

bool isModule(const std::string& name, covenary::CaptureModule module) {
  return name == platform::rawValue(module);
}

portica::ClientConfiguration placeholderConfiguration() {
  return portica::ClientConfiguration{"placeholder"};
}

// An optional target keeps two cases apart: JSON null gives no value, while a wrong shape throws.
template <class T>
std::optional<T> decodeOptional(const JSON& json) {
  return mapToCodable<std::optional<T>>(json, platform::JSONEncoder(), platform::JSONDecoder());
}

// Output that does not decode, is null or has an id that is no UUID gives a null pointer, so one
// bad face output drops out without failing the whole completion.
template <class Output, class Result>
std::shared_ptr<const portica::CaptureResult> faceResult(const JSON& stored) {
  std::optional<Output> output;
  try {
    output = decodeOptional<Output>(stored);
  } catch (const std::exception&) {
    return nullptr;
  }
  if (!output) return nullptr;
  const auto id = platform::UUID::fromString(output->id);
  if (!id) return nullptr;
  return std::make_shared<const Result>(*id);
}

// The public result of one stored output, by the module that made it.
std::shared_ptr<const portica::CaptureResult> resultOf(const StoredOutput& stored) {
  // Outputs of other modules, known to the contracts or not, stay in the store but have no public
  // result.
  const auto module = platform::fromRawValue<covenary::CaptureModule>(stored.module);
  if (!module) return nullptr;
  switch (*module) {
    case covenary::CaptureModule::document:
      if (auto result = documentCaptureResult(stored.output)) {
        return std::make_shared<const portica::DocumentCaptureResult>(std::move(*result));
      }
      return nullptr;
    case covenary::CaptureModule::facePhoto:
      return faceResult<covenary::FaceModuleOutput, portica::FacePhotoCaptureResult>(stored.output);
    case covenary::CaptureModule::faceMotion:
      return faceResult<covenary::FaceMotionModuleOutput, portica::FaceMotionCaptureResult>(
          stored.output);
    case covenary::CaptureModule::faceVideo:
      return faceResult<covenary::FaceVideoModuleOutput, portica::FaceVideoCaptureResult>(
          stored.output);
    default:
      return nullptr;
  }
}

portica::IdvError genericError(const char* message) {
  return portica::IdvError(portica::IdvErrorType::genericException, message, platform::UUID());
}

}  // namespace

// Members are initialised in the order the class declares them. The builder must stay declared
// after the logger, steps and store, because it is made from those members; the parameters have
// been moved from by then.
ClassicNavigator::ClassicNavigator(
    std::shared_ptr<const Logging> logger,
    std::shared_ptr<const UserConsentProcessing> userConsentProcessor,
    std::vector<std::shared_ptr<const portica::Step>> steps)
    : logger_(std::move(logger)),
      userConsentProcessor_(std::move(userConsentProcessor)),
      steps_(std::move(steps)),
      outputStore_(std::make_shared<ClassicOutputStore>(std::map<std::string, StoredOutput>{})),
      builder_(logger_, steps_, outputStore_) {}

portica::ClientConfiguration ClassicNavigator::preInitialize() {
  return placeholderConfiguration();
}

portica::ClientConfiguration ClassicNavigator::initialize(
    const std::optional<SDKConfigResponse>& sdkConfig, std::stop_token stopToken) {
  std::optional<SDKConfigResponse::SdkFeatures> features;
  if (sdkConfig) features = sdkConfig->sdkFeatures;
  // Built before the lock is taken, since building may ask the consent service and writes to the
  // log. A second call starts again at the head but keeps the outputs stored so far.
  const auto list = LinkedListNode<Instruction>::list(makeInstructionList(features, stopToken));
  std::lock_guard lock(mutex_);
  instructionList_ = list;
  currentInstruction_ = list;
  return placeholderConfiguration();
}

std::vector<Instruction> ClassicNavigator::makeInstructionList(
    const std::optional<SDKConfigResponse::SdkFeatures>& features, std::stop_token stopToken) {
  // Inserting into a copy leaves the integrator's list as it was.
  std::vector<std::shared_ptr<const portica::Step>> steps = steps_;
  if (features && features->enableRequireApplicantConsents && shouldInsertConsentStep(stopToken)) {
    const bool hasWelcome = std::any_of(steps_.begin(), steps_.end(), [](const auto& step) {
      return isModule(step->module().name(), covenary::CaptureModule::welcome);
    });
    // Consent goes to index 1 when there is a welcome step and to index 0 otherwise: welcome,
    // document becomes welcome, consent, document. A welcome step also means the list is not
    // empty, so begin() + 1 is valid.
    steps.insert(steps.begin() + (hasWelcome ? 1 : 0), std::make_shared<const InternalConsent>());
  }
  std::vector<Instruction> instructions;
  for (const auto& step : steps) {
    auto built = builder_.buildInstructions(*step);
    instructions.insert(instructions.end(), std::make_move_iterator(built.begin()),
                        std::make_move_iterator(built.end()));
  }
  return instructions;
}

bool ClassicNavigator::shouldInsertConsentStep(std::stop_token stopToken) const {
  if (containsConsentStep()) return false;
  try {
    return userConsentProcessor_->doesUserRequireConsentPresentation(stopToken);
  } catch (const platform::CancellationError&) {
    // Cancellation must end the initialisation and not pass for a failed check. The handler below
    // likewise reports any other error as cancellation once a stop has been requested.
    throw;
  } catch (...) {
    // A check that cannot be made shows no consent screen.
    if (stopToken.stop_requested()) throw platform::CancellationError();
    return false;
  }
}

bool ClassicNavigator::containsConsentStep() const {
  return std::any_of(steps_.begin(), steps_.end(), [](const auto& step) {
    return isModule(step->module().name(), covenary::CaptureModule::consent);
  });
}

std::vector<Instruction> ClassicNavigator::instructionsToPrefetch() const {
  // Gives at most one instruction, unlike prefetch, which returns all that remain.
  if (!currentInstruction_ || !currentInstruction_->next) return {};
  return {currentInstruction_->next->value};
}

platform::Channel<CaptureInstruction> ClassicNavigator::instructions(std::stop_token) {
  platform::Channel<CaptureInstruction> channel;
  // Copied out under the lock so that the message can be logged after its release.
  std::optional<std::string> first;
  {
    // Yielding under the lock keeps the elements in the order of the moves.
    std::lock_guard lock(mutex_);
    // The kept channel and the returned one must be the same stream, as next yields through the
    // first and the caller reads from the second. A later call replaces it, and further moves go
    // to the newer channel.
    instructionContinuation_ = channel;
    if (currentInstruction_) {
      first = currentInstruction_->value.id;
      channel.yield(CaptureInstruction::next(currentInstruction_->value, instructionsToPrefetch()));
    } else {
      // Reached before initialize has run or after the last move; the stream then holds just the
      // finish element.
      channel.yield(CaptureInstruction::finish(Instruction::complete()));
      channel.finish();
    }
  }
  if (first) {
    logger_->debug([&] { return "Yielding first instruction: ID = " + *first; });
  } else {
    logger_->debug("No current instruction found, finishing.");
  }
  return channel;
}

// For a list of document and NFC, instructions yields document with NFC to prepare, the first call
// here yields NFC with nothing to prepare, and the second yields finish.
void ClassicNavigator::next(std::stop_token) {
  std::optional<std::string> moved;
  {
    std::lock_guard lock(mutex_);
    if (currentInstruction_ && currentInstruction_->next) {
      // The position moves even when no channel is open; a channel opened later starts from the
      // node reached.
      currentInstruction_ = currentInstruction_->next;
      moved = currentInstruction_->value.id;
      if (instructionContinuation_) {
        instructionContinuation_->yield(
            CaptureInstruction::next(currentInstruction_->value, instructionsToPrefetch()));
      }
    } else {
      if (instructionContinuation_) {
        instructionContinuation_->yield(CaptureInstruction::finish(Instruction::complete()));
        instructionContinuation_->finish();
      }
      // A null position marks the end: store then keeps nothing, prefetch returns an empty list
      // and a new channel finishes at once.
      currentInstruction_ = nullptr;
    }
  }
  if (moved) {
    logger_->debug([&] { return "Moving to next instruction: ID = " + *moved; });
  } else {
    logger_->debug("No more instructions, finishing.");
  }
}

std::vector<Instruction> ClassicNavigator::prefetch(std::stop_token) {
  std::lock_guard lock(mutex_);
  if (!currentInstruction_) return {};
  return currentInstruction_->nextNodesAsArray();
}

// Takes what it needs from the list under the navigator's mutex, releases it, and only then enters
// the output store's lock, so the two are not nested here.
void ClassicNavigator::store(const JSON& output, ModuleOptions, std::stop_token) {
  std::optional<Instruction> instruction;
  std::optional<std::string> documentKey;
  {
    std::lock_guard lock(mutex_);
    if (currentInstruction_) {
      instruction = currentInstruction_->value;
      // The NFC step stands right behind the Document step it reads.
      const Node previous = currentInstruction_->movePrevious();
      // Worked out for every module but used just for NFC output. Without a document directly
      // before, the key stays empty and the merge throws.
      if (previous && isModule(previous->value.module.name(), covenary::CaptureModule::document)) {
        documentKey = previous->value.id;
      }
    }
  }
  if (!instruction) {
    logger_->debug("Cannot store result, no current instruction available.");
    return;
  }
  logger_->debug([&] {
    return "Storing result for instruction " + instruction->id + ": " + outputOutline(output) + ".";
  });
  const std::string& module = instruction->module.name();
  outputStore_->withLock([&](auto& outputs) {
    if (!isModule(module, covenary::CaptureModule::nfc)) {
      // An earlier output under the same id is replaced.
      outputs[instruction->id] = StoredOutput{module, output};
      return;
    }
    // The merge throws when the key is missing, so the dereference below is reached only with a
    // key, and a failure leaves the stored document output untouched. Reading and writing under
    // one lock keeps other writers out in between.
    const JSON merged = mapToJSON(mergeNFCOutput(outputs, documentKey, output),
                                  platform::JSONEncoder(), platform::JSONDecoder());
    // Filed as a document output, so that completeData maps it to a document result.
    outputs[*documentKey] =
        StoredOutput{std::string(platform::rawValue(covenary::CaptureModule::document)), merged};
  });
}

covenary::DocumentModuleOutput ClassicNavigator::mergeNFCOutput(
    const std::map<std::string, StoredOutput>& outputs,
    const std::optional<std::string>& documentKey, const JSON& nfcOutput) {
  // No key and a key without an entry both end at the same error.
  const auto entry = documentKey ? outputs.find(*documentKey) : outputs.end();
  if (entry == outputs.end()) {
    throw genericError("Failed to decode document output, when storing NFC output");
  }
  const auto stored = decodeOptional<covenary::DocumentModuleOutput>(entry->second.output);
  if (!stored) throw genericError("Failed to decode document output, when storing NFC output");
  const auto nfc = decodeOptional<covenary::NfcNFCModuleOutput>(nfcOutput);
  if (!nfc) throw genericError("Failed to decode NFC output when storing result");

  // Members are copied one by one, so one added to the contract must be added here too, or it is
  // lost once a chip has been read.
  covenary::DocumentModuleOutput merged;
  merged.documentType = stored->documentType;
  merged.documentVersion = stored->documentVersion;
  merged.issuingCountry = stored->issuingCountry;
  merged.sides = stored->sides;
  covenary::DocumentNFC chip;
  // Chip data from the document module is carried over first; the key is then set from the NFC
  // output's id.
  if (stored->nfc) copyChipAccessData(*stored->nfc, chip);
  chip.key = nfc->id;
  merged.nfc = std::move(chip);
  return merged;
}

std::map<std::string, StoredOutput> ClassicNavigator::storedOutputs() const {
  // The copy is made under the store's lock, so callers can work on it without holding that lock.
  return outputStore_->withLock([](const auto& stored) { return stored; });
}

portica::Callbacks::CaptureResults ClassicNavigator::completeData(std::stop_token) {
  const auto outputs = storedOutputs();
  portica::Callbacks::CaptureResults results;
  // A chip that was read shows up inside its document's result, not under a key of its own.
  for (const auto& [key, stored] : outputs) {
    if (auto result = resultOf(stored)) results.emplace(key, std::move(result));
  }
  return results;
}

}  // namespace core
