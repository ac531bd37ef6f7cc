/*
 * Drives whole capture runs from a script and checks what module results lead to: integrator
 * callbacks, navigator calls, tracked events, log records and the media folder. The flow cases
 * walk through steps to a finish element, to an error or to the end of the stream; the table cases
 * feed one result to a stream that stays open, so the run has to end by itself. Executors are
 * found by module name, so a set() call must use the same string as the step it serves. rig.run
 * joins the run's thread before returning, which lets executors capture the test's locals by
 * reference.
 */
#include <gtest/gtest.h>

#include "Core/runtime/tests/capture_run_test_support.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::dataResult;
using testing::hostedInstruction;
using testing::RunRig;
using testing::ScriptedExecutor;
using testing::ScriptedNavigator;
using Ending = ScriptedNavigator::Ending;

// The id doubles as the module name, because hostedInstruction falls back to it when no module is
// given.
CaptureInstruction step(const std::string& id, std::vector<Instruction> prefetch = {}) {
  return CaptureInstruction::next(hostedInstruction(id), std::move(prefetch));
}
CaptureInstruction finish() {
  return CaptureInstruction::finish(Instruction::complete());
}

TEST(CaptureRunFlowTest, RunsEveryStepAndCompletesWithTheNavigatorsResults) {
  RunRig rig;
  rig.leaveCaptureMedia("left-by-an-earlier-run.mp4");
  rig.executors.set(
      "welcome", std::make_shared<ScriptedExecutor>(
                     [](const Instruction&, std::stop_token) { return ExecutionResult::skip(); }));
  // The document module records a video and returns personal data.
  rig.executors.set(
      "document", std::make_shared<ScriptedExecutor>([&rig](const Instruction&, std::stop_token) {
        rig.leaveCaptureMedia("recorded.mp4");
        return dataResult(JSON::object(
            {{"documentNumber", "X1234567"}, {"nfc", JSON::object({{"can", "778899"}})}}));
      }));
  auto navigator =
      std::make_shared<ScriptedNavigator>(std::vector{step("welcome"), step("document"), finish()});
  // The completion callback reports what completeData() returns, not what the modules returned.
  // The recorder writes down only the keys, so a null value is enough here.
  navigator->results["document"] = nullptr;
  auto run = rig.makeRun(navigator);

  const auto outcome = rig.run(run);

  ASSERT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.thrown.has_value());
  EXPECT_EQ(rig.recorder.received(), std::vector<std::string>{"complete [document]"});
  // instructions() yields welcome, and its skip leads straight to the first "next" with nothing
  // stored. That yields document, whose output is stored before the second "next" yields the
  // finish element, and the finish leads to "completeData". The outline of the stored output names
  // top-level keys only, so "can" inside "nfc" does not appear.
  EXPECT_EQ(navigator->calls(),
            (std::vector<std::string>{"initialize", "instructions", "next",
                                      "store {documentNumber, nfc}", "next", "completeData"}));
  // A skipped module gets a Started event but no Completed one, as welcome shows.
  EXPECT_EQ(rig.events(), (std::vector<std::string>{
                              "FlowStateEvent Started",
                              "ModuleStateEvent Started welcome",
                              "ModuleStateEvent Started document",
                              "ModuleStateEvent Completed document",
                              "FlowStateEvent Completed",
                          }));
  // preInitialize() would give "placeholder"; this token shows that the run took over the
  // configuration returned by initialize().
  EXPECT_EQ(run->clientConfiguration().token, "initialized");
  EXPECT_FALSE(rig.moduleInfo->currentModuleInfo().has_value());
  // Covers two files: the one left before the run and the one recorded by the document module.
  EXPECT_EQ(rig.captureMediaCount(), 0u);
  // Back on the loading screen after the last step.
  EXPECT_EQ(rig.root->children(),
            (std::vector<std::shared_ptr<platform::ui::controllers::ViewController>>{
                rig.root->loadingScreen()}));
}

TEST(CaptureRunFlowTest, LogRecordsShowTheResultsCaseAndTheOutputsKeysNeverValues) {
  RunRig rig;
  rig.executors.set(
      "document", std::make_shared<ScriptedExecutor>([](const Instruction&, std::stop_token) {
        // Marked as not complete, yet the run stores it and goes on to facePhoto; the flag shows
        // up only in the first log record.
        return dataResult(
            JSON::object({{"documentNumber", "X1234567"}, {"biometricToken", "tok-secret"}}),
            false);
      }));
  rig.executors.set(
      "facePhoto", std::make_shared<ScriptedExecutor>([](const Instruction&, std::stop_token) {
        // The reason repeats the document number, so the search below also covers values that
        // travel in an unsupported output.
        return ExecutionResult::output(
            ExecutionResult::Output::unsupported(JSON::object({{"reason", "no-camera-X1234567"}})));
      }));
  auto navigator =
      std::make_shared<ScriptedNavigator>(std::vector{step("document"), step("facePhoto")});
  rig.run(rig.makeRun(navigator));

  const auto records = rig.records();
  // The whole list is compared, so an additional record fails the test as well. Keys come out in
  // alphabetical order, although the document output above names documentNumber first.
  EXPECT_EQ(records, (std::vector<std::string>{
                         "debug Handling result: output(data({biometricToken, "
                         "documentNumber}, complete: false)).",
                         "debug Received output for current step: {biometricToken, "
                         "documentNumber}.",
                         "debug Handling result: output(unsupported({reason})).",
                         "debug Output: Unsupported {reason}",
                         "fatal SDK flow ended with an error",
                     }));
  // Repeats part of the exact comparison on purpose: if the expected texts are ever changed, a
  // value that slips into a record still fails here.
  for (const auto& record : records) {
    EXPECT_EQ(record.find("X1234567"), std::string::npos) << record;
    EXPECT_EQ(record.find("tok-secret"), std::string::npos) << record;
  }
}

TEST(CaptureRunFlowTest, AStreamThatEndsWithoutFinishReturnsWithoutACallback) {
  RunRig rig;
  rig.leaveCaptureMedia("left-by-an-earlier-run.mp4");
  rig.executors.set("document",
                    std::make_shared<ScriptedExecutor>([&rig](const Instruction&, std::stop_token) {
                      // Emptied at the start: only this one is there.
                      EXPECT_EQ(rig.captureMediaCount(), 0u);
                      rig.leaveCaptureMedia("recorded.mp4");
                      return dataResult();
                    }));
  // After the only step, "next" finds no element left and closes the channel, the default ending.
  // The run sees the stream end without a finish element, so it has no completion to report.
  auto navigator = std::make_shared<ScriptedNavigator>(std::vector{step("document")});
  const auto outcome = rig.run(rig.makeRun(navigator));

  ASSERT_TRUE(outcome.finished);
  EXPECT_FALSE(outcome.thrown.has_value());
  EXPECT_TRUE(rig.recorder.received().empty());
  EXPECT_EQ(rig.captureMediaCount(), 0u);
}

// One module's result, and what follows from it.
struct ResultRow {
  std::string name;
  ExecutionResult result;
  // Written in the recorder's format, such as "exit UserExit" or "error <type>: <message>".
  std::vector<std::string> callbacks;
  std::vector<std::string> navigatorCalls;
  std::vector<std::string> events;
};

// GoogleTest finds this through the row's own namespace, so it has to stay beside ResultRow;
// without it a failure would print the row's raw bytes.
void PrintTo(const ResultRow& row, std::ostream* out) {
  *out << row.name;
}

class CaptureRunResultTest : public ::testing::TestWithParam<ResultRow> {};

// The navigator keeps its stream open after the one step: a run that asked it
// for more, or waited for more, would never end.
TEST_P(CaptureRunResultTest, EndsAsTheResultSays) {
  const auto& row = GetParam();
  RunRig rig;
  rig.executors.set("consent",
                    std::make_shared<ScriptedExecutor>([&](const Instruction&, std::stop_token) {
                      rig.leaveCaptureMedia("recorded.mp4");
                      return row.result;
                    }));
  auto navigator = std::make_shared<ScriptedNavigator>(std::vector{step("consent")}, Ending::open);
  const auto outcome = rig.run(rig.makeRun(navigator));

  // A run that does not end by itself is stopped by the rig after kRunPatience, 20 seconds, and
  // reported as not finished, so a broken row fails slowly but does not hang the suite.
  ASSERT_TRUE(outcome.finished) << "the run went on waiting";
  EXPECT_FALSE(outcome.thrown.has_value());
  EXPECT_EQ(rig.recorder.received(), row.callbacks);
  EXPECT_EQ(navigator->calls(), row.navigatorCalls);
  EXPECT_EQ(rig.events(), row.events);
  EXPECT_EQ(rig.captureMediaCount(), 0u);
}

// The calls made before the first result arrives. A result that ends the flow adds none: no
// "store", no "next", no "completeData".
const std::vector<std::string> kStarted{"initialize", "instructions"};

// The three exit reasons all reach the integrator as UserExit, while the tracked event keeps the
// precise reason. Unsupported output goes to the error callback, is not thrown out of start(), and
// leaves no closing flow event.
INSTANTIATE_TEST_SUITE_P(
    Results, CaptureRunResultTest,
    ::testing::Values(
        ResultRow{"user exit",
                  ExecutionResult::exit(ExecutionResult::ExitReason::userExit),
                  {"exit UserExit"},
                  kStarted,
                  {"FlowStateEvent Started", "ModuleStateEvent Started consent",
                   "FlowStateEvent Exited UserExit"}},
        ResultRow{"consent denied exits as the user",
                  ExecutionResult::exit(ExecutionResult::ExitReason::consentDenied),
                  {"exit UserExit"},
                  kStarted,
                  {"FlowStateEvent Started", "ModuleStateEvent Started consent",
                   "FlowStateEvent Exited ConsentDenied"}},
        ResultRow{"required NFC not completed exits as the user",
                  ExecutionResult::exit(ExecutionResult::ExitReason::requiredNfcNotCompleted),
                  {"exit UserExit"},
                  kStarted,
                  {"FlowStateEvent Started", "ModuleStateEvent Started consent",
                   "FlowStateEvent Exited RequiredNfcNotCompleted"}},
        ResultRow{"unsupported output",
                  ExecutionResult::output(ExecutionResult::Output::unsupported(JSON::null())),
                  {"error unsupportedError: consent is not supported."},
                  kStarted,
                  {"FlowStateEvent Started", "ModuleStateEvent Started consent"}}),
    kit::testing::RowName());

// Skip and data go on: the navigator is asked for the next step.
TEST(CaptureRunResultTest, SkipShowsTheLoadingScreenAndAsksForTheNextStep) {
  RunRig rig;
  rig.executors.set(
      "welcome", std::make_shared<ScriptedExecutor>(
                     [](const Instruction&, std::stop_token) { return ExecutionResult::skip(); }));
  auto navigator = std::make_shared<ScriptedNavigator>(std::vector{step("welcome"), finish()});
  const auto outcome = rig.run(rig.makeRun(navigator));
  ASSERT_TRUE(outcome.finished);
  // No "store" between "instructions" and "next", because a skip carries no output.
  EXPECT_EQ(navigator->calls(),
            (std::vector<std::string>{"initialize", "instructions", "next", "completeData"}));
  // The scripted results were left empty, so the completion arrives without keys.
  EXPECT_EQ(rig.recorder.received(), std::vector<std::string>{"complete []"});
  EXPECT_EQ(rig.root->children().size(), 1u);
}

}  // namespace
}  // namespace core
