#pragma once
// Reads the current state of one workflow run; answered with a WorkflowRun.

#include <string>

#include "Core/network/pralix_request.h"

namespace core {

class WorkflowRunRequest : public PralixRequest {
 public:
  explicit WorkflowRunRequest(std::string workflowRunID)
      : workflowRunID(std::move(workflowRunID)) {}

  std::string workflowRunID;

  PralixPath pralixPath() const override { return PralixPath::workflowTask(workflowRunID); }
};

}  // namespace core
