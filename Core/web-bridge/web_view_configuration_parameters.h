#pragma once
// What a hosted module's page is bootstrapped with, derived from the step's
// instruction: a classic step names its module; a workflow task carries the
// service's task identifiers and the run.

#include <optional>
#include <string>
#include <variant>

#include "Core/foundation/json.h"

namespace core {

struct WebSDKConfigurationParameters {
  struct Talven {
    struct Task {
      std::string id;
      std::string definitionId;
    };
    std::string workflowRunID;
    Task task;
    JSON configuration;
  };

  struct Classic {
    std::string module;
    std::string moduleVersion;
    JSON configuration;
    std::optional<std::string> taskDefinitionId;
    std::optional<std::string> taskId;
    std::optional<std::string> workflowRunID;
  };
};

struct WebViewConfigurationParameters {
  struct ManuallyMapped {
    WebSDKConfigurationParameters::Classic parameters;
  };
  struct RawJSON {
    WebSDKConfigurationParameters::Talven parameters;
  };
  std::variant<ManuallyMapped, RawJSON> value;
};

}  // namespace core
