// The workflow navigator's stream against the local service: its own welcome
// and consent steps, polling, prefetch lists, the run's end states and
// errors, and stops that end a poll at once.

#include <gtest/gtest.h>

#include <future>

#include "Core/network/network_error.h"
#include "Core/workflow/tests/talven_navigator_test_support.h"
#include "Core/workflow/workflow_run_error.h"
#include "platform/dispatch/cancellation_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using testing::kRunPath;
using Error = TalvenNavigator::TalvenNavigatorError;

// Base of the suites in this file. Each test gets a fresh rig, so scripted answers, recorded
// requests and the current task id do not carry over.
class TalvenNavigatorTest : public ::testing::Test {
 protected:
  testing::NavigatorRig rig;
};

// The two lists differ only in "granted", so a different outcome can come from nothing else.
constexpr const char* kConsentMissing = R"([{"name": "a", "granted": false, "required": true}])";
constexpr const char* kConsentGranted = R"([{"name": "a", "granted": true, "required": true}])";

// The conditions that decide whether the navigator puts welcome and consent steps before the first
// task, with the elements expected from them in order.
struct InjectionRow {
  std::string name;
  bool disableWelcomeScreen;
  bool useCodeConfigurations;
  bool configurationUnreadable;
  // Absent: no remote configuration.
  std::optional<bool> requireConsents;
  // Empty: the consent check fails.
  std::string consents;
  std::vector<std::string> elements;
};

class TalvenInjectionTest : public TalvenNavigatorTest,
                            public ::testing::WithParamInterface<InjectionRow> {};

// Walks through the elements up to t1, answering each of the navigator's own steps as a module
// would, and compares the whole sequence.
TEST_P(TalvenInjectionTest, ServesItsOwnStepsBeforeTheFirstTask) {
  const auto& row = GetParam();
  // Built by hand and not through addRunWithoutWelcome, because the welcome flags are what the
  // rows vary.
  auto run = testing::workflowRun({testing::taskState(testing::sandboxTask("t1", "custom"))});
  run.disableWelcomeScreen = row.disableWelcomeScreen;
  run.useCodeConfigurations = row.useCodeConfigurations;
  rig.service.addWorkflowRun(run);
  // Makes the read of the workflow's configuration fail; the path carries the workflow's id and
  // version.
  if (row.configurationUnreadable) {
    rig.service.script("GET", "/v3.6/sdk/configuration/ios/workflow-1/7", {{404}});
  }
  if (row.consents.empty()) {
    rig.service.script("GET", "/v3.5/applicants/applicant-1/consents", {{404}});
  } else {
    rig.service.setApplicantConsents(row.consents);
  }
  // Left empty when the row names no consent setting, so that "no remote configuration" and
  // "feature switched off" remain separate cases.
  std::optional<SDKConfigResponse> sdkConfig;
  if (row.requireConsents) {
    sdkConfig.emplace();
    sdkConfig->sdkFeatures.enableRequireApplicantConsents = *row.requireConsents;
  }
  auto started = rig.start(sdkConfig);

  std::vector<std::string> elements;
  for (;;) {
    elements.push_back(testing::elementSummary(testing::nextElement(started.stream).value()));
    // The longest expected sequence has three elements. Stopping after a fourth turns a navigator
    // that keeps serving steps of its own into a failed comparison instead of an endless loop.
    if (elements.back() == "t1" || elements.size() > 3) break;
    // The navigator's own steps belong to no task, so no task id may be set before t1 is served.
    EXPECT_EQ(rig.taskIdStore->currentTaskId(), std::nullopt);
    // Marked as completing, as a real module might do, which makes the check below meaningful: the
    // output must still not reach the service.
    started.navigator->store(JSON::emptyObject(), {true}, {});
    started.navigator->next({});
  }
  EXPECT_EQ(elements, row.elements);
  // Nothing is sent for the outputs of the navigator's own steps.
  EXPECT_TRUE(rig.service.requests("/v3.6/workflow_runs/run-1/tasks/t1/complete").empty());
}

// Welcome is left out only if the run disables it, uses no code configurations and its workflow
// configuration can be read: "WelcomeDisabled" turns into "UnreadableConfiguration" by one failed
// read, and welcome is back. Consent needs the feature switched on, a check that succeeds and a
// consent still missing. A failed check drops the step and the run goes on.
INSTANTIATE_TEST_SUITE_P(
    Steps, TalvenInjectionTest,
    ::testing::Values(
        InjectionRow{
            "WelcomeByDefault", false, false, false, std::nullopt, "[]", {"welcome", "t1"}},
        InjectionRow{"WelcomeDisabled", true, false, false, std::nullopt, "[]", {"t1"}},
        InjectionRow{"WelcomeDisabledButCodeConfigurations",
                     true,
                     true,
                     false,
                     std::nullopt,
                     "[]",
                     {"welcome", "t1"}},
        InjectionRow{
            "OnlyCodeConfigurations", false, true, false, std::nullopt, "[]", {"welcome", "t1"}},
        InjectionRow{
            "UnreadableConfiguration", true, false, true, std::nullopt, "[]", {"welcome", "t1"}},
        InjectionRow{"ConsentRequiredAndMissing",
                     false,
                     false,
                     false,
                     true,
                     kConsentMissing,
                     {"welcome", "consent", "t1"}},
        InjectionRow{"ConsentMissingWithoutWelcome",
                     true,
                     false,
                     false,
                     true,
                     kConsentMissing,
                     {"consent", "t1"}},
        InjectionRow{
            "ConsentGranted", false, false, false, true, kConsentGranted, {"welcome", "t1"}},
        InjectionRow{
            "ConsentFeatureOff", false, false, false, false, kConsentMissing, {"welcome", "t1"}},
        InjectionRow{"ConsentCheckFails", false, false, false, true, "", {"welcome", "t1"}}),
    kit::testing::RowName());

// Pins the order of the start-up requests. The run comes first, and the configuration's path then
// uses the workflow's id and version. The run is read just once, since polling does not begin
// before instructions() is called.
TEST_F(TalvenNavigatorTest, StartsWithTheRunThenTheWorkflowConfigurationThenTheConsentCheck) {
  rig.service.addWorkflowRun(testing::workflowRun({testing::waitingState()}));
  rig.makeNavigator()->initialize(SDKConfigResponse{}, {});
  EXPECT_EQ(rig.requestLines(),
            (std::vector<std::string>{"GET /v3.6/workflow_runs/run-1",
                                      "GET /v3.6/sdk/configuration/ios/workflow-1/7",
                                      "PATCH /v3.5/applicants/applicant-1/location",
                                      "GET /v3.5/applicants/applicant-1/consents"}));
}

// Covers the way from waiting to a served task: the polls that find nothing, the current task with
// all its fields, and the remaining tasks as prefetch instructions in the order the run lists
// them.
TEST_F(TalvenNavigatorTest, PollsUntilATaskThenYieldsItWithItsRemainingTasksToPrefetch) {
  // The start-up read takes the first state; two polls find no task.
  rig.addRunWithoutWelcome(
      {testing::waitingState(), testing::waitingState(), testing::waitingState(),
       testing::taskState(
           testing::sandboxTask("t1", "poa_check", R"({"capture_module": {"module": "poa"}})",
                                R"({"k": [1]})"),
           {testing::sandboxTask("t2", "upload_face_photo", R"({"show_intro": false})"),
            testing::sandboxTask("t3", "other")})});
  auto started = rig.start();
  const auto element = testing::nextElement(started.stream);
  ASSERT_TRUE(element);
  EXPECT_EQ(testing::elementSummary(*element), "t1 +[t2 t3]");
  // One read at start-up and three polls: the second and third states are still waiting, and the
  // fourth brings t1.
  EXPECT_EQ(rig.service.requests(kRunPath).size(), 4u);
  EXPECT_EQ(rig.taskIdStore->currentTaskId(), "t1");

  const auto& next = std::get<CaptureInstruction::Next>(element->value);
  const Instruction& task = next.instruction;
  EXPECT_EQ(task.taskDefinitionId, "poa_check");
  // For this task the definition id itself serves as the module's name, with an empty version.
  EXPECT_EQ(task.module, portica::Module::hosted("poa_check", ""));
  EXPECT_EQ(task.webBridgeVersion, WebBridgeVersion::rawJSON);
  // The task's configuration is passed on with analyticsName added, here the same "poa" as the
  // capture module's name.
  EXPECT_EQ(task.configuration, JSON::object({{"capture_module", JSON::object({{"module", "poa"}})},
                                              {"analyticsName", "poa"}}));
  EXPECT_EQ(task.input(), JSON::object({{"k", JSON::array({1})}}));

  // Prefetched instructions carry their configuration, never their input.
  const Instruction& facePhoto = next.prefetch[0];
  // A task with a mapper of its own gets the mapper's module and bridge version, in contrast to t1
  // above. Prefetching must map it just as serving it would.
  EXPECT_EQ(facePhoto.taskDefinitionId, "upload_face_photo");
  EXPECT_EQ(facePhoto.module, portica::Module::hosted("facePhoto", "1"));
  EXPECT_EQ(facePhoto.webBridgeVersion, WebBridgeVersion::manuallyMapped);
  EXPECT_FALSE(facePhoto.configuration.isNull());
  for (const auto& prefetched : next.prefetch) {
    // The input is obtained by a call, so the refusal shows up only when it is asked for; the
    // instruction can be built and its module loaded without it.
    const auto error = testing::failureOf([&] { prefetched.input(); });
    const auto* navigatorError = testing::as<Error>(error);
    ASSERT_NE(navigatorError, nullptr) << prefetched.id;
    EXPECT_EQ(navigatorError->code(), Error::Code::inputAccessedFromPrefetchedInstruction);
  }
}

// The remaining tasks come again at every step; their instructions must
// follow any change of a task, even one that leaves its configuration equal
// (the same text in another Unicode form) but not the same.
TEST_F(TalvenNavigatorTest, EachStepsPrefetchListFollowsTheTasksAsTheyNowAre) {
  // The same visible word: one code point for the accented letter, or a plain e followed by a
  // combining accent. The bytes differ although Unicode treats the two as equivalent.
  const std::string precomposed = "caf\u00e9", decomposed = "cafe\u0301";
  // Between the two steps t2 changes only its Unicode form, t3 changes its reason and t4 stays the
  // same, which gives one case each for equal but not identical, different, and unchanged.
  rig.addRunWithoutWelcome(
      {testing::taskState(
           testing::sandboxTask("t1", "custom"),
           {testing::sandboxTask("t2", "other", R"({"title": ")" + precomposed + R"("})"),
            testing::sandboxTask("t3", "retry", R"({"reason": "expired_document"})"),
            testing::sandboxTask("t4", "other", R"({"n": 1})")}),
       testing::taskState(
           testing::sandboxTask("t5", "custom"),
           {testing::sandboxTask("t2", "other", R"({"title": ")" + decomposed + R"("})"),
            testing::sandboxTask("t3", "retry", R"({"reason": "custom"})"),
            testing::sandboxTask("t4", "other", R"({"n": 1})")})});
  auto started = rig.start();
  const auto first = testing::nextElement(started.stream);
  ASSERT_TRUE(first);
  EXPECT_EQ(testing::elementSummary(*first), "t1 +[t2 t3 t4]");
  // Completing t1 moves the run to its second state, so the next poll reads the changed tasks.
  started.navigator->store(JSON::object({{"x", 1}}), {true}, {});
  started.navigator->next({});
  const auto second = testing::nextElement(started.stream);
  ASSERT_TRUE(second);
  EXPECT_EQ(testing::elementSummary(*second), "t5 +[t2 t3 t4]");

  const auto& before = std::get<CaptureInstruction::Next>(first->value).prefetch;
  const auto& after = std::get<CaptureInstruction::Next>(second->value).prefetch;
  // Gives the text of one configuration member, or an empty string if there is no such member. It
  // expects the member to be a string, as it is for the two keys used here.
  const auto member = [](const Instruction& instruction, const std::string& key) {
    const auto* members = instruction.configuration.asObject();
    return members != nullptr && members->contains(key) ? *members->at(key).asString() : "";
  };
  // Compared as strings, byte by byte, because comparing the configurations as JSON would not tell
  // the two forms apart. An instruction reused on the strength of that equality would show the old
  // title.
  EXPECT_EQ(member(before[0], "title"), precomposed);
  EXPECT_EQ(member(after[0], "title"), decomposed);
  EXPECT_EQ(member(before[1], "reason"), "expired_document");
  EXPECT_EQ(member(after[1], "reason"), "custom");
  // The unchanged task must still give an equal instruction at each step, whether it is built anew
  // or kept.
  EXPECT_EQ(after[2].configuration, before[2].configuration);
  EXPECT_EQ(after[2].module, before[2].module);
}

// The end of the run is an element of its own, and the stream closes after it. A reader therefore
// sees "finish complete" once and then no value.
TEST_F(TalvenNavigatorTest, AFinishedRunYieldsTheFinishElementAndEndsTheStream) {
  rig.addRunWithoutWelcome({testing::waitingState(), testing::endState("finished")});
  auto started = rig.start();
  EXPECT_EQ(testing::elementSummary(testing::nextElement(started.stream).value()),
            "finish complete");
  EXPECT_EQ(testing::nextElement(started.stream), std::nullopt);
  // Neither call has anything to offer here; both must give an empty result after the end and not
  // fail.
  EXPECT_TRUE(started.navigator->completeData({}).empty());
  EXPECT_TRUE(started.navigator->prefetch({}).empty());
}

// The same token comes back before and after initialization, and with no remote configuration, so
// a caller cannot take it for a real credential.
TEST_F(TalvenNavigatorTest, GivesAPlaceholderClientConfiguration) {
  rig.addRunWithoutWelcome({testing::waitingState()});
  const auto navigator = rig.makeNavigator();
  EXPECT_EQ(navigator->preInitialize().token, "placeholder");
  EXPECT_EQ(navigator->initialize(std::nullopt, {}).token, "placeholder");
}

// An end status that means failure and the error code it must lead to. Each row runs through both
// tests of the suite, since the error takes a different route before and after the first task.
struct RunFailureRow {
  std::string name;
  std::string status;
  WorkflowRunError::Code code;
};

class TalvenRunFailureTest : public TalvenNavigatorTest,
                             public ::testing::WithParamInterface<RunFailureRow> {};

// The first poll belongs to the stream, so its error reaches whoever reads from it. It is
// delivered once, and the stream then counts as ended.
TEST_P(TalvenRunFailureTest, AtTheFirstPollTheStreamEndsWithTheError) {
  rig.addRunWithoutWelcome({testing::waitingState(), testing::endState(GetParam().status)});
  auto started = rig.start();
  const auto error = testing::failureOf([&] { testing::nextElement(started.stream); });
  const auto* runError = testing::as<WorkflowRunError>(error);
  ASSERT_NE(runError, nullptr);
  EXPECT_EQ(runError->code(), GetParam().code);
  EXPECT_EQ(testing::nextElement(started.stream), std::nullopt);
}

// From the second poll on, the caller of next() does the polling and gets the error directly from
// that call.
TEST_P(TalvenRunFailureTest, AfterATaskNextFailsWithTheError) {
  rig.addRunWithoutWelcome({testing::taskState(testing::sandboxTask("t1", "custom")),
                            testing::endState(GetParam().status)});
  auto started = rig.start();
  EXPECT_EQ(testing::elementSummary(testing::nextElement(started.stream).value()), "t1");
  started.navigator->store(JSON::emptyObject(), {true}, {});
  const auto error = testing::failureOf([&] { started.navigator->next({}); });
  const auto* runError = testing::as<WorkflowRunError>(error);
  ASSERT_NE(runError, nullptr);
  EXPECT_EQ(runError->code(), GetParam().code);
  // A failed poll leaves the id of the last served task in place.
  EXPECT_EQ(rig.taskIdStore->currentTaskId(), "t1");
}

INSTANTIATE_TEST_SUITE_P(
    Statuses, TalvenRunFailureTest,
    ::testing::Values(RunFailureRow{"Abandoned", "abandoned", WorkflowRunError::Code::abandoned},
                      RunFailureRow{"Error", "error", WorkflowRunError::Code::error}),
    kit::testing::RowName());

// The body is valid JSON with status 200 but lacks what a run needs, so the failure comes from
// decoding and not from the connection. It must end the polling and not count as "no task yet".
TEST_F(TalvenNavigatorTest, AnUndecodableRunEndsTheStreamWithTheClientsError) {
  rig.addRunWithoutWelcome({testing::waitingState()});
  // The start-up read gets the run; the first poll does not.
  rig.service.script("GET", kRunPath,
                     {sandbox::ScriptedResponse::builtInAnswer(), {200, R"({"id": "run-1"})"}});
  auto started = rig.start();
  const auto error = testing::failureOf([&] { testing::nextElement(started.stream); });
  ASSERT_NE(testing::as<NetworkError>(error), nullptr);
}

// A run state in which one task lacks its id or its definition. The state is built in the row,
// because the fault can sit in the current task or in a remaining one.
struct MalformedTaskRow {
  std::string name;
  sandbox::SandboxRunState state;
};

// Prints just the name, so that a failure report does not dump the state's bytes.
void PrintTo(const MalformedTaskRow& row, std::ostream* out) {
  *out << row.name;
}

class TalvenMalformedTaskTest : public TalvenNavigatorTest,
                                public ::testing::WithParamInterface<MalformedTaskRow> {};

// A task without an id would be completed at ".../tasks//complete".
TEST_P(TalvenMalformedTaskTest, EndsTheStreamWithTheClientsErrorAndCompletesNothing) {
  // The start-up read takes the first state; the first poll reads the task.
  rig.addRunWithoutWelcome({testing::waitingState(), GetParam().state});
  // Start-up must succeed here, since it reads the waiting state; the malformed task arrives with
  // the first poll and its error through the stream.
  auto started = rig.start();
  const auto error = testing::failureOf([&] { testing::nextElement(started.stream); });
  ASSERT_NE(testing::as<NetworkError>(error), nullptr);
  // Checks each request of the run. Start-up does send a PATCH for the location, so the test looks
  // for POST and not for reads alone.
  for (const auto& line : rig.requestLines()) EXPECT_FALSE(line.starts_with("POST")) << line;
  EXPECT_EQ(rig.taskIdStore->currentTaskId(), std::nullopt);
}

// The last row has a valid current task and a bad one only in the remaining list, and the whole
// run state is refused all the same: t1 is not served.
INSTANTIATE_TEST_SUITE_P(
    Tasks, TalvenMalformedTaskTest,
    ::testing::Values(MalformedTaskRow{"CurrentWithAnEmptyId",
                                       testing::taskState(testing::sandboxTask("", "custom"))},
                      MalformedTaskRow{"CurrentWithAnEmptyDefinition",
                                       testing::taskState(testing::sandboxTask("t1", ""))},
                      MalformedTaskRow{"RemainingWithAnEmptyId",
                                       testing::taskState(testing::sandboxTask("t1", "custom"),
                                                          {testing::sandboxTask("", "custom")})}),
    kit::testing::RowName());

// Mapping a remaining task can fail even though the current one is fine. The welcome step is kept
// on purpose, so that t1 is polled by next() and the error comes out of that call. The number 5 is
// no valid value for nfc_options.
TEST_F(TalvenNavigatorTest, ARemainingTaskWhoseConfigurationIsRefusedFailsNext) {
  rig.service.addWorkflowRun(testing::workflowRun({testing::taskState(
      testing::sandboxTask("t1", "custom"),
      {testing::sandboxTask("t2", "upload_document_photo", R"({"nfc_options": 5})")})}));
  auto started = rig.start();
  EXPECT_EQ(testing::elementSummary(testing::nextElement(started.stream).value()), "welcome");
  const auto error = testing::failureOf([&] { started.navigator->next({}); });
  // The mapper's own error comes through as it is, not wrapped in the navigator's error type as a
  // failed store() is.
  EXPECT_NE(testing::as<platform::DecodingError>(error), nullptr);
  // The id has already moved to t1 although the call failed and t1 was not delivered.
  EXPECT_EQ(rig.taskIdStore->currentTaskId(), "t1");
}

// Stops. The interval outlasts the patience: only a stop ends the wait.
constexpr std::chrono::minutes kLongPollingInterval{2};

// Each test waits until a certain number of run requests has gone out, then stops, and checks that
// the wait ends early and that the number does not grow.
class TalvenStopTest : public TalvenNavigatorTest {
 protected:
  // Stops the run once the first poll has gone out: the stream ends at once
  // without an element, and nothing more is sent.
  void expectTheStopToEndTheFirstPoll() {
    auto navigator = rig.makeNavigator(kLongPollingInterval);
    navigator->initialize(std::nullopt, {});
    std::stop_source run;
    const auto stream = navigator->instructions(run.get_token());
    // Two requests are the start-up read and the first poll, so the stop comes after polling has
    // begun. A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_TRUE(testing::eventually([&] { return rig.service.requests(kRunPath).size() == 2; }));
    run.request_stop();
    // The stop reaches the reader as an error and not as a normal end, so a cancelled run cannot
    // be mistaken for a finished one.
    EXPECT_THROW(testing::nextElement(stream), platform::CancellationError);
    // Finished: a second read does not wait.
    EXPECT_EQ(testing::nextElement(stream), std::nullopt);
    EXPECT_EQ(rig.service.requests(kRunPath).size(), 2u);
  }
};

// The service answers at once with a waiting state, which leaves the navigator in its pause of two
// minutes when the stop arrives.
TEST_F(TalvenStopTest, AStopOfTheRunEndsTheWaitBetweenPolls) {
  rig.addRunWithoutWelcome({testing::waitingState()});
  expectTheStopToEndTheFirstPoll();
}

TEST_F(TalvenStopTest, AStopOfTheRunEndsAPollInFlight) {
  rig.addRunWithoutWelcome({testing::taskState(testing::sandboxTask("t1", "custom"))});
  // The start-up read is answered at once, the first poll only after the
  // patience.
  auto delayed = sandbox::ScriptedResponse::builtInAnswer();
  // The delay holds back the answer itself, so the stop has to break off an open request and not a
  // pause between two.
  delayed.delay = kLongPollingInterval;
  rig.service.script("GET", kRunPath, {sandbox::ScriptedResponse::builtInAnswer(), delayed});
  expectTheStopToEndTheFirstPoll();
  // The service had a task to give, but its answer did not arrive before the stop, so nothing may
  // be recorded as current.
  EXPECT_EQ(rig.taskIdStore->currentTaskId(), std::nullopt);
}

// Stops the poll that next() makes after a task, which has a token of its own; the stream was
// given an empty one and cannot be what ends it.
TEST_F(TalvenStopTest, AStopDuringNextEndsItsPollAtOnce) {
  rig.addRunWithoutWelcome(
      {testing::taskState(testing::sandboxTask("t1", "custom")), testing::waitingState()});
  auto navigator = rig.makeNavigator(kLongPollingInterval);
  navigator->initialize(std::nullopt, {});
  const auto stream = navigator->instructions({});
  EXPECT_EQ(testing::elementSummary(testing::nextElement(stream).value()), "t1");
  navigator->store(JSON::emptyObject(), {true}, {});
  std::stop_source run;
  // next() blocks while it polls, so it runs on another thread and leaves this one free to request
  // the stop.
  auto polled = std::async(std::launch::async, [&] { navigator->next(run.get_token()); });
  // The third request is the poll made by next(), after the start-up read and the first poll.
  ASSERT_TRUE(testing::eventually([&] { return rig.service.requests(kRunPath).size() == 3; }));
  run.request_stop();
  // Bounds the wait and must come before get(), which would block without limit if the call had
  // not returned. get() then rethrows on this thread what next() threw.
  ASSERT_EQ(polled.wait_for(testing::kRunPatience), std::future_status::ready);
  EXPECT_THROW(polled.get(), platform::CancellationError);
  EXPECT_EQ(rig.service.requests(kRunPath).size(), 3u);
}

// No stop is requested, and the stream has an empty token, so only the destruction of the
// navigator can end the poll. The stream is still held at that time and must not keep the polling
// going.
TEST_F(TalvenStopTest, ReleasingTheNavigatorEndsItsFirstPoll) {
  rig.addRunWithoutWelcome({testing::waitingState()});
  auto navigator = rig.makeNavigator(kLongPollingInterval);
  navigator->initialize(std::nullopt, {});
  const auto stream = navigator->instructions({});
  ASSERT_TRUE(testing::eventually([&] { return rig.service.requests(kRunPath).size() == 2; }));
  // The release may have to wait for the poll to end. On a thread of its own, a release that hangs
  // is noticed by the bounded wait below.
  auto released = std::async(std::launch::async, [&] { navigator.reset(); });
  ASSERT_EQ(released.wait_for(testing::kRunPatience), std::future_status::ready);
  // Still the start-up read and the first poll: the release did not set off another request.
  EXPECT_EQ(rig.service.requests(kRunPath).size(), 2u);
}

}  // namespace
}  // namespace core
