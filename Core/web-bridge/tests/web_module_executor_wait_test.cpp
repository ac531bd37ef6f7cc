// The hosted step's page and waits: one page per executor however prefetch
// and execute meet, the bootstrap parameters of classic and workflow steps,
// the priming script, and every wait ending (a bootstrap error, a page
// without a web context, a signal before its waiter, a stop request of
// the running step).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Core/runtime/web_module_executor_error.h"
#include "Core/web-bridge/tests/web_executor_test_support.h"
#include "platform/dispatch/cancellation_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using bridge_testing::jsTrue;
using web_executor_testing::Background;
using web_executor_testing::outcomeOf;

// The finish message's body: an empty map first, which the tests meet again as the outcome "data
// {}", then a map whose complete is the page's boolean true.
UntypedValue finishBody() {
  return UntypedArray{UntypedMap{}, UntypedMap{{"complete", jsTrue()}}};
}

// Runs the blocking calls on a Background, which leaves the test's own thread free to run the main
// queue and to send the page's signals. The two helpers below turn an ended run into text, so that
// success and failure can both be checked with one comparison.
class WebModuleWaitTest : public web_executor_testing::WebExecutorStage {
 protected:
  static std::unique_ptr<Background<bool>> prefetch(Executor executor, Instruction instruction) {
    // The closure owns its executor handle and instruction, so callers may pass temporaries that
    // are gone before the prefetch ends. The true stands for a prefetch that returned without
    // throwing.
    return std::make_unique<Background<bool>>(
        [executor = std::move(executor),
         instruction = std::move(instruction)](std::stop_token stopToken) {
          executor->prefetch(instruction, stopToken);
          return true;
        });
  }
  // The reason of the bootstrap failure the step ended with, or what else
  // it ended with.
  static std::string bootstrapFailure(Background<ExecutionResult>& run) {
    try {
      run.get();
      return "the step ran";
    } catch (const WebModuleExecutorError& error) {
      // Another kind of WebModuleExecutorError falls back to its what() text, so a wrong kind
      // shows up in the failed comparison. An exception of a different type isn't caught here and
      // fails the test.
      const auto* failed = std::get_if<WebModuleExecutorError::BootstrapFailed>(&error.value());
      return failed ? failed->reason : error.what();
    }
  }
  static std::string prefetchOutcome(Background<bool>& run) {
    try {
      run.get();
      return "ready";
    } catch (const std::exception& error) {
      return error.what();
    }
  }
};

TEST_F(WebModuleWaitTest, PrefetchThenExecuteBuildsOnePage) {
  const auto executor = makeExecutor();
  executor->didFinishBootstrapping();
  // get() returns only when the prefetch has ended, so the execute below starts with the page
  // already built.
  EXPECT_EQ(prefetchOutcome(*prefetch(executor, testing::instructionFor("document"))), "ready");
  auto run = execute(executor, testing::instructionFor("document"));
  // The controller is shown through the main queue, so the test has to run that queue itself; the
  // finish signal is sent only once the controller is there.
  ASSERT_TRUE(runMainQueueUntil([&] { return navigation->topViewController() != nullptr; }));
  executor->didFinishModule(finishBody());
  EXPECT_EQ(outcomeOf(*run), "data {}");
  EXPECT_EQ(built().size(), 1u);
}

// Nothing orders the prefetch and the execute here, so either may reach the page first. Twenty
// rounds, each with a new executor, give different interleavings a chance to occur.
TEST_F(WebModuleWaitTest, RacingPrefetchAndExecuteBuildOnePage) {
  for (int round = 0; round < 20; ++round) {
    const auto executor = makeExecutor();
    // The list of built pages grows over the rounds, so each round compares with its own starting
    // count: from 3 pages, exactly 4 are expected.
    const auto before = built().size();
    executor->didFinishBootstrapping();
    auto prefetching = prefetch(executor, testing::instructionFor("document"));
    auto run = execute(executor, testing::instructionFor("document"));
    EXPECT_EQ(prefetchOutcome(*prefetching), "ready");
    ASSERT_TRUE(runMainQueueUntil([&] { return navigation->topViewController() != nullptr; }));
    executor->didFinishModule(finishBody());
    EXPECT_EQ(outcomeOf(*run), "data {}");
    EXPECT_EQ(built().size(), before + 1) << "round " << round;
  }
}

TEST_F(WebModuleWaitTest, ABootstrapErrorFailsPrefetchAndEveryLaterExecute) {
  const auto executor = makeExecutor();
  // Before its waiter: it is kept for it.
  executor->didFailBootstrapping(
      UntypedValue(UntypedArray{UntypedMap{{"message", "No bridge"}, {"type", "exception"}}}));
  // This text names only the kind of error; the reason the page gave is read from the error itself
  // in the loop below.
  EXPECT_EQ(prefetchOutcome(*prefetch(executor, testing::instructionFor("document"))),
            "WebModuleExecutorError.bootstrapFailed");
  // The record describes the body by kind and size, an array of one element, and leaves out its
  // message.
  EXPECT_TRUE(logged("debug Failed to bootstrap WebView: array(1)"));
  // One error signal has to serve the prefetch and both executes, so it must not be used up by the
  // first wait. The page count of 1 below shows that a failed bootstrap isn't retried with a new
  // page.
  for (int call = 0; call < 2; ++call) {
    EXPECT_EQ(bootstrapFailure(*execute(executor, testing::instructionFor("document"))),
              "No bridge");
  }
  EXPECT_EQ(built().size(), 1u);
}

TEST_F(WebModuleWaitTest, ABootstrapErrorWithoutMessageHasAnUnknownReason) {
  const auto executor = makeExecutor();
  // The body is plain text, not an array holding a map, so there is no message to take as the
  // reason.
  executor->didFailBootstrapping(UntypedValue("garbled"));
  EXPECT_EQ(bootstrapFailure(*execute(executor, testing::instructionFor("document"))),
            "Unknown error");
}

TEST_F(WebModuleWaitTest, APageWithoutWebContextEndsTheBootstrapWait) {
  // No signal comes: the page-less controller has no web view.
  const auto executor = makeExecutor();
  // With no signal sent, the step can end only if the executor itself notices the lack of a web
  // context; otherwise the wait for the outcome would not end this way.
  auto run = execute(executor, testing::instructionFor("document"));
  EXPECT_EQ(outcomeOf(*run), "WebModuleExecutorError.bootstrapFailed");
}

TEST_F(WebModuleWaitTest, AnOutcomeBeforeTheExecutionWaitIsKept) {
  const auto executor = makeExecutor();
  executor->didFinishBootstrapping();
  // Both signals come before execute is called, so the finish must outlast the bootstrap wait as
  // well. If it were dropped, the run would wait for a signal that no later line sends.
  executor->didFinishModule(finishBody());
  auto run = execute(executor, testing::instructionFor("document"));
  EXPECT_EQ(outcomeOf(*run), "data {}");
}

TEST_F(WebModuleWaitTest, AStopRequestEndsTheExecutionWait) {
  const auto executor = makeExecutor();
  auto run = runModule(executor);
  // No finish signal is sent in this test, so the stop request is what ends the wait, and it
  // surfaces as a cancellation, not as a result.
  run->requestStop();
  EXPECT_THROW(run->get(), platform::CancellationError);
}

TEST_F(WebModuleWaitTest, AnInputThatFailsEndsTheStepBeforeTheModuleStarts) {
  const auto executor = makeExecutor();
  executor->didFinishBootstrapping();
  // The bootstrap has succeeded, so the throwing input callback is the only cause of failure. Its
  // own text reaches the caller, and the empty navigation below shows that no controller was
  // presented.
  auto run = execute(
      executor, testing::instructionFor("document", JSON::emptyObject(),
                                        []() -> JSON { throw std::runtime_error("no input"); }));
  EXPECT_EQ(outcomeOf(*run), "no input");
  EXPECT_EQ(navigation->topViewController(), nullptr);
}

// --- Bootstrap parameters ------------------------------------------------------------

struct ParametersRow {
  std::string name;
  Instruction instruction;
  // None makes an executor without a workflow run, which a classic step accepts and a workflow
  // step refuses.
  std::optional<std::string> workflowRunID;
  // What the page is built with, or the error that fails the step.
  std::string expected;
};

// GoogleTest finds this function by its name and the row's namespace, and prints the row's name in
// a failure instead of the raw bytes of the struct.
void PrintTo(const ParametersRow& row, std::ostream* os) {
  *os << row.name;
}

// Flattens either kind of parameters into one line, so a row's expected text pins every listed
// field at once. An absent optional shows as "-", which keeps it apart from an empty text.
std::string describeParameters(const WebViewConfigurationParameters& parameters) {
  const auto text = [](const std::optional<std::string>& value) {
    return value ? *value : std::string("-");
  };
  if (const auto* classic =
          std::get_if<WebViewConfigurationParameters::ManuallyMapped>(&parameters.value)) {
    const auto& p = classic->parameters;
    return "classic " + p.module + " " + p.moduleVersion + " " + testing::textOf(p.configuration) +
           " definition=" + text(p.taskDefinitionId) + " task=" + text(p.taskId) +
           " run=" + text(p.workflowRunID);
  }
  const auto& p = std::get<WebViewConfigurationParameters::RawJSON>(parameters.value).parameters;
  return "workflow run=" + p.workflowRunID + " task=" + p.task.id +
         " definition=" + p.task.definitionId + " " + testing::textOf(p.configuration);
}

// The task id and the configuration are the same for each row; only the definition, the module and
// the bridge version vary.
Instruction step(std::optional<std::string> taskDefinitionId, portica::Module module,
                 WebBridgeVersion version) {
  return Instruction("task-7", std::move(taskDefinitionId), JSON::object({{"a", JSON(1)}}), nullptr,
                     std::move(module), version);
}

// The fixture already derives from a GoogleTest test class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class WebModuleParametersTest : public WebModuleWaitTest,
                                public ::testing::WithParamInterface<ParametersRow> {};

TEST_P(WebModuleParametersTest, ThePageIsBuiltForTheStep) {
  const auto executor = makeExecutor(GetParam().workflowRunID);
  executor->didFinishBootstrapping();
  const auto outcome = prefetchOutcome(*prefetch(executor, GetParam().instruction));
  const auto pages = built();
  // The prefetch's outcome counts only when no page was built, so a row that expects an error also
  // proves that the executor stopped before building one.
  EXPECT_EQ(pages.empty() ? outcome : describeParameters(pages.front()), GetParam().expected);
}

// These two constants must stay above the table: the rows copy them while the file's globals are
// initialized, which happens in the order of definition.
const auto hosted = portica::Module::hosted("poa", "2");
const auto external = portica::Module::external("https://example.test/module");

// A classic step passes on its task id only along with a definition: without one, both show as "-"
// although the instruction holds task-7. A workflow step without a definition uses the module's
// name, here poa, in its place. The external workflow step without a run has two reasons to fail,
// and the missing run is the one reported, so it is checked before the module.
const ParametersRow kParametersRows[] = {
    {"classicWithoutDefinition", step(std::nullopt, hosted, WebBridgeVersion::manuallyMapped),
     std::nullopt, R"(classic poa 2 {"a":1} definition=- task=- run=-)"},
    {"classicWithDefinitionAndRun", step("def-1", hosted, WebBridgeVersion::manuallyMapped),
     "run-9", R"(classic poa 2 {"a":1} definition=def-1 task=task-7 run=run-9)"},
    {"classicExternal", step(std::nullopt, external, WebBridgeVersion::manuallyMapped), "run-9",
     "WebModuleExecutorError.cannotBootstrapExternalModule"},
    {"workflowWithDefinition", step("def-1", hosted, WebBridgeVersion::rawJSON), "run-9",
     R"(workflow run=run-9 task=task-7 definition=def-1 {"a":1})"},
    {"workflowWithoutDefinition", step(std::nullopt, hosted, WebBridgeVersion::rawJSON), "run-9",
     R"(workflow run=run-9 task=task-7 definition=poa {"a":1})"},
    {"workflowExternalWithoutRun", step(std::nullopt, external, WebBridgeVersion::rawJSON),
     std::nullopt, "WebModuleExecutorError.workflowRunIDNotProvided"},
    {"workflowExternalWithRun", step(std::nullopt, external, WebBridgeVersion::rawJSON), "run-9",
     "WebModuleExecutorError.cannotBootstrapExternalModule"},
};

INSTANTIATE_TEST_SUITE_P(Steps, WebModuleParametersTest, ::testing::ValuesIn(kParametersRows),
                         kit::testing::RowName());

// --- Priming ---------------------------------------------------------------------------

class WebModulePrimingTest : public web_executor_testing::WebExecutorStage {};

// One executor is asked three times while the statuses change, so the script has to follow the
// current statuses and can't be kept from an earlier call.
TEST_F(WebModulePrimingTest, OnlyGrantedMediaArePrimed) {
  const auto executor = makeExecutor();
  permissions->camera = PermissionAuthorisationStatus::granted;
  permissions->microphone = PermissionAuthorisationStatus::denied;
  EXPECT_EQ(executor->mediaPermissionPrimingScript(),
            "navigator.mediaDevices.getUserMedia({ video: true, audio: false })\n"
            "    .then((stream) => {\n"
            "        stream.getTracks().forEach(track => track.stop());\n"
            "    })\n"
            "    .catch((err) => {\n"
            "        console.error('Error accessing media devices.', err);\n"
            "    });");
  permissions->camera = PermissionAuthorisationStatus::undetermined;
  permissions->microphone = PermissionAuthorisationStatus::granted;
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the script begins with this line. The undetermined camera counts as not granted.
  EXPECT_EQ(executor->mediaPermissionPrimingScript()->rfind(
                "navigator.mediaDevices.getUserMedia({ video: false, audio: true })\n", 0),
            0u);
  // The camera is still undetermined from the step above, so nothing is granted now. The result is
  // no script at all, not one that requests neither medium.
  permissions->microphone = PermissionAuthorisationStatus::restricted;
  EXPECT_EQ(executor->mediaPermissionPrimingScript(), std::nullopt);
}

}  // namespace
}  // namespace core
