/*
 * Lets a test describe a run as a list of states and poll it over real requests. The state helpers
 * feed workflowRun, which gives the run the id in kRunId; repository() asks for that same id, so
 * the two meet at kRunPath. A test adds runs or scripted answers to the rig's service, acts
 * through a repository, then reads the received requests and the cache. Repositories made by one
 * rig share its client and cache.
 */
#pragma once
// Shared pieces of the workflow tests: the local service with the kit's API
// client and task-id store wired as the kit wires them, and readable views
// of what the service received.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Core/foundation/workflow_identifier_cache.h"
#include "Core/network/tests/network_test_support.h"
#include "Core/network/workflow_task_id_store.h"
#include "Core/workflow/api_workflow_run_repository.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core::testing {

inline constexpr const char* kRunId = "run-1";
inline constexpr const char* kRunPath = "/v3.6/workflow_runs/run-1";

// The task id goes in as it is, so one that needs escaping must be passed already escaped.
inline std::string completionPath(const std::string& taskId) {
  return std::string(kRunPath) + "/tasks/" + taskId + "/complete";
}

class WorkflowServiceRig {
 public:
  // The order matters: the token is made from the started service's URL, and the client from the
  // token.
  WorkflowServiceRig() {
    service.start();
    token = makeToken(service.baseURL());
    client = makePralixNetworkClient(token, sleeper.sleeper(), taskIdStore);
  }

  // The short default keeps polling tests quick; the stop tests pass a long interval instead.
  std::shared_ptr<ApiWorkflowRunRepository> repository(
      std::chrono::nanoseconds interval = std::chrono::milliseconds(1)) {
    return std::make_shared<ApiWorkflowRunRepository>(kRunId, client, interval, cache);
  }

  // "GET /v3.6/workflow_runs/run-1", one line per request received.
  std::vector<std::string> requestLines() const {
    std::vector<std::string> lines;
    for (const auto& request : service.requests()) {
      lines.push_back(request.method + " " + request.path);
    }
    return lines;
  }

  sandbox::SandboxService service;
  RecordingSleeper sleeper;
  SDKToken token;
  std::shared_ptr<WorkflowTaskIdStore> taskIdStore = std::make_shared<WorkflowTaskIdStore>();
  std::shared_ptr<PralixNetworkClient> client;
  std::shared_ptr<WorkflowIdentifierCache> cache = std::make_shared<WorkflowIdentifierCache>();
};

// Config and input are JSON text, not plain strings.
inline sandbox::SandboxTask sandboxTask(std::string id, std::string taskDefId,
                                        std::string config = "{}", std::string input = "{}") {
  return sandbox::SandboxTask{std::move(id), std::move(taskDefId), std::move(config),
                              std::move(input)};
}

inline sandbox::SandboxRunState waitingState() {
  return sandbox::SandboxRunState{};
}

// The status is always "running"; change it on the returned state for other cases.
inline sandbox::SandboxRunState taskState(sandbox::SandboxTask current,
                                          std::vector<sandbox::SandboxTask> remaining = {}) {
  return sandbox::SandboxRunState{"running", std::move(current), std::move(remaining)};
}

inline sandbox::SandboxRunState endState(std::string status) {
  return sandbox::SandboxRunState{std::move(status), std::nullopt, {}};
}

inline sandbox::SandboxWorkflowRun workflowRun(std::vector<sandbox::SandboxRunState> states) {
  sandbox::SandboxWorkflowRun run;
  run.id = kRunId;
  run.workflowId = "workflow-1";
  run.workflowVersionId = 7;
  run.states = std::move(states);
  return run;
}

}  // namespace core::testing
