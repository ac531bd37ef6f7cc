#pragma once
// How the run's steps are decided: a list of steps, or a workflow.

#include <optional>
#include <vector>

#include "analytics-events/analytics_module.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"
#include "platform/coding/uuid.h"

namespace eventline {

class OrchestrationConfiguration {
 public:
  // The same cases as AnalyticsModule; the kit builds them from module names.
  enum class Steps { EVENTLINE_ANALYTICS_MODULE_CASES(PLATFORM_ENUM_CASE) };

  OrchestrationConfiguration(std::optional<std::vector<Steps>> steps,
                             std::optional<platform::UUID> workflowId,
                             std::optional<bool> usesWorkflowConfiguration);

  void encode(platform::Encoder& encoder) const;

 private:
  std::optional<std::vector<Steps>> steps_;
  std::optional<platform::UUID> workflowId_;
  std::optional<bool> usesWorkflowConfiguration_;
};

PLATFORM_RAW_VALUES(OrchestrationConfiguration::Steps, EVENTLINE_ANALYTICS_MODULE_CASES)

}  // namespace eventline
