/*
 * Takes over a step list, a workflow id and a flag, each optional, and writes the present ones as
 * one keyed object.
 */
#include "analytics-events/orchestration_configuration.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

OrchestrationConfiguration::OrchestrationConfiguration(
    std::optional<std::vector<Steps>> steps, std::optional<platform::UUID> workflowId,
    std::optional<bool> usesWorkflowConfiguration)
    : steps_(std::move(steps)),
      workflowId_(workflowId),
      usesWorkflowConfiguration_(usesWorkflowConfiguration) {}

void OrchestrationConfiguration::encode(platform::Encoder& encoder) const {
  // The steps are a vector, not a set, so encodeMember hands the list whole to the container
  // instead of adding its elements one by one. An empty list still reaches that call; an absent
  // one is skipped.
  detail::encodeRecord(encoder, *this,
                       platform::field("steps", &OrchestrationConfiguration::steps_),
                       platform::field("workflowId", &OrchestrationConfiguration::workflowId_),
                       platform::field("usesWorkflowConfiguration",
                                       &OrchestrationConfiguration::usesWorkflowConfiguration_));
}

}  // namespace eventline
