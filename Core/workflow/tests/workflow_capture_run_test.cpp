// A whole workflow run through the capture run against the local service:
// the navigator's own steps, polls, a document with its NFC step, a face
// photo and an identity-mapped task, down to onComplete; and runs that the
// service abandons or ends in error. Every module the run names is a test
// native module, registered by name and run by the real native executor.

#include <gtest/gtest.h>

#include "Core/workflow/tests/classic_flow_test_support.h"
#include "Core/workflow/tests/talven_navigator_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

constexpr const char* kFaceMediaId = "5B1D4C2A-8F0E-4E3B-9A57-1C2D3E4F5A6B";

JSON chipDocumentOutput() {
  return JSON::object({{"documentType", "passport"},
                       {"issuingCountry", "GBR"},
                       {"nfc", JSON::object({{"canLength", 6}, {"key", "chip-key"}})},
                       {"sides", JSON::object({{"back", JSON::object({{"id", "b"}})},
                                               {"back_video", JSON::object({{"id", "bv"}})},
                                               {"front", JSON::object({{"id", "f"}})},
                                               {"front_video", JSON::object({{"id", "fv"}})}})}});
}

// The service's record, one line per request: method, path, body and, for
// the document completion, its Accept and task headers.
std::vector<std::string> recordLines(const sandbox::SandboxService& service) {
  std::vector<std::string> lines;
  for (const auto& request : service.requests()) {
    std::string line = request.method + " " + request.path;
    if (!request.body.empty()) line += " " + request.body;
    if (request.hasHeader("X-PRALIX-WORKFLOW-TASK-ID")) {
      line += " Accept=" + request.header("Accept") +
              " task=" + request.header("X-PRALIX-WORKFLOW-TASK-ID");
    }
    lines.push_back(line);
  }
  return lines;
}

class WorkflowCaptureRunTest : public ::testing::Test {
 protected:
  // The module finishes with `output` once started and notes the input and
  // configuration it was given.
  void finishWith(const std::string& name, JSON output) {
    flow.finishWith(name, testing::dataResult(std::move(output)));
    auto& module = flow.modules.at(name);
    module->whenStarted = [this, name, module = module.get(),
                           finish = module->whenStarted](SDKCaptureModuleBase::Continuation& box) {
      const auto instruction = module->instruction();
      {
        std::lock_guard lock(inputsMutex);
        inputs[name] = instruction->input();
        configurations[name] = instruction->configuration;
      }
      finish(box);
    };
  }

  std::vector<std::string> builtModules() const {
    std::vector<std::string> names;
    for (const auto& build : flow.builds()) names.push_back(build.moduleName);
    return names;
  }

  testing::NavigatorRig service;
  // Test native modules for every module the runs name.
  testing::ClassicFlowRig flow{
      {"welcome", "consent", "document", "nfc", "facePhoto", "proof_check"}};
  std::mutex inputsMutex;
  std::map<std::string, JSON> inputs;
  std::map<std::string, JSON> configurations;
};

TEST_F(WorkflowCaptureRunTest, RunsEveryStepAndCompletesEachTaskOnTheService) {
  service.service.setApplicantConsents(R"([{"name": "a", "granted": false, "required": true}])");
  service.service.addWorkflowRun(testing::workflowRun(
      {testing::waitingState(), testing::waitingState(), testing::waitingState(),
       testing::taskState(
           testing::sandboxTask("d1", "upload_document_photo", R"({"nfc_options": "Optional"})"),
           {testing::sandboxTask("f1", "upload_face_photo"),
            testing::sandboxTask("i1", "proof_check", R"({"capture_module": {"module": "poa"}})")}),
       testing::taskState(
           testing::sandboxTask("f1", "upload_face_photo"),
           {testing::sandboxTask("i1", "proof_check", R"({"capture_module": {"module": "poa"}})")}),
       testing::taskState(testing::sandboxTask(
           "i1", "proof_check", R"({"capture_module": {"module": "poa"}})", R"({"given": 1})")),
       testing::endState("finished")}));
  finishWith("welcome", JSON::emptyObject());
  finishWith("consent", JSON::emptyObject());
  finishWith("document", chipDocumentOutput());
  finishWith("nfc", JSON::object({{"id", "chip-1"}}));
  finishWith("facePhoto", JSON::object({{"id", kFaceMediaId}, {"variant", "standard"}}));
  finishWith("proof_check", JSON::object({{"snake_key", 1}, {"camelKey", JSON::array({true})}}));

  SDKConfigResponse sdkConfig;
  sdkConfig.sdkFeatures.enableRequireApplicantConsents = true;
  const auto outcome = flow.rig.run(flow.makeRun(service.makeNavigator(), sdkConfig));
  ASSERT_TRUE(outcome.finished);
  EXPECT_EQ(flow.rig.recorder.received(), (std::vector<std::string>{"complete []"}));
  // The remaining tasks are built ahead of the document and run from the
  // executor cache.
  EXPECT_EQ(builtModules(), (std::vector<std::string>{"welcome", "consent", "facePhoto",
                                                      "proof_check", "document", "nfc"}));

  const std::string runPath = "GET /v3.6/workflow_runs/run-1";
  EXPECT_EQ(
      recordLines(service.service),
      (std::vector<std::string>{
          runPath, "GET /v3.6/sdk/configuration/ios/workflow-1/7",
          R"(PATCH /v3.5/applicants/applicant-1/location)",
          "GET /v3.5/applicants/applicant-1/consents", runPath, runPath, runPath, runPath,
          R"(POST /v3.6/documents_capture_task/complete {"medias":[{"uuid":"b"},{"uuid":"bv"},)"
          R"({"uuid":"f"},{"uuid":"fv"},{"uuid":"chip-1"}]} Accept=*/* task=d1)",
          runPath,
          std::string(R"(POST /v3.6/workflow_runs/run-1/tasks/f1/complete {"data":[{"id":")") +
              kFaceMediaId + R"("}]})",
          runPath,
          R"(POST /v3.6/workflow_runs/run-1/tasks/i1/complete {"data":{"camelKey":[true],"snake_key":1}})",
          runPath}));

  std::lock_guard lock(inputsMutex);
  const auto* nfcInput = inputs["nfc"].asObject();
  ASSERT_NE(nfcInput, nullptr);
  EXPECT_EQ(nfcInput->at("required"), JSON(false));
  EXPECT_EQ(nfcInput->at("key"), JSON("chip-key"));
  EXPECT_EQ(configurations["proof_check"].asObject()->at("analyticsName"), JSON("poa"));
  EXPECT_EQ(inputs["proof_check"], JSON::object({{"given", 1}}));
}

struct RunEndingRow {
  std::string name;
  std::string status;
  // Whether a task comes before the end (next() fails) or not (the stream
  // ends with the error at the first poll).
  bool afterATask;
};

class WorkflowCaptureRunEndingTest : public WorkflowCaptureRunTest,
                                     public ::testing::WithParamInterface<RunEndingRow> {};

TEST_P(WorkflowCaptureRunEndingTest, EndsWithOneGenericError) {
  std::vector<sandbox::SandboxRunState> states;
  if (GetParam().afterATask) {
    states.push_back(testing::taskState(testing::sandboxTask("t1", "proof_check")));
  }
  states.push_back(testing::endState(GetParam().status));
  auto workflow = testing::workflowRun(states);
  workflow.disableWelcomeScreen = true;
  service.service.addWorkflowRun(workflow);
  finishWith("proof_check", JSON::emptyObject());
  const auto outcome = flow.rig.run(flow.makeRun(service.makeNavigator(), {}));
  ASSERT_TRUE(outcome.finished);
  // An error of the stream ends start() with the public error, which the
  // start-up hands to onError; an error of next() goes to onError itself.
  std::vector<std::string> errors = flow.rig.recorder.received();
  if (outcome.thrown) {
    errors.push_back("error " + std::string(portica::caseName(outcome.thrown->type())) + ": " +
                     outcome.thrown->message());
  }
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("error genericException", 0), 0u) << errors[0];
  EXPECT_EQ(outcome.thrown.has_value(), !GetParam().afterATask);
  EXPECT_EQ(builtModules().size(), GetParam().afterATask ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Endings, WorkflowCaptureRunEndingTest,
                         ::testing::Values(RunEndingRow{"AbandonedAtTheFirstPoll", "abandoned",
                                                        false},
                                           RunEndingRow{"ErrorAtTheFirstPoll", "error", false},
                                           RunEndingRow{"AbandonedAfterATask", "abandoned", true},
                                           RunEndingRow{"ErrorAfterATask", "error", true}),
                         kit::testing::RowName());

}  // namespace
}  // namespace core
