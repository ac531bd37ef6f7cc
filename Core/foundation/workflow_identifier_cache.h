#pragma once
// The workflow of the run being worked on, as the last fetched workflow run
// named it; absent until the first run has been fetched. One per run. Read
// and written from any thread.

#include <optional>
#include <string>

#include "Core/foundation/locked.h"

namespace core {

class WorkflowIdentifierCache {
 public:
  std::optional<std::string> workflowId() const {
    return workflowId_.withLock([](const auto& value) { return value; });
  }
  void setWorkflowId(std::optional<std::string> workflowId) {
    workflowId_.withLock([&](auto& value) { value = std::move(workflowId); });
  }

 private:
  mutable Locked<std::optional<std::string>> workflowId_{std::nullopt};
};

}  // namespace core
