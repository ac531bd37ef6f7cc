/*
 * Builds instructions, compares them and describes them for logs. The capture-module constructor
 * delegates to the full one, and the ready-made steps at the end go through it. The input stays a
 * closure throughout: it runs when input() is called, which equality does as well, while describe
 * leaves it alone.
 */
#include "Core/runtime/instruction.h"

#include <exception>

#include "module-contracts/welcome_module.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"

namespace core {

Instruction::Instruction(std::string id, std::optional<std::string> taskDefinitionId,
                         JSON configuration, InputProvider input, portica::Module module,
                         WebBridgeVersion webBridgeVersion)
    : id(std::move(id)),
      taskDefinitionId(std::move(taskDefinitionId)),
      configuration(std::move(configuration)),
      inputJSON(std::move(input)),
      module(std::move(module)),
      webBridgeVersion(webBridgeVersion) {}

// The raw value serves twice, as id and as hosted module name, and there is no task definition id.
// The welcome module, for example, gets id "welcome" and module hosted("welcome", "1").
Instruction::Instruction(covenary::CaptureModule captureModule, JSON configuration,
                         InputProvider input, WebBridgeVersion webBridgeVersion)
    : Instruction(std::string(platform::rawValue(captureModule)), std::nullopt,
                  std::move(configuration), std::move(input),
                  portica::Module::hosted(std::string(platform::rawValue(captureModule)), "1"),
                  webBridgeVersion) {}

JSON Instruction::input() const {
  return inputJSON ? inputJSON() : JSON::null();
}

namespace {

// No value is distinct from JSON null: two throwing closures compare equal, but a throwing closure
// differs from an absent one, which yields null.
std::optional<JSON> inputOrNone(const Instruction& instruction) {
  try {
    return instruction.input();
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

// The && chain stops at the first difference, so the closures run only when id, task definition id
// and configuration already match. They run before the module is compared, so their side effects
// and cost can occur even for unequal instructions.
bool operator==(const Instruction& a, const Instruction& b) {
  return a.id == b.id && a.taskDefinitionId == b.taskDefinitionId &&
         a.configuration == b.configuration && inputOrNone(a) == inputOrNone(b) &&
         a.module == b.module && a.webBridgeVersion == b.webBridgeVersion;
}

// The local static is built on first use and handed out by reference, so a caller that wants a
// variation must copy it first.
Instruction& Instruction::complete() {
  static Instruction instruction(covenary::CaptureModule::complete, JSON::null(), nullptr,
                                 WebBridgeVersion::manuallyMapped);
  return instruction;
}

Instruction& Instruction::consent() {
  static Instruction instruction(covenary::CaptureModule::consent, JSON::null(), nullptr,
                                 WebBridgeVersion::manuallyMapped);
  return instruction;
}

Instruction Instruction::talvenWelcome() {
  JSON configuration = JSON::emptyObject();
  try {
    covenary::WelcomeModuleConfiguration welcome;
    welcome.variant = covenary::WelcomeVariant::talven;
    // The typed configuration becomes JSON by encoding and decoding it again. The assignment
    // happens only after both succeed, so a failure leaves the empty object set above.
    configuration = platform::JSONDecoder().decode<JSON>(platform::JSONEncoder().encode(welcome));
  } catch (const std::exception&) {
    // A welcome without its variant still opens the flow.
  }
  return Instruction(covenary::CaptureModule::welcome, std::move(configuration), nullptr,
                     WebBridgeVersion::manuallyMapped);
}

// The task definition id appears only when present. An instruction made from the welcome capture
// module starts "Instruction(id: welcome, module: hosted(welcome, 1)" and ends with the bridge
// version.
std::string describe(const Instruction& instruction) {
  std::string text = "Instruction(id: " + instruction.id;
  if (instruction.taskDefinitionId) text += ", taskDefinitionId: " + *instruction.taskDefinitionId;
  if (const auto* hosted = std::get_if<portica::Module::Hosted>(&instruction.module.value)) {
    text += ", module: hosted(" + hosted->module + ", " + hosted->version + ")";
  } else {
    text += ", module: external(" + instruction.module.name() + ")";
  }
  text +=
      ", webBridgeVersion: " + std::string(platform::rawValue(instruction.webBridgeVersion)) + ")";
  return text;
}

}  // namespace core
