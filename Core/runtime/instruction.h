#pragma once
// One step to run: which module, with what configuration, and how to get its
// input. The input is a closure so that a navigator can announce a step
// before its input may be read; only the executor that runs it asks.

#include <functional>
#include <optional>
#include <string>

#include "Core/foundation/json.h"
#include "Core/runtime/web_bridge_version.h"
#include "module-contracts/capture_module.h"
#include "public-api/module.h"

namespace core {

struct Instruction {
  // May throw; absent when the module takes no input.
  using InputProvider = std::function<JSON()>;

  Instruction(std::string id, std::optional<std::string> taskDefinitionId, JSON configuration,
              InputProvider input, portica::Module module, WebBridgeVersion webBridgeVersion);
  // The capture module's raw value as id and hosted module name, version "1".
  Instruction(covenary::CaptureModule captureModule, JSON configuration, InputProvider input,
              WebBridgeVersion webBridgeVersion);

  std::string id;
  std::optional<std::string> taskDefinitionId;
  JSON configuration;
  InputProvider inputJSON;
  portica::Module module;
  WebBridgeVersion webBridgeVersion;

  // JSON null without a closure; the closure's error passes through.
  JSON input() const;

  // Compares the inputs too, by calling both closures; a throwing closure
  // counts as no input.
  friend bool operator==(const Instruction& a, const Instruction& b);

  // "complete" and "consent" are made once per process; a write changes
  // what every later read sees.
  static Instruction& complete();
  static Instruction& consent();
  // Made anew on every call: "welcome" with {"variant": "talven"}.
  static Instruction talvenWelcome();
};

// For log records: the identifier, module and bridge version; never the
// configuration's values or the input.
std::string describe(const Instruction& instruction);

}  // namespace core
