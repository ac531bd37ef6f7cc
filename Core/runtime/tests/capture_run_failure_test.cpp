/*
 * Plays whole capture runs against a scripted navigator and scripted module executors, makes one
 * of them fail, and compares what start() throws, what the integrator is told and which events are
 * sent. The first suite fails inside the module or in the instruction stream; the second lets the
 * module finish and fails the navigator while it stores the result or advances. Errors travel as
 * exception_ptr, so one test body serves public errors, internal errors that stand for a public
 * one, and plain standard exceptions.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Core/foundation/sdk_error.h"
#include "Core/network/max_retry_attempts_reached_error.h"
#include "Core/runtime/tests/capture_run_test_support.h"
#include "Core/runtime/web_module_executor_error.h"
#include "platform/http/url_error.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using portica::IdvError;
using portica::IdvErrorType;
using testing::hostedInstruction;
using testing::RunRig;
using testing::ScriptedExecutor;
using testing::ScriptedNavigator;

// An internal error that stands for a public one and names its own reason.
class AbandonedTaskError : public portica::KitError,
                           public SDKError,
                           public FlowStateEventRepresentable {
 public:
  const char* what() const noexcept override { return "abandoned"; }
  std::string_view typeName() const override { return "Tests.AbandonedTaskError"; }
  IdvError idvError() const override {
    return IdvError(IdvErrorType::workflowTaskAbandoned, "The task was abandoned",
                    platform::UUID());
  }
  // This reason decides the event: the row for this class expects WorkflowTaskAbandoned after
  // "FlowStateEvent Error", whereas ExpiredSessionError, which offers no reason, ends up as
  // GenericException there.
  FlowStateReason::Error analyticsStateReason() const override {
    return FlowStateReason::Error::workflowTaskAbandoned;
  }
};

// An internal error that stands for a public one, without a reason.
class ExpiredSessionError : public portica::KitError, public SDKError {
 public:
  const char* what() const noexcept override { return "expired"; }
  std::string_view typeName() const override { return "Tests.ExpiredSessionError"; }
  // Shapes the thrown error alone. Its row expects "expiredToken: The session expired" from
  // start(), while the event does not mention the token at all.
  IdvError idvError() const override {
    return IdvError(IdvErrorType::expiredToken, "The session expired", platform::UUID());
  }
};

// The pin error sits one level down, in the list the retry error carries, so the rows using it
// pass only if the run looks inside that list; they expect certificatePinningFailed rather than
// genericException.
std::exception_ptr pinMismatch() {
  return std::make_exception_ptr(MaxRetryAttemptsReachedError({std::make_exception_ptr(
      platform::URLError(platform::URLError::Code::publicKeyPinMismatch,
                         "https://api.example.test/v3.6/consents", "pin mismatch"))}));
}

// Differs from the "pin mismatch" text put into the URL error, so the rows also show that the
// public message is not copied from the inner error.
const char* const kPinMessage =
    "The server's certificate did not match any of the supplied public key hashes.";

struct FailureRow {
  std::string name;
  std::exception_ptr error;
  // Thrown by the module's executor, else into the instruction stream.
  bool fromExecutor;
  // "<type>: <message>" of the error start() throws; none when it returns.
  std::optional<std::string> thrown;
  // In the rows below an error reaches the integrator in one way: where `thrown` is set this list
  // is empty, and the one row with a callback, the denied consent, has no `thrown`.
  std::vector<std::string> callbacks;
  // The events after the flow's and the module's start.
  std::vector<std::string> events;
};

// GoogleTest finds this by argument-dependent lookup; without it the parameter of a failing row
// would be shown as raw bytes instead of its name.
void PrintTo(const FailureRow& row, std::ostream* out) {
  *out << row.name;
}

class CaptureRunFailureTest : public ::testing::TestWithParam<FailureRow> {};

TEST_P(CaptureRunFailureTest, ReportsTheErrorAsItsRowSays) {
  const auto& row = GetParam();
  RunRig rig;
  rig.executors.set("document", std::make_shared<ScriptedExecutor>(
                                    [&](const Instruction&, std::stop_token) -> ExecutionResult {
                                      // The file is left behind before the module fails, so that
                                      // the zero count at the end of the test shows the failed run
                                      // removed it. In stream rows the module never runs and no
                                      // file is made.
                                      rig.leaveCaptureMedia("recorded.mp4");
                                      std::rethrow_exception(row.error);
                                    }));
  std::vector<CaptureInstruction> elements;
  // A stream row keeps the element list empty, so its error arrives before any module has started.
  // An executor row gets one document step and hands the navigator a null error, leaving the
  // module's exception as the sole failure.
  if (row.fromExecutor) {
    elements.push_back(CaptureInstruction::next(hostedInstruction("document"), {}));
  }
  auto navigator = std::make_shared<ScriptedNavigator>(elements, ScriptedNavigator::Ending::error,
                                                       row.fromExecutor ? nullptr : row.error);

  const auto outcome = rig.run(rig.makeRun(navigator));

  ASSERT_TRUE(outcome.finished);
  if (row.thrown) {
    ASSERT_TRUE(outcome.thrown.has_value());
    // Joins the case name and the message into the form the rows use: an IdvError of type
    // invalidToken with the text "bad token" reads "invalidToken: bad token".
    EXPECT_EQ(
        std::string(portica::caseName(outcome.thrown->type())) + ": " + outcome.thrown->message(),
        *row.thrown);
  } else {
    EXPECT_FALSE(outcome.thrown.has_value());
  }
  EXPECT_EQ(rig.recorder.received(), row.callbacks);
  std::vector<std::string> events{"FlowStateEvent Started"};
  // The start of the module is expected only where one ran. For "stream error" the whole list is
  // therefore "FlowStateEvent Started" and "FlowStateEvent Error GenericException !", with no
  // module event between them.
  if (row.fromExecutor) events.push_back("ModuleStateEvent Started document");
  events.insert(events.end(), row.events.begin(), row.events.end());
  EXPECT_EQ(rig.events(), events);
  EXPECT_EQ(rig.captureMediaCount(), 0u);
}

// Packs a public error for a row. The UUID is made on the spot and is not compared; the
// expectations cover type and message.
const auto idvError = [](IdvErrorType type, const char* message) {
  return std::make_exception_ptr(IdvError(type, message, platform::UUID()));
};

// The thrown type and the event's reason are decided separately, so check both when adding a row.
// An invalidToken is thrown but sends no error event; a pin mismatch is thrown as
// certificatePinningFailed and reported as NetworkException. An error without a public counterpart
// becomes genericException, its type name and text joined: runtime_error("socket closed") gives
// "runtime_error. socket closed".
INSTANTIATE_TEST_SUITE_P(
    Rows, CaptureRunFailureTest,
    ::testing::Values(FailureRow{"reason and public error of its own",
                                 std::make_exception_ptr(AbandonedTaskError()),
                                 true,
                                 "workflowTaskAbandoned: The task was abandoned",
                                 {},
                                 {"FlowStateEvent Error WorkflowTaskAbandoned !"}},
                      FailureRow{"public error of its own",
                                 std::make_exception_ptr(ExpiredSessionError()),
                                 true,
                                 "expiredToken: The session expired",
                                 {},
                                 {"FlowStateEvent Error GenericException !"}},
                      FailureRow{"web consent denied",
                                 std::make_exception_ptr(WebModuleExecutorError::captureError(
                                     WebModuleExecutorError::CaptureError::consentDenied())),
                                 true,
                                 std::nullopt,
                                 {"exit ConsentDenied"},
                                 {"FlowStateEvent Error ConsentDenied"}},
                      FailureRow{"camera permission denied",
                                 idvError(IdvErrorType::cameraPermissionDenied, "no camera"),
                                 true,
                                 "cameraPermissionDenied: no camera",
                                 {},
                                 {"FlowStateEvent Error CameraPermissionDenied !"}},
                      FailureRow{
                          "microphone permission denied",
                          idvError(IdvErrorType::microphonePermissionDenied, "no microphone"),
                          true,
                          "microphonePermissionDenied: no microphone",
                          {},
                          {"FlowStateEvent Error MicrophonePermissionDenied !"}},
                      FailureRow{"other public error",
                                 idvError(IdvErrorType::invalidToken, "bad token"),
                                 true,
                                 "invalidToken: bad token",
                                 {},
                                 {}},
                      FailureRow{"certificate pin mismatch",
                                 pinMismatch(),
                                 true,
                                 std::string("certificatePinningFailed: ") + kPinMessage,
                                 {},
                                 {"FlowStateEvent Error NetworkException !"}},
                      FailureRow{"other web capture error",
                                 std::make_exception_ptr(WebModuleExecutorError::captureError(
                                     WebModuleExecutorError::CaptureError::unknown(std::nullopt))),
                                 true,
                                 "genericException: WebModuleExecutorError. "
                                 "WebModuleExecutorError.captureError(unknown)",
                                 {},
                                 {"FlowStateEvent Error GenericException !"}},
                      FailureRow{"stream error",
                                 std::make_exception_ptr(std::runtime_error("socket closed")),
                                 false,
                                 "genericException: runtime_error. socket closed",
                                 {},
                                 {"FlowStateEvent Error GenericException !"}},
                      FailureRow{"stream pin mismatch",
                                 pinMismatch(),
                                 false,
                                 std::string("certificatePinningFailed: ") + kPinMessage,
                                 {},
                                 {"FlowStateEvent Error NetworkException !"}}),
    kit::testing::RowName());

// A navigator that fails to store or to advance: the step is interrupted and
// the integrator hears of it once.
struct InterruptionRow {
  std::string name;
  // Each row sets exactly one of the two errors; the null one lets its call succeed.
  std::exception_ptr storeError;
  std::exception_ptr nextError;
  // The single message the integrator should receive, written as "error <type>: <message>".
  std::string callback;
};

void PrintTo(const InterruptionRow& row, std::ostream* out) {
  *out << row.name;
}

class CaptureRunInterruptionTest : public ::testing::TestWithParam<InterruptionRow> {};

// No executor is scripted for the document module, and the expected "Completed" event shows that
// it succeeds; what fails comes afterwards, when the run hands the result to the navigator.
TEST_P(CaptureRunInterruptionTest, InterruptsTheStepAndFailsOnce) {
  const auto& row = GetParam();
  RunRig rig;
  auto navigator = std::make_shared<ScriptedNavigator>(
      std::vector{CaptureInstruction::next(hostedInstruction("document"), {})},
      ScriptedNavigator::Ending::open);
  navigator->storeError = row.storeError;
  navigator->nextError = row.nextError;

  const auto outcome = rig.run(rig.makeRun(navigator));

  ASSERT_TRUE(outcome.finished);
  // An invalidToken raised by a module is thrown by start() in the suite above; raised by the
  // navigator it goes to the integrator's callback and start() returns normally.
  EXPECT_FALSE(outcome.thrown.has_value());
  EXPECT_EQ(rig.recorder.received(), std::vector<std::string>{row.callback});
  std::vector<std::string> calls{"initialize", "instructions", "store {id}"};
  // A failed store ends the sequence, so advancing is expected only when storing worked. With
  // `nextError` set the calls are "initialize", "instructions", "store {id}" and "next".
  if (!row.storeError) calls.push_back("next");
  EXPECT_EQ(navigator->calls(), calls);
  // "Completed" and "Interrupted" both appear for the same module, in this order, because it had
  // finished before its result failed to be stored or the next step failed to come. No flow error
  // event is expected.
  EXPECT_EQ(rig.events(),
            (std::vector<std::string>{"FlowStateEvent Started", "ModuleStateEvent Started document",
                                      "ModuleStateEvent Completed document",
                                      "ModuleStateEvent Interrupted document !"}));
  const auto records = rig.records();
  // Counted rather than searched for, so that reporting the same failure twice breaks the test
  // too.
  EXPECT_EQ(std::count(records.begin(), records.end(), "fatal SDK flow ended with an error"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Navigators, CaptureRunInterruptionTest,
    ::testing::Values(InterruptionRow{"store fails with a public error",
                                      idvError(IdvErrorType::invalidToken, "stored badly"), nullptr,
                                      "error invalidToken: stored badly"},
                      InterruptionRow{"next fails with another error", nullptr,
                                      std::make_exception_ptr(std::logic_error("no step")),
                                      "error genericException: logic_error. no step"},
                      InterruptionRow{"store fails with an internal error for a public one",
                                      std::make_exception_ptr(ExpiredSessionError()), nullptr,
                                      "error expiredToken: The session expired"},
                      InterruptionRow{
                          "next fails on a certificate pin", nullptr, pinMismatch(),
                          std::string("error certificatePinningFailed: ") + kPinMessage}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
