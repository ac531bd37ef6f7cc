#pragma once
// How the run's steps are decided: the steps of a classic run, or the
// workflow of a workflow run.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "Core/foundation/workflow_identifier_cache.h"
#include "analytics-events/orchestration_configuration.h"
#include "public-api/step.h"

namespace core {

// The step kind analytics names a module by: the module name with its first
// letter in upper case ("faceMotion" is "FaceMotion"), except for the names
// that rule gets wrong ("nfc" is "NFC"). None for any other name.
std::optional<eventline::OrchestrationConfiguration::Steps> orchestrationStep(
    std::string_view moduleName);

struct OrchestrationConfigHelper {
  // The steps of a classic run; absent in a workflow run.
  std::optional<std::vector<std::shared_ptr<const portica::Step>>> steps;
  // Present only in a workflow run.
  std::shared_ptr<const WorkflowIdentifierCache> workflowIdentifierCache;

  // Steps: the known step kinds in order (modules given by address and
  // unknown names left out). Otherwise the cached workflow identifier when
  // it is a UUID. Never whether the workflow configuration is used.
  eventline::OrchestrationConfiguration makeOrchestrationConfiguration() const;
};

}  // namespace core
