/*
 * Turns a step into one instruction, or two for a Document step with NFC, chosen by the step's
 * concrete type. Configurations become JSON while building, with a fallback value when that fails.
 * Inputs are providers that run later, so their errors surface then and not here. The NFC provider
 * shares the output store with the navigator and needs the document output to be there, under the
 * Document step's key, before it runs.
 */
#include "Core/workflow/classic_instruction_builder.h"

#include <exception>
#include <string>
#include <utility>

#include "Core/foundation/json_mapping.h"
#include "Core/runtime/chip_access_data.h"
#include "Core/workflow/document_configuration_mapper.h"
#include "module-contracts/capture_module.h"
#include "module-contracts/document_module_input.h"
#include "module-contracts/document_module_output.h"
#include "module-contracts/nfc_module.h"
#include "module-contracts/welcome_module.h"
#include "platform/coding/coding.h"
#include "public-api/idv_error.h"
#include "public-api/welcome.h"

namespace core {

namespace {

template <class T>
JSON toJSON(const T& value) {
  return mapToJSON(value, platform::JSONEncoder(), platform::JSONDecoder());
}

// Falls back without a record: building never fails.
template <class T>
JSON toJSONOr(const T& value, JSON fallback) {
  try {
    return toJSON(value);
  } catch (const std::exception&) {
    return fallback;
  }
}

// Every step kind writes its options under "options", with its own rules.
JSON optionsJSON(const portica::Step& step) {
  // Holds just a reference to the step, which is enough because encoding ends before this function
  // returns.
  struct StepCoding {
    const portica::Step& step;
    void encode(platform::Encoder& encoder) const { step.encode(encoder); }
  };
  const JSON encoded = toJSONOr(StepCoding{step}, JSON::null());
  const auto* members = encoded.asObject();
  // Null stands for a step that failed to encode, one that is not an object and one without
  // options.
  if (members == nullptr) return JSON::null();
  const auto options = members->find("options");
  return options == members->end() ? JSON::null() : options->second;
}

std::string moduleName(covenary::CaptureModule module) {
  return std::string(platform::rawValue(module));
}

// The step's key becomes the instruction's id, under which the navigator later stores the output.
Instruction stepInstruction(const portica::Step& step, JSON configuration,
                            Instruction::InputProvider input = nullptr) {
  return Instruction(step.key(), std::nullopt, std::move(configuration), std::move(input),
                     step.module(), WebBridgeVersion::manuallyMapped);
}

// The input of the NFC step: what the document module found out about the
// chip. Read when the NFC module starts, after the document output is stored.
Instruction::InputProvider nfcInput(std::shared_ptr<ClassicOutputStore> outputStore,
                                    std::string documentKey, portica::NFCPolicy policy) {
  // The provider owns its copy of the key and a share of the store, since it runs after the
  // building call has returned.
  return [outputStore = std::move(outputStore), documentKey = std::move(documentKey), policy] {
    // The lock covers just the lookup and the copy; decoding, which may throw, happens after it is
    // released.
    const auto stored = outputStore->withLock([&](const auto& outputs) -> std::optional<JSON> {
      const auto entry = outputs.find(documentKey);
      if (entry == outputs.end()) return std::nullopt;
      return entry->second.output;
    });
    // A missing entry and a stored JSON null both end as no value and give the IdvError below.
    // Output of the wrong shape lets the decoder's error through instead.
    const auto output = stored ? mapToCodable<std::optional<covenary::DocumentModuleOutput>>(
                                     *stored, platform::JSONEncoder(), platform::JSONDecoder())
                               : std::nullopt;
    if (!output) {
      throw portica::IdvError(portica::IdvErrorType::genericException,
                              "Failed to decode document output, when processing NFC step",
                              platform::UUID());
    }
    return toJSON(nfcModuleInput(*output, policy == portica::NFCPolicy::required));
  };
}

}  // namespace

ClassicInstructionBuilder::ClassicInstructionBuilder(
    std::shared_ptr<const Logging> logger, std::vector<std::shared_ptr<const portica::Step>> steps,
    std::shared_ptr<ClassicOutputStore> outputStore)
    : logger_(std::move(logger)), steps_(std::move(steps)), outputStore_(std::move(outputStore)) {}

std::vector<Instruction> ClassicInstructionBuilder::buildInstructions(
    const portica::Step& step) const {
  logger_->debug([&] { return "Building instruction for step " + step.module().name() + "."; });
  if (const auto* document = dynamic_cast<const portica::Document*>(&step)) {
    return buildDocumentInstructions(*document);
  }
  if (dynamic_cast<const portica::Welcome*>(&step) != nullptr) {
    return {stepInstruction(step, welcomeConfiguration())};
  }
  if (const auto* proofOfAddress = dynamic_cast<const portica::ProofOfAddress*>(&step)) {
    covenary::ProofOfAddressModuleConfiguration configuration;
    configuration.filter = mapProofOfAddressFilter(proofOfAddress->options());
    return {stepInstruction(step, toJSONOr(configuration, JSON::emptyObject()))};
  }
  // The remaining step kinds are configured by their own encoded options.
  return {stepInstruction(step, optionsJSON(step))};
}

std::vector<Instruction> ClassicInstructionBuilder::buildDocumentInstructions(
    const portica::Document& step) const {
  const JSON configuration =
      toJSONOr(DocumentConfigurationMapper().configuration(step.options()), JSON::null());
  std::vector<Instruction> instructions{stepInstruction(step, configuration, [] {
    covenary::DocumentModuleInput input;
    input.taskId = "";
    return toJSON(input);
  })};
  const portica::NFCPolicy policy = step.options().nfcPolicy;
  if (policy != portica::NFCPolicy::disabled) {
    // The NFC instruction has the module's name as its id, not a step key, and shares the
    // document's configuration. It must stay directly behind the document instruction, because the
    // navigator looks one node back to find the document that the chip output belongs to.
    const std::string nfc = moduleName(covenary::CaptureModule::nfc);
    instructions.emplace_back(nfc, std::nullopt, configuration,
                              nfcInput(outputStore_, step.key(), policy),
                              portica::Module::hosted(nfc, "1"), WebBridgeVersion::manuallyMapped);
  }
  return instructions;
}

std::optional<covenary::ProofOfAddressFilter> ClassicInstructionBuilder::mapProofOfAddressFilter(
    const portica::ProofOfAddress::ProofOfAddressOptions& options) const {
  // No filtering gives no filter, whereas a filtering whose types all fail to map gives a filter
  // with an empty list.
  if (!options.proofOfAddressFiltering) return std::nullopt;
  std::vector<covenary::ProofOfAddressSelection> include;
  for (const auto& selection : options.proofOfAddressFiltering->include) {
    const std::string_view raw = platform::rawValue(selection.proofOfAddressType);
    // The public and the contract type are matched by raw value, so a new public type needs the
    // same raw value in the contract.
    const auto type = platform::fromRawValue<covenary::ProofOfAddressType>(raw);
    if (!type) {
      logger_->error([&] { return "❗️ Failed to map POA type '" + std::string(raw) + "'"; });
      continue;
    }
    // The last member is true just when no country is given: a selection with country "FRA" gets
    // false, one without a country gets true.
    include.push_back({*type, selection.issuingCountry, !selection.issuingCountry.has_value()});
  }
  return covenary::ProofOfAddressFilter{std::move(include)};
}

JSON ClassicInstructionBuilder::welcomeConfiguration() const {
  covenary::WelcomeModuleConfiguration configuration;
  std::vector<covenary::CaptureModule> modules;
  // Reads the integrator's steps, so a consent step that the navigator puts in is not listed.
  // Modules whose names the contracts do not know are skipped.
  for (const auto& step : steps_) {
    if (const auto module =
            platform::fromRawValue<covenary::CaptureModule>(step->module().name())) {
      modules.push_back(*module);
    }
  }
  configuration.modules = std::move(modules);
  configuration.variant = covenary::WelcomeVariant::classic;
  return toJSONOr(configuration, JSON::emptyObject());
}

}  // namespace core
