#pragma once
// The identifier of the workflow task being worked on: written by the
// workflow navigator whenever its task changes, read by the API client for
// document-completion and upload requests. One store per process; the last
// value stays after a run ends, until the next run's first task replaces it.
// Safe to use from any thread.

#include <optional>
#include <string>

#include "Core/foundation/locked.h"
#include "Core/network/workflow_task_id_providing.h"

namespace core {

class WorkflowTaskIdStore : public WorkflowTaskIdProviding {
 public:
  void set(std::optional<std::string> taskId);
  // Absent until the first write.
  std::optional<std::string> currentTaskId() const override;

 private:
  mutable Locked<std::optional<std::string>> taskId_{std::nullopt};
};

}  // namespace core
