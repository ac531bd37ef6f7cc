#pragma once
// The gateway to a workflow run on the service: the next task (waiting while
// the run has none), the workflow's settings for the kit, and the
// completion of a task. Every operation blocks; a stop request ends its
// waits and requests at once.

#include <stop_token>
#include <string>
#include <variant>
#include <vector>

#include "Core/foundation/json.h"
#include "Core/workflow/complete_task_request.h"
#include "Core/workflow/sdk_workflow_config.h"
#include "Core/workflow/workflow_run.h"

namespace core {

struct WorkflowRunTaskResult {
  // The device has a task to do; `remaining` in the service's order.
  struct Next {
    WorkflowRun::ApplicantTask task;
    std::vector<WorkflowRun::ApplicantTask> remaining;
  };
  // The run's interactive tasks are over.
  struct Finished {};

  std::variant<Next, Finished> value;
};

class WorkflowRunRepository {
 public:
  virtual ~WorkflowRunRepository() = default;

  // Polls until the run has a current task or has ended. Fails with
  // WorkflowRunError for an abandoned run or one in error, with the API
  // client's error, or with CancellationError on a stop request.
  virtual WorkflowRunTaskResult task(std::stop_token stopToken) const = 0;
  // Reads the run, then its workflow's settings.
  virtual SDKWorkflowConfig sdkWorkflowConfiguration(std::stop_token stopToken) const = 0;
  virtual CompleteWorkflowTask completeTask(const std::string& taskId, const JSON& data,
                                            std::stop_token stopToken) const = 0;
};

}  // namespace core
