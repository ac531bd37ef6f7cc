#pragma once
// Workflow task identifiers and configuration carried by bootstrap payloads.

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "platform/coding/coding_fields.h"
#include "public-api/json_any.h"

namespace portica {

// The task of a workflow payload: both identifiers required.
struct TalvenTask {
  std::string taskDefinitionId;
  std::string taskId;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("taskDefinitionId", &TalvenTask::taskDefinitionId),
                      platform::field("taskId", &TalvenTask::taskId)};
  }
};

// The identifiers a classic payload may carry; each may be absent.
struct TalvenTaskInfo {
  std::optional<std::string> taskDefinitionId;
  std::optional<std::string> taskId;
  std::optional<std::string> workflowRunId;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("taskDefinitionId", &TalvenTaskInfo::taskDefinitionId),
                      platform::field("taskId", &TalvenTaskInfo::taskId),
                      platform::field("workflowRunId", &TalvenTaskInfo::workflowRunId)};
  }
};

struct Talven {
  std::map<std::string, JSONAny> configuration;
  TalvenTask task;
  std::string workflowRunId;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("configuration", &Talven::configuration),
                      platform::field("task", &Talven::task),
                      platform::field("workflowRunId", &Talven::workflowRunId)};
  }
};

}  // namespace portica
