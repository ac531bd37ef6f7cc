/*
 * Reads and advances one workflow run through the API client, with the run's id fixed at
 * construction. task polls the run until it offers a task or ends, and sdkWorkflowConfiguration
 * fetches the run first to learn which workflow and version to ask about. Both go through
 * fetchWorkflowRun, which also refreshes the shared identifier cache. Requests go through
 * sendStoppable, so a stopped caller sees CancellationError.
 */
#include "Core/workflow/api_workflow_run_repository.h"

#include <utility>

#include "Core/workflow/workflow_run_error.h"
#include "Core/workflow/workflow_run_request.h"
#include "platform/dispatch/cancellation_error.h"
#include "platform/dispatch/sleep.h"

namespace core {

namespace {

// A request cut short by a stop reports the stop, whatever the client made
// of it (the session's cancelled request is a URLError).
template <class Response>
Response sendStoppable(const PralixNetworking& client, const PralixRequest& request,
                       std::stop_token stopToken) {
  // The token is checked only after a failure: a response that arrives despite a stop is still
  // returned, and an error without a stop passes through unchanged.
  try {
    return client.send<Response>(request, stopToken);
  } catch (...) {
    if (stopToken.stop_requested()) throw platform::CancellationError();
    throw;
  }
}

}  // namespace

ApiWorkflowRunRepository::ApiWorkflowRunRepository(
    std::string workflowRunId, std::shared_ptr<const PralixNetworking> apiClient,
    std::chrono::nanoseconds pollingInterval,
    std::shared_ptr<WorkflowIdentifierCache> workflowIdentifierCache)
    : workflowRunId_(std::move(workflowRunId)),
      apiClient_(std::move(apiClient)),
      pollingInterval_(pollingInterval),
      workflowIdentifierCache_(std::move(workflowIdentifierCache)) {}

WorkflowRun ApiWorkflowRunRepository::fetchWorkflowRun(std::stop_token stopToken) const {
  auto run = sendStoppable<WorkflowRun>(*apiClient_, WorkflowRunRequest(workflowRunId_), stopToken);
  // The cache is optional. It is written only after a successful fetch, so a failed one leaves the
  // earlier id in place.
  if (workflowIdentifierCache_) workflowIdentifierCache_->setWorkflowId(run.workflowId);
  return run;
}

WorkflowRunTaskResult ApiWorkflowRunRepository::task(std::stop_token stopToken) const {
  for (;;) {
    // Nothing more is sent once the caller has stopped.
    if (stopToken.stop_requested()) throw platform::CancellationError();
    auto run = fetchWorkflowRun(stopToken);
    switch (run.interactiveTasksStatus) {
      case WorkflowRun::InteractiveTasksStatus::running:
        // A running run may have no current task yet; it is then asked for again after the polling
        // interval. Otherwise the task and those remaining are moved out of the local run.
        if (run.currentApplicantTask) {
          return {WorkflowRunTaskResult::Next{std::move(*run.currentApplicantTask),
                                              std::move(run.remainingApplicantTasks)}};
        }
        platform::sleepFor(pollingInterval_, stopToken);
        break;
      case WorkflowRun::InteractiveTasksStatus::finished:
        return {WorkflowRunTaskResult::Finished{}};
      case WorkflowRun::InteractiveTasksStatus::abandoned:
        // Abandoned and failed runs leave the loop as errors, so a caller gets a result only for a
        // next task or a finished run.
        throw WorkflowRunError(WorkflowRunError::Code::abandoned);
      case WorkflowRun::InteractiveTasksStatus::error:
        throw WorkflowRunError(WorkflowRunError::Code::error);
    }
  }
}

SDKWorkflowConfig ApiWorkflowRunRepository::sdkWorkflowConfiguration(
    std::stop_token stopToken) const {
  // The configuration request needs both ids from the run, so this costs two requests, and a
  // failure of the first prevents the second.
  const auto run = fetchWorkflowRun(stopToken);
  return sendStoppable<SDKWorkflowConfig>(
      *apiClient_, SDKWorkflowConfigRequest(run.workflowId, run.workflowVersionId), stopToken);
}

CompleteWorkflowTask ApiWorkflowRunRepository::completeTask(const std::string& taskId,
                                                            const JSON& data,
                                                            std::stop_token stopToken) const {
  // Sends the completion once, without a retry or a new fetch of the run; the next task comes from
  // a later call of task.
  return sendStoppable<CompleteWorkflowTask>(
      *apiClient_, CompleteTaskRequest(workflowRunId_, taskId, CompleteData{data}), stopToken);
}

}  // namespace core
