/*
 * Builds the orchestration part of the analytics context. Steps that are present win over the
 * workflow identifier, so the two are never reported together, and a module or identifier that
 * cannot be read is dropped without an error.
 */
#include "Core/analytics/orchestration_config_helper.h"

#include <string>
#include <utility>

namespace core {

namespace {

using Steps = eventline::OrchestrationConfiguration::Steps;

// Module names whose step kind is not the name with a capital first letter.
constexpr std::pair<std::string_view, Steps> kIrregularStepNames[] = {
    {"nfc", Steps::nfc},
};

}  // namespace

std::optional<eventline::OrchestrationConfiguration::Steps> orchestrationStep(
    std::string_view moduleName) {
  // The table goes first because the capital letter rule would turn "nfc" into "Nfc", which
  // matches no kind.
  for (const auto& [name, kind] : kIrregularStepNames) {
    if (moduleName == name) return kind;
  }
  std::string capitalised(moduleName);
  if (!capitalised.empty() && capitalised[0] >= 'a' && capitalised[0] <= 'z') {
    capitalised[0] = static_cast<char>(capitalised[0] - 'a' + 'A');
  }
  return platform::fromRawValue<Steps>(capitalised);
}

eventline::OrchestrationConfiguration OrchestrationConfigHelper::makeOrchestrationConfiguration()
    const {
  // Tests presence, not content: an empty list of steps is still reported as an empty list.
  if (steps) {
    std::vector<Steps> kinds;
    for (const auto& step : *steps) {
      if (auto kind = orchestrationStep(step->module().name())) kinds.push_back(*kind);
    }
    return eventline::OrchestrationConfiguration(std::move(kinds), std::nullopt, std::nullopt);
  }
  std::optional<platform::UUID> workflowId;
  if (workflowIdentifierCache) {
    if (auto cached = workflowIdentifierCache->workflowId()) {
      workflowId = platform::UUID::fromString(*cached);
    }
  }
  return eventline::OrchestrationConfiguration(std::nullopt, workflowId, std::nullopt);
}

}  // namespace core
