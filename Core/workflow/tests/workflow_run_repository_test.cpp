// The workflow-run gateway against the local service: polling while the run
// has no task, the run's end states, the workflow configuration, task
// completions, and stops that end a poll at once.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "Core/network/max_retry_attempts_reached_error.h"
#include "Core/network/network_error.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "Core/workflow/tests/workflow_test_support.h"
#include "Core/workflow/workflow_run_error.h"
#include "platform/dispatch/cancellation_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::kRunPath;

// googletest builds a new fixture for each test, so every test has its own service, client and
// cache, and request counts start at zero.
class WorkflowRunRepositoryTest : public ::testing::Test {
 protected:
  testing::WorkflowServiceRig rig;
};

TEST_F(WorkflowRunRepositoryTest, PollsUntilTheRunHasATaskAndHandsItOutWithTheRemainingOnes) {
  // The states are answered one per poll: two without a task, then one with t1, which is why three
  // requests are expected below. A fourth would mean polling went on after a task was found.
  rig.service.addWorkflowRun(testing::workflowRun(
      {testing::waitingState(), testing::waitingState(),
       testing::taskState(testing::sandboxTask("t1", "upload_face_photo"),
                          {testing::sandboxTask("t2", "b"), testing::sandboxTask("t3", "a")})}));
  // The empty braces make a stop token that can never be stopped, so this call ends only with a
  // result or an error.
  const auto result = rig.repository()->task({});
  // get_if gives null when the result holds another alternative, so the assertion has to end the
  // test before next is dereferenced.
  const auto* next = std::get_if<WorkflowRunTaskResult::Next>(&result.value);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->task.id, "t1");
  ASSERT_EQ(next->remaining.size(), 2u);
  EXPECT_EQ(next->remaining[0].id, "t2");
  EXPECT_EQ(next->remaining[1].id, "t3");
  EXPECT_EQ(rig.service.requests(kRunPath).size(), 3u);
  // The id comes from the polled run and lands in the cache that the rig shares with its
  // repositories.
  EXPECT_EQ(rig.cache->workflowId(), "workflow-1");
}

TEST_F(WorkflowRunRepositoryTest, ReadsARunWrittenInCamelCase) {
  auto run = testing::workflowRun(
      {testing::taskState(testing::sandboxTask("t1", "retry", R"({"capture_module": {}})"))});
  // Switches the service's key style for the run. The "capture_module" key inside the config is
  // data and must still arrive in snake case.
  run.camelCaseKeys = true;
  rig.service.addWorkflowRun(run);
  const auto result = rig.repository()->task({});
  const auto* next = std::get_if<WorkflowRunTaskResult::Next>(&result.value);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->task.taskDefId, "retry");
  EXPECT_EQ(next->task.config, JSON::object({{"capture_module", JSON::emptyObject()}}));
  // Asserted, not just expected, because the next line indexes the first request.
  ASSERT_EQ(rig.service.requests(kRunPath).size(), 1u);
  EXPECT_NE(rig.service.requests(kRunPath)[0].path.find("run-1"), std::string::npos);
}

TEST_F(WorkflowRunRepositoryTest, AFinishedRunIsFinishedEvenWithACurrentTask) {
  auto finished = testing::taskState(testing::sandboxTask("t1", "retry"));
  // taskState always sets "running", so the status is overwritten to get a finished run that still
  // has a task. The status must win: handing out t1 here would restart work on a run that is over.
  finished.status = "finished";
  rig.service.addWorkflowRun(testing::workflowRun({testing::waitingState(), finished}));
  const auto result = rig.repository()->task({});
  EXPECT_TRUE(std::holds_alternative<WorkflowRunTaskResult::Finished>(result.value));
  EXPECT_EQ(rig.service.requests(kRunPath).size(), 2u);
}

// A status as the service sends it, with the error code and the flow-state reason it must lead to.
struct RunEndRow {
  std::string name;
  std::string status;
  WorkflowRunError::Code code;
  FlowStateReason::Error reason;
};

// Joining the plain fixture with WithParamInterface gives each row the rig as well as its
// parameter.
class WorkflowRunEndTest : public WorkflowRunRepositoryTest,
                           public ::testing::WithParamInterface<RunEndRow> {};

TEST_P(WorkflowRunEndTest, FailsWithTheRunsErrorAndItsFlowStateReason) {
  // The waiting state comes first so that the failure is met on a later poll, not only on the
  // first. Two requests in total show that the poll neither stops early nor tries again after the
  // end state.
  rig.service.addWorkflowRun(
      testing::workflowRun({testing::waitingState(), testing::endState(GetParam().status)}));
  const auto error = testing::failureOf([&] { rig.repository()->task({}); });
  const auto* runError = testing::as<WorkflowRunError>(error);
  ASSERT_NE(runError, nullptr);
  EXPECT_EQ(runError->code(), GetParam().code);
  EXPECT_EQ(runError->analyticsStateReason(), GetParam().reason);
  // Checks that the error can also be reached through the flow-state event interface, not only by
  // its concrete type.
  EXPECT_NE(dynamic_cast<const FlowStateEventRepresentable*>(runError), nullptr);
  EXPECT_EQ(rig.service.requests(kRunPath).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, WorkflowRunEndTest,
    ::testing::Values(RunEndRow{"Abandoned", "abandoned", WorkflowRunError::Code::abandoned,
                                FlowStateReason::Error::workflowTaskAbandoned},
                      RunEndRow{"Error", "error", WorkflowRunError::Code::error,
                                FlowStateReason::Error::workflowTaskError}),
    kit::testing::RowName());

TEST_F(WorkflowRunRepositoryTest,
       AnUndecodableRunFailsWithTheClientsDecodingErrorAndKeepsTheCache) {
  // Valid JSON with status 200, but the capital in "Running" matches no status. The decoder's own
  // error does not come out as such: the caller sees a NetworkError of kind responseDecodingError.
  // The cache stays empty because there is no decoded run to take an id from.
  rig.service.script("GET", kRunPath,
                     {{200, R"({"id": "r", "workflow_id": "w", "workflow_version_id": 1,
                               "remaining_applicant_tasks": [],
                               "interactive_tasks_status": "Running"})"}});
  const auto error = testing::failureOf([&] { rig.repository()->task({}); });
  const auto* networkError = testing::as<NetworkError>(error);
  ASSERT_NE(networkError, nullptr);
  EXPECT_EQ(networkError->kind(), NetworkError::Kind::responseDecodingError);
  EXPECT_EQ(rig.cache->workflowId(), std::nullopt);
}

TEST_F(WorkflowRunRepositoryTest, ReadsTheWorkflowConfigurationOfTheRunsWorkflowVersion) {
  auto run = testing::workflowRun({testing::waitingState()});
  run.disableWelcomeScreen = true;
  rig.service.addWorkflowRun(run);
  EXPECT_EQ(rig.repository()->sdkWorkflowConfiguration({}), (SDKWorkflowConfig{true, false}));
  // The order is forced by the data: the run must be read first, as its workflow id and version 7
  // make up the second path. A run that is still waiting is enough, since no task is needed for
  // this.
  EXPECT_EQ(rig.requestLines(),
            (std::vector<std::string>{"GET /v3.6/workflow_runs/run-1",
                                      "GET /v3.6/sdk/configuration/ios/workflow-1/7"}));
  EXPECT_EQ(rig.cache->workflowId(), "workflow-1");
}

TEST_F(WorkflowRunRepositoryTest, IdentifiersFromTheServiceStayOnePathSegment) {
  auto run = testing::workflowRun({testing::waitingState()});
  // Unescaped, the slash would add a path segment and the question mark would begin a query.
  // Escaped, "../w?x" becomes "..%2Fw%3Fx", with the dots left as they are, and the script below
  // answers only at that path.
  run.workflowId = "../w?x";
  rig.service.addWorkflowRun(run);
  rig.service.script("GET", "/v3.6/sdk/configuration/ios/..%2Fw%3Fx/7",
                     {{200, R"({"disable_welcome_screen": false,
                               "use_code_configurations": true})"}});
  EXPECT_EQ(rig.repository()->sdkWorkflowConfiguration({}), (SDKWorkflowConfig{false, true}));
  ASSERT_EQ(rig.service.requests().size(), 2u);
  EXPECT_EQ(rig.service.requests()[1].path, "/v3.6/sdk/configuration/ios/..%2Fw%3Fx/7");
}

TEST_F(WorkflowRunRepositoryTest, CompletesATaskWithItsDataKeysUnchanged) {
  rig.service.addWorkflowRun(testing::workflowRun({testing::waitingState()}));
  // The task id has a slash to show that it is escaped too, as "t%2F1". The data mixes key styles,
  // and both must reach the body unchanged; the body lists "a_b" first although it was given
  // second.
  rig.repository()->completeTask(
      "t/1", JSON::object({{"documentType", "passport"}, {"a_b", JSON::array({1, "x"})}}), {});
  const auto requests = rig.service.requests();
  // Completing a task posts straight away, without reading the run first.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/v3.6/workflow_runs/run-1/tasks/t%2F1/complete");
  EXPECT_EQ(requests[0].body, R"({"data":{"a_b":[1,"x"],"documentType":"passport"}})");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
  // The task is named by the path alone; the rig's task-id store is never written in this test.
  EXPECT_FALSE(requests[0].hasHeader("X-PRALIX-WORKFLOW-TASK-ID"));
}

// A body sent with status 200, and whether the completion should count as successful.
struct CompletionAnswerRow {
  std::string name;
  std::string body;
  bool accepted;
};

class TaskCompletionAnswerTest : public WorkflowRunRepositoryTest,
                                 public ::testing::WithParamInterface<CompletionAnswerRow> {};

TEST_P(TaskCompletionAnswerTest, AcceptsAnyJSONAndNothingElse) {
  // The status is 200 in every row, so the body alone decides. Even null passes, since it is JSON;
  // an empty body is not JSON and fails like plain text.
  rig.service.script("POST", testing::completionPath("t1"), {{200, GetParam().body}});
  const auto error =
      testing::failureOf([&] { rig.repository()->completeTask("t1", JSON::array({}), {}); });
  if (GetParam().accepted) {
    EXPECT_EQ(error, nullptr);
  } else {
    const auto* networkError = testing::as<NetworkError>(error);
    ASSERT_NE(networkError, nullptr);
    EXPECT_EQ(networkError->kind(), NetworkError::Kind::responseDecodingError);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, TaskCompletionAnswerTest,
                         ::testing::Values(CompletionAnswerRow{"EmptyObject", "{}", true},
                                           CompletionAnswerRow{"AnyObject", R"({"x": [1]})", true},
                                           CompletionAnswerRow{"Null", "null", true},
                                           CompletionAnswerRow{"EmptyBody", "", false},
                                           CompletionAnswerRow{"Text", "done", false}),
                         kit::testing::RowName());

// One poll on a thread of its own, stopped by the test.
class StoppablePoll {
 public:
  // The lambda holds its own shares of the repository and the promise, so a temporary repository
  // may be passed in. std::jthread hands its stop token to the lambda, which is how stop() reaches
  // the poll. The task itself is discarded; only the end or the failure is passed on.
  explicit StoppablePoll(std::shared_ptr<ApiWorkflowRunRepository> repository) {
    auto promise = std::make_shared<std::promise<void>>();
    result_ = promise->get_future();
    thread_ = std::jthread([repository, promise](std::stop_token stopToken) {
      try {
        repository->task(stopToken);
        promise->set_value();
      } catch (...) {
        // An exception leaving a thread's function would terminate the program, so it is carried
        // to the test through the future.
        promise->set_exception(std::current_exception());
      }
    });
  }

  // Only asks for the stop and returns at once; ended() does the waiting.
  void stop() { thread_.request_stop(); }
  // Whether the poll returned within the patience (a guard, not a measure).
  bool ended() { return result_.wait_for(testing::kRunPatience) == std::future_status::ready; }
  // Call it once, after ended() is true: get() blocks until there is an outcome and then empties
  // the future.
  std::exception_ptr error() {
    return testing::failureOf([&] { result_.get(); });
  }

 private:
  std::future<void> result_;
  // Declared last, so it is destroyed first. Its destructor requests a stop and joins, so a test
  // that leaves early on a failed assertion still ends its poll.
  std::jthread thread_;
};

// The interval outlasts the patience, so only the stop can end the wait.
constexpr std::chrono::minutes kLongInterval{2};

TEST_F(WorkflowRunRepositoryTest, AStopWhileWaitingBetweenPollsEndsTheWaitAndSendsNothingMore) {
  rig.service.addWorkflowRun(testing::workflowRun({testing::waitingState()}));
  StoppablePoll poll(rig.repository(kLongInterval));
  // The cache is written once the answer is read, right before the wait.
  ASSERT_TRUE(testing::eventually([&] { return rig.cache->workflowId().has_value(); }));
  poll.stop();
  ASSERT_TRUE(poll.ended());
  EXPECT_NE(testing::as<platform::CancellationError>(poll.error()), nullptr);
  // Still the one request from before the stop, so the wait was not cut short into another poll.
  EXPECT_EQ(rig.service.requests(kRunPath).size(), 1u);
}

TEST_F(WorkflowRunRepositoryTest, AStopEndsAPollInFlightWithoutAnotherAttempt) {
  rig.service.addWorkflowRun(testing::workflowRun({testing::waitingState()}));
  // The answer is held back for the long interval, so the stop meets a request in flight. Its "{}"
  // would not decode as a run, so a cancellation error also shows that the answer was not used.
  rig.service.script("GET", kRunPath, {sandbox::ScriptedResponse(200, "{}", kLongInterval)});
  StoppablePoll poll(rig.repository(kLongInterval));
  // Stopping before the service has the request would test a different case, with no request
  // counted at all.
  ASSERT_TRUE(testing::eventually([&] { return rig.service.requests(kRunPath).size() == 1; }));
  poll.stop();
  ASSERT_TRUE(poll.ended());
  EXPECT_NE(testing::as<platform::CancellationError>(poll.error()), nullptr);
  // A second request would mean the client took the cancellation for a failure worth retrying.
  EXPECT_EQ(rig.service.requests(kRunPath).size(), 1u);
}

}  // namespace
}  // namespace core
