// Reading a workflow run as the API client does (snake-case decoder): both
// key forms, every status, free-form task JSON kept as sent, and the runs
// that must not decode at all.

#include <gtest/gtest.h>

#include <string>

#include "Core/foundation/json_coders.h"
#include "Core/workflow/complete_task_request.h"
#include "Core/workflow/sdk_workflow_config.h"
#include "Core/workflow/workflow_run.h"
#include "platform/coding/coding.h"
#include "platform/coding/data.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// Nothing is caught here, so text that is not JSON and JSON of the wrong shape both reach the
// caller as a throw. That lets the accepting and the rejecting tests share this one helper.
WorkflowRun decodeRun(const std::string& body) {
  return snakeDecoder().decode<WorkflowRun>(platform::Data::fromString(body));
}

// Encodes with a plain encoder, so the keys come out as the decoded value holds them. Had the
// decoder turned "snake_key" into "snakeKey", the changed key would show in the compared text.
std::string jsonText(const JSON& value) {
  return platform::JSONEncoder().encode(value).toString();
}

// Strings keep their quotes because config and input go through jsonText: a task with id t,
// definition d, config 1 and input "x" reads t(d 1 "x"), so a number and its text form cannot be
// confused.
std::string taskSummary(const WorkflowRun::ApplicantTask& task) {
  return task.id + "(" + task.taskDefId + " " + jsonText(task.config) + " " + jsonText(task.input) +
         ")";
}

// Every field of the run, in one line.
std::string runSummary(const WorkflowRun& run) {
  // The status is printed through rawValue, so the expected lines use the service's own words. An
  // absent current task prints as "none", whether its key was null or left out.
  std::string text =
      run.id + " " + run.workflowId + "/" + std::to_string(run.workflowVersionId) + " " +
      std::string(platform::rawValue(run.interactiveTasksStatus)) +
      " current=" + (run.currentApplicantTask ? taskSummary(*run.currentApplicantTask) : "none") +
      " remaining=[";
  // Tasks are appended in list order, each closed by a semicolon, so a reordered list changes the
  // text. An empty list leaves "remaining=[]".
  for (const auto& task : run.remainingApplicantTasks) text += taskSummary(task) + ";";
  return text + "]";
}

// One accepted body and the exact line runSummary must make of it.
struct RunDecodingRow {
  std::string name;
  std::string body;
  std::string expected;
};

class WorkflowRunDecodingTest : public ::testing::TestWithParam<RunDecodingRow> {};

// Comparing one line per run means a wrong value in any field fails the row, and the failure
// message shows the whole run on both sides.
TEST_P(WorkflowRunDecodingTest, ReadsTheRunAsSent) {
  EXPECT_EQ(runSummary(decodeRun(GetParam().body)), GetParam().expected);
}

// The free-form parts mix key styles on purpose for the check: "capture_module" and "snake_key"
// must not become camel case, nor "documentType" snake case. The remaining tasks have definitions
// b then a, so sorting them by definition would be noticed. A null config or input is a value here
// and must survive as null.
const char* const kSnakeRun = R"({"id": "r1", "workflow_id": "w1", "workflow_version_id": 3,
  "current_applicant_task": {"id": "t1", "task_def_id": "upload_face_photo",
    "config": {"capture_module": {"module": "x"}}, "input": null},
  "remaining_applicant_tasks": [
    {"id": "t2", "task_def_id": "b", "config": {"snake_key": 1}, "input": []},
    {"id": "t3", "task_def_id": "a", "config": null, "input": {"documentType": "passport"}}],
  "interactive_tasks_status": "running"})";

// Only the keys of the run and its tasks differ from kSnakeRun; the keys inside config and input
// are the same. Both texts must therefore give the same summary.
const char* const kCamelRun = R"({"id": "r1", "workflowId": "w1", "workflowVersionId": 3,
  "currentApplicantTask": {"id": "t1", "taskDefId": "upload_face_photo",
    "config": {"capture_module": {"module": "x"}}, "input": null},
  "remainingApplicantTasks": [
    {"id": "t2", "taskDefId": "b", "config": {"snake_key": 1}, "input": []},
    {"id": "t3", "taskDefId": "a", "config": null, "input": {"documentType": "passport"}}],
  "interactiveTasksStatus": "running"})";

// The two literals join into one line, and the space that ends the first separates the current
// task from "remaining". The JSON in it has no spaces because the encoder writes it compactly,
// whatever spacing the body had.
const char* const kFullSummary =
    R"(r1 w1/3 running current=t1(upload_face_photo {"capture_module":{"module":"x"}} null) )"
    R"(remaining=[t2(b {"snake_key":1} []);t3(a null {"documentType":"passport"});])";

// The current argument is pasted in as raw JSON, so it must be a complete value such as an object,
// "[]" or the default null. The status is put between quotes without escaping. The version is -2,
// which also shows that a negative number is read: runWithStatus("error") summarises as "r1 w1/-2
// error current=none remaining=[]".
std::string runWithStatus(const std::string& status, const std::string& current = "null") {
  return R"({"id": "r1", "workflow_id": "w1", "workflow_version_id": -2,
    "current_applicant_task": )" +
         current + R"(, "remaining_applicant_tasks": [], "interactive_tasks_status": ")" + status +
         R"("})";
}

// Decoding does not weigh the status against the tasks: a finished run keeps its current task
// here, and ignoring that task is left to the repository. The last argument generates the test
// names, which googletest requires to be unique within the suite and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Runs, WorkflowRunDecodingTest,
    ::testing::Values(
        RunDecodingRow{"SnakeCaseKeys", kSnakeRun, kFullSummary},
        RunDecodingRow{"CamelCaseKeys", kCamelRun, kFullSummary},
        RunDecodingRow{"NullCurrentTaskAndNoneRemaining", runWithStatus("running"),
                       "r1 w1/-2 running current=none remaining=[]"},
        RunDecodingRow{"MissingCurrentTask",
                       R"({"id": "r1", "workflow_id": "w1", "workflow_version_id": 1,
                           "remaining_applicant_tasks": [], "interactive_tasks_status": "running"})",
                       "r1 w1/1 running current=none remaining=[]"},
        RunDecodingRow{"Finished", runWithStatus("finished"),
                       "r1 w1/-2 finished current=none remaining=[]"},
        RunDecodingRow{
            "FinishedWithACurrentTask",
            runWithStatus("finished",
                          R"({"id": "t", "task_def_id": "d", "config": 1, "input": "x"})"),
            R"(r1 w1/-2 finished current=t(d 1 "x") remaining=[])"},
        RunDecodingRow{"Abandoned", runWithStatus("abandoned"),
                       "r1 w1/-2 abandoned current=none remaining=[]"},
        RunDecodingRow{"Error", runWithStatus("error"),
                       "r1 w1/-2 error current=none remaining=[]"}),
    kit::testing::RowName());

// No expected text is needed, since a rejected body yields no run to summarise.
struct MalformedRunRow {
  std::string name;
  std::string body;
};

class MalformedWorkflowRunTest : public ::testing::TestWithParam<MalformedRunRow> {};

// An exception of another type fails the row just as a successful decode does.
TEST_P(MalformedWorkflowRunTest, DoesNotDecode) {
  EXPECT_THROW(decodeRun(GetParam().body), platform::DecodingError);
}

// Leaving out config fails, although a null config decodes in kSnakeRun: the key has to be
// present, its value may be null. Numbers are not converted, so neither "1" nor 1.5 passes as a
// version. A single bad task, current or remaining, fails the whole run instead of being dropped.
INSTANTIATE_TEST_SUITE_P(
    Runs, MalformedWorkflowRunTest,
    ::testing::Values(
        MalformedRunRow{"StatusWithACapital", runWithStatus("Running")},
        MalformedRunRow{"UnknownStatus", runWithStatus("paused")},
        MalformedRunRow{"MissingId",
                        R"({"workflow_id": "w1", "workflow_version_id": 1,
                            "remaining_applicant_tasks": [], "interactive_tasks_status": "running"})"},
        MalformedRunRow{"MissingWorkflowId",
                        R"({"id": "r1", "workflow_version_id": 1,
                            "remaining_applicant_tasks": [], "interactive_tasks_status": "running"})"},
        MalformedRunRow{"MissingRemainingTasks",
                        R"({"id": "r1", "workflow_id": "w1", "workflow_version_id": 1,
                            "interactive_tasks_status": "running"})"},
        MalformedRunRow{"MissingStatus",
                        R"({"id": "r1", "workflow_id": "w1", "workflow_version_id": 1,
                            "remaining_applicant_tasks": []})"},
        MalformedRunRow{"VersionAsText",
                        R"({"id": "r1", "workflow_id": "w1", "workflow_version_id": "1",
                            "remaining_applicant_tasks": [], "interactive_tasks_status": "running"})"},
        MalformedRunRow{"VersionWithAFraction",
                        R"({"id": "r1", "workflow_id": "w1", "workflow_version_id": 1.5,
                            "remaining_applicant_tasks": [], "interactive_tasks_status": "running"})"},
        MalformedRunRow{
            "TaskWithoutConfig",
            runWithStatus("running", R"({"id": "t", "task_def_id": "a", "input": {}})")},
        MalformedRunRow{
            "TaskWithANumberAsDefinition",
            runWithStatus("running",
                          R"({"id": "t", "task_def_id": 5, "config": {}, "input": {}})")},
        MalformedRunRow{
            "TaskWithAnEmptyId",
            runWithStatus("running",
                          R"({"id": "", "task_def_id": "a", "config": {}, "input": {}})")},
        MalformedRunRow{
            "TaskWithAnEmptyDefinition",
            runWithStatus("running",
                          R"({"id": "t", "task_def_id": "", "config": {}, "input": {}})")},
        MalformedRunRow{"RemainingTaskWithAnEmptyId",
                        R"({"id": "r1", "workflow_id": "w1", "workflow_version_id": 1,
                            "remaining_applicant_tasks": [{"id": "", "task_def_id": "a",
                              "config": {}, "input": {}}], "interactive_tasks_status": "running"})"},
        MalformedRunRow{"CurrentTaskNotAnObject", runWithStatus("running", "[]")},
        MalformedRunRow{"NotJSON", "running"}),
    kit::testing::RowName());

// Reading accepts both key forms but writing has one, camel case. The body holds a null current
// task, and the written text drops that key instead of repeating the null.
TEST(WorkflowWireModelTest, TheRunWritesBackWithTheSameKeysAndNoAbsentTask) {
  const auto run = decodeRun(runWithStatus("finished"));
  EXPECT_EQ(platform::JSONEncoder().encode(run).toString(),
            R"({"id":"r1","workflowId":"w1","workflowVersionId":-2,)"
            R"("remainingApplicantTasks":[],"interactiveTasksStatus":"finished"})");
}

// The paths carry no version prefix; it is given separately by pralixApiVersion, and the two meet
// only in the sent request, as in "/v3.6/sdk/configuration/ios/workflow-1/7".
TEST(WorkflowWireModelTest, RequestsNameTheirPathsAndMethods) {
  const SDKWorkflowConfigRequest configuration("abc", 3);
  EXPECT_EQ(configuration.pralixPath().path(), "sdk/configuration/ios/abc/3");
  EXPECT_EQ(configuration.method(), RequestMethod::get);
  EXPECT_EQ(configuration.pralixApiVersion(), ApiVersion::v3_6);
  const CompleteTaskRequest completion("r1", "t1", CompleteData{JSON::emptyObject()});
  EXPECT_EQ(completion.pralixPath().path(), "workflow_runs/r1/tasks/t1/complete");
  EXPECT_EQ(completion.method(), RequestMethod::post);
  EXPECT_EQ(completion.pralixApiVersion(), ApiVersion::v3_6);
}

// The braces fill the flags by position, disable_welcome_screen first.
TEST(WorkflowWireModelTest, TheWorkflowConfigurationNeedsBothFlags) {
  const auto decoder = snakeDecoder();
  EXPECT_EQ(decoder.decode<SDKWorkflowConfig>(platform::Data::fromString(
                R"({"disable_welcome_screen": true, "use_code_configurations": false})")),
            (SDKWorkflowConfig{true, false}));
  // A flag that is left out is an error, not a silent false.
  EXPECT_THROW(decoder.decode<SDKWorkflowConfig>(
                   platform::Data::fromString(R"({"disable_welcome_screen": true})")),
               platform::DecodingError);
}

}  // namespace
}  // namespace core
