#pragma once
// A navigator: the source of a flow's instructions and the store of its
// modules' outputs. Navigators serialise their operations (one mutex or
// queue each); every blocking operation ends on a stop request by throwing
// platform::CancellationError.

#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "Core/foundation/json.h"
#include "Core/foundation/module_options.h"
#include "Core/network/sdk_config_response.h"
#include "Core/runtime/capture_instruction.h"
#include "platform/dispatch/channel.h"
#include "public-api/bridge_bootstrap.h"
#include "public-api/callbacks.h"

namespace core {

class Navigating {
 public:
  virtual ~Navigating() = default;

  // A provisional configuration for the run's constructor; never blocks.
  virtual portica::ClientConfiguration preInitialize() = 0;
  // Called once at the start of the run; does not throw.
  virtual portica::ClientConfiguration initialize(const std::optional<SDKConfigResponse>& sdkConfig,
                                                  std::stop_token stopToken) = 0;
  // Called once, after initialize. The first element comes unasked; each
  // next() yields one more; the stream ends after a finish element.
  virtual platform::Channel<CaptureInstruction> instructions(std::stop_token stopToken) = 0;
  virtual void next(std::stop_token stopToken) = 0;
  // What would be announced after the current instruction.
  virtual std::vector<Instruction> prefetch(std::stop_token stopToken) = 0;
  // The current instruction's output, before next().
  virtual void store(const JSON& output, ModuleOptions options, std::stop_token stopToken) = 0;
  // After a finish element: step key -> result, handed to onComplete as is.
  virtual portica::Callbacks::CaptureResults completeData(std::stop_token stopToken) = 0;
};

}  // namespace core
