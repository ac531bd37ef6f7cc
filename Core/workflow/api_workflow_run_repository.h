#pragma once
// The workflow-run gateway over the API client. While the run is running
// without a current task it is read again after each polling interval, with
// no limit: the run decides how long the device waits. Each read stores the
// run's workflow in the identifier cache, when there is one.

#include <chrono>
#include <memory>
#include <string>

#include "Core/foundation/workflow_identifier_cache.h"
#include "Core/network/pralix_networking.h"
#include "Core/workflow/workflow_run_repository.h"

namespace core {

class ApiWorkflowRunRepository final : public WorkflowRunRepository {
 public:
  ApiWorkflowRunRepository(std::string workflowRunId,
                           std::shared_ptr<const PralixNetworking> apiClient,
                           std::chrono::nanoseconds pollingInterval,
                           std::shared_ptr<WorkflowIdentifierCache> workflowIdentifierCache);

  WorkflowRunTaskResult task(std::stop_token stopToken) const override;
  SDKWorkflowConfig sdkWorkflowConfiguration(std::stop_token stopToken) const override;
  CompleteWorkflowTask completeTask(const std::string& taskId, const JSON& data,
                                    std::stop_token stopToken) const override;

 private:
  WorkflowRun fetchWorkflowRun(std::stop_token stopToken) const;

  std::string workflowRunId_;
  std::shared_ptr<const PralixNetworking> apiClient_;
  std::chrono::nanoseconds pollingInterval_;
  std::shared_ptr<WorkflowIdentifierCache> workflowIdentifierCache_;
};

}  // namespace core
