// How the page's messages end a running hosted step: finish bodies, error
// codes (the three handled before the table among them), unsupported
// modules, permission flags and the exit with its confirmation. Only the
// first outcome counts.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Core/web-bridge/tests/web_executor_test_support.h"
#include "platform/ui/controllers/alert_controller.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using bridge_testing::jsFalse;
using bridge_testing::jsNumber;
using bridge_testing::jsTrue;
using portica::IdvErrorType;
using web_executor_testing::outcomeOf;
using web_executor_testing::withFixedMessage;

// The expected outcome is the text that outcomeOf gives for the finished run. Both permissions
// default to granted, so a row names them only when a denied status matters.
struct OutcomeRow {
  std::string name;
  std::function<void(WebModuleExecutor&)> message;
  std::string expected;
  PermissionAuthorisationStatus camera = PermissionAuthorisationStatus::granted;
  PermissionAuthorisationStatus microphone = PermissionAuthorisationStatus::granted;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// OutcomeRow. Without it, a failing row would be printed as raw bytes, as the struct holds a
// std::function.
void PrintTo(const OutcomeRow& row, std::ostream* os) {
  *os << row.name;
}

// Builds the one-element list in which the page posts an error. A field that is not given is left
// out of the map altogether, which is how the rows test a missing type or message.
UntypedValue errorBody(std::optional<std::string> type, std::optional<std::string> message) {
  UntypedMap error;
  if (type) error["type"] = *type;
  if (message) error["message"] = *message;
  return UntypedArray{error};
}

// Captures by value, because the message is sent long after the table was built. Without a message
// a mapped code falls back to "Unknown error", while workflow_input_error has its own default
// text. The permissions_unavailable code ignores the page's wording and picks its outcome from the
// actual camera and microphone statuses.
std::function<void(WebModuleExecutor&)> pageError(std::optional<std::string> type,
                                                  std::optional<std::string> message = {}) {
  return
      [type, message](WebModuleExecutor& executor) { executor.didError(errorBody(type, message)); };
}

// A single set flag decides by itself: video alone gives the camera error even though the status
// is granted. With both flags set the actual statuses decide, camera first, so two denied
// permissions still report the camera. A flag counts as set when it is a script true, the number 1
// or a native true.
std::function<void(WebModuleExecutor&)> permissionDenied(UntypedMap flags) {
  return [flags](WebModuleExecutor& executor) {
    executor.didReceivePermissionDenied(UntypedValue(UntypedArray{flags}));
  };
}

// The stage is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second ::testing::Test base.
class WebModuleOutcomeTest : public web_executor_testing::WebExecutorStage,
                             public ::testing::WithParamInterface<OutcomeRow> {};

TEST_P(WebModuleOutcomeTest, TheMessageEndsTheStep) {
  // Set before the executor exists, so the statuses are in place whenever they are read.
  permissions->camera = GetParam().camera;
  permissions->microphone = GetParam().microphone;
  const auto executor = makeExecutor();
  // The module must be running before the message is sent, since the rows describe how a running
  // step ends.
  auto run = runModule(executor);
  GetParam().message(*executor);
  EXPECT_EQ(outcomeOf(*run), GetParam().expected);
}

constexpr auto denied = PermissionAuthorisationStatus::denied;

// The order inside a row is name, message, expected text, camera, microphone. To deny only the
// microphone a row must therefore spell out granted for the camera first.
const OutcomeRow kOutcomeRows[] = {
    {"finishWithOutputAndOptions",
     [](WebModuleExecutor& executor) {
       // A finish needs two elements: the first is the output handed on as data, the second holds
       // the options with "complete". The options do not appear in the outcome.
       executor.didFinishModule(UntypedValue(
           UntypedArray{UntypedMap{{"documentId", "d-1"}}, UntypedMap{{"complete", jsTrue()}}}));
     },
     R"(data {"documentId":"d-1"})"},
    {"finishWithOneElement",
     [](WebModuleExecutor& executor) {
       executor.didFinishModule(UntypedValue(UntypedArray{UntypedMap{}}));
     },
     "WebModuleExecutorError.moduleFinishedWithIncorrectData"},
    {"finishWithoutComplete",
     [](WebModuleExecutor& executor) {
       // Two elements are not enough: without "complete" in the second one the finish is refused
       // as incorrect data.
       executor.didFinishModule(UntypedValue(UntypedArray{UntypedMap{}, UntypedMap{}}));
     },
     "WebModuleExecutorError.moduleFinishedWithIncorrectData"},
    {"finishWithoutBody",
     [](WebModuleExecutor& executor) { executor.didFinishModule(std::nullopt); },
     "WebModuleExecutorError.moduleFinishedWithIncorrectData"},
    {"aMappedCodeWithoutMessage", pageError("invalid_token"), "invalidToken: Unknown error"},
    {"aMappedCodeWithMessage", pageError("geoblocked_request", "Not here"), "geoBlocked: Not here"},
    {"anUnknownCodeWithMessage", pageError("brand_new_code", "Broken"), "genericException: Broken"},
    {"consentDenied", pageError("user_consent_denied"),
     "WebModuleExecutorError.captureError(consentDenied)"},
    {"workflowInputWithoutMessage", pageError("workflow_input_error"),
     "workflowInputError: Workflow input error"},
    {"workflowInputWithMessage", pageError("workflow_input_error", "Bad input"),
     "workflowInputError: Bad input"},
    {"permissionsUnavailableCameraDenied", pageError("permissions_unavailable"),
     withFixedMessage(IdvErrorType::cameraPermissionDenied), denied, denied},
    {"permissionsUnavailableMicrophoneDenied", pageError("permissions_unavailable"),
     withFixedMessage(IdvErrorType::microphonePermissionDenied),
     PermissionAuthorisationStatus::granted, denied},
    {"permissionsUnavailableNothingDenied", pageError("permissions_unavailable"),
     "genericException: Unknown permission denied"},
    {"anErrorWithoutType", pageError(std::nullopt, "No type"),
     "WebModuleExecutorError.captureError(unknown)"},
    {"anErrorThatIsNoList",
     [](WebModuleExecutor& executor) { executor.didError(UntypedValue("text")); },
     "WebModuleExecutorError.captureError(unknown)"},
    {"unsupported",
     [](WebModuleExecutor& executor) {
       // The page's reason is left out of the expected text, which names the error case alone.
       executor.didFailWithUnsupportedModule(UntypedValue("not here"));
     },
     "WebModuleExecutorError.moduleUnsupported"},
    {"videoDeniedAsTrue", permissionDenied({{"video", jsTrue()}}),
     withFixedMessage(IdvErrorType::cameraPermissionDenied)},
    {"audioDeniedAsOne", permissionDenied({{"audio", jsNumber(1)}, {"video", jsFalse()}}),
     withFixedMessage(IdvErrorType::microphonePermissionDenied)},
    {"audioDeniedAsNativeTrue", permissionDenied({{"audio", true}}),
     withFixedMessage(IdvErrorType::microphonePermissionDenied)},
    {"noFlagSet", permissionDenied({{"video", jsFalse()}}),
     "genericException: Unknown permission denied"},
    {"bothFlagsNothingDenied", permissionDenied({{"video", jsTrue()}, {"audio", jsTrue()}}),
     "genericException: Permission unavailable"},
    {"bothFlagsCameraDenied", permissionDenied({{"video", jsTrue()}, {"audio", jsTrue()}}),
     withFixedMessage(IdvErrorType::cameraPermissionDenied), denied, denied},
    {"bothFlagsMicrophoneDenied", permissionDenied({{"video", jsTrue()}, {"audio", jsTrue()}}),
     withFixedMessage(IdvErrorType::microphonePermissionDenied),
     PermissionAuthorisationStatus::granted, denied},
    {"aSecondOutcomeChangesNothing",
     [](WebModuleExecutor& executor) {
       // "complete" is false here and the finish still yields data, so the step ends on either
       // value of the flag.
       executor.didFinishModule(
           UntypedValue(UntypedArray{UntypedMap{}, UntypedMap{{"complete", jsFalse()}}}));
       // These two would each end a running step in another way; the outcome stays "data {}"
       // because the finish came first.
       executor.didError(errorBody("exception", "Too late"));
       executor.didTriggerExit();
     },
     "data {}"},
    {"aLateBootstrapSignalChangesNothing",
     [](WebModuleExecutor& executor) {
       // Both bootstrap signals arrive after the module has started. Neither the failure nor the
       // success may end the step or block the finish that follows.
       executor.didFailBootstrapping(errorBody(std::nullopt, "Too late"));
       executor.didFinishBootstrapping();
       executor.didFinishModule(
           UntypedValue(UntypedArray{UntypedMap{}, UntypedMap{{"complete", jsTrue()}}}));
     },
     "data {}"},
};

INSTANTIATE_TEST_SUITE_P(Messages, WebModuleOutcomeTest, ::testing::ValuesIn(kOutcomeRows),
                         kit::testing::RowName());

class WebModuleOutcomeRecordsTest : public web_executor_testing::WebExecutorStage {};

TEST_F(WebModuleOutcomeRecordsTest, AMappedCodeNamesItsSourceAndADuplicateIsIgnored) {
  const auto executor = makeExecutor();
  auto run = runModule(executor);
  // The outcome uses the mapped name expiredToken, whereas the log source keeps the code as the
  // page sent it.
  executor->didError(errorBody("expired_token", std::nullopt));
  executor->didError(errorBody("api_error", "Later"));
  EXPECT_EQ(outcomeOf(*run), "expiredToken: Unknown error");
  // The records may arrive after the outcome, so the main queue runs until both are there. On
  // failure the whole log is printed.
  ASSERT_TRUE(runMainQueueUntil([&] {
    return logged("debug 🚫 Fired error once. source=didError.expired_token error=Unknown error") &&
           logged(
               "debug 🔁 Ignoring duplicate error (already finished). source=didError.api_error "
               "error=Later");
  })) << bridge_testing::allText(*logger);
}

TEST_F(WebModuleOutcomeRecordsTest, ConsentDeniedLogsNothing) {
  const auto executor = makeExecutor();
  auto run = runModule(executor);
  // Counted after the start, so that records made while starting the module do not disturb the
  // comparison.
  const auto before = logger->records().size();
  executor->didError(errorBody("user_consent_denied", "No"));
  EXPECT_EQ(outcomeOf(*run), "WebModuleExecutorError.captureError(consentDenied)");
  EXPECT_EQ(logger->records().size(), before);
}

TEST_F(WebModuleOutcomeRecordsTest, AFinishIsLoggedByItsShapeOnly) {
  const auto executor = makeExecutor();
  auto run = runModule(executor);
  // The secret must reach the step's caller unchanged and yet stay out of the log, so the same
  // value is looked for in both places.
  executor->didFinishModule(UntypedValue(UntypedArray{UntypedMap{{"token", "secret-token-value"}},
                                                      UntypedMap{{"complete", jsTrue()}}}));
  EXPECT_EQ(outcomeOf(*run), R"(data {"token":"secret-token-value"})");
  const auto text = bridge_testing::allText(*logger);
  EXPECT_NE(text.find("debug captureModuleFinish: "), std::string::npos) << text;
  EXPECT_EQ(text.find("secret-token-value"), std::string::npos) << text;
}

// --- Exit ----------------------------------------------------------------------------

class WebModuleExitTest : public web_executor_testing::WebExecutorStage {
 protected:
  // Returns null if no alert comes up, so callers must check the result before using it.
  std::shared_ptr<platform::ui::controllers::AlertController> exitAlert() {
    std::shared_ptr<platform::ui::controllers::AlertController> alert;
    // The return value is not needed, as a null alert says the same. The cast also gives null
    // while nothing, or another kind of controller, is presented.
    runMainQueueUntil([&] {
      alert = std::dynamic_pointer_cast<platform::ui::controllers::AlertController>(
          navigation->presentedViewController());
      return alert != nullptr;
    });
    // Lets the presentation complete before an action is chosen.
    advance(1);
    return alert;
  }
  // Finds the action by its identifier, so the order and titles of the buttons may change. A fatal
  // failure in here leaves only this helper, not the calling test, which then goes on to its own
  // checks.
  void choose(const std::shared_ptr<platform::ui::controllers::AlertController>& alert,
              const std::string& identifier) {
    for (std::size_t i = 0; i < alert->actions().size(); ++i) {
      if (alert->actions()[i]->accessibilityIdentifier() == identifier) {
        ASSERT_TRUE(alert->triggerAction(i));
        advance(1);
        runMainQueueTurn();
        // Leaves at the first match; getting past the loop means that no action matched.
        return;
      }
    }
    FAIL() << "no action identified as \"" << identifier << "\"";
  }
};

TEST_F(WebModuleExitTest, ConfirmingTheExitEndsTheStepWithUserExit) {
  const auto executor = makeExecutor();
  auto run = runModule(executor);
  executor->didTriggerExit();
  const auto alert = exitAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Leave the verification?");
  // Triggering the exit only brings up the alert; the step ends with userExit once this action has
  // been chosen.
  choose(alert, "exit-confirm");
  EXPECT_EQ(outcomeOf(*run), "exit(userExit)");
}

TEST_F(WebModuleExitTest, CancellingLetsTheModuleGoOn) {
  const auto executor = makeExecutor();
  auto run = runModule(executor);
  executor->didTriggerExit();
  const auto alert = exitAlert();
  ASSERT_NE(alert, nullptr);
  choose(alert, "");
  // One more turn gives an outcome posted by mistake the chance to arrive before the run is
  // checked.
  runMainQueueTurn();
  EXPECT_FALSE(run->done());
  // Proves that the run was not just left pending but can still end normally after the cancelled
  // exit.
  executor->didFinishModule(
      UntypedValue(UntypedArray{UntypedMap{}, UntypedMap{{"complete", jsTrue()}}}));
  EXPECT_EQ(outcomeOf(*run), "data {}");
}

TEST_F(WebModuleExitTest, AnExitBeforeTheCommonTextsLoadedEndsTheStepAtOnce) {
  const auto executor = makeExecutor();
  // Before bootstrap, so before the texts: no alert, the exit is kept for
  // the step's wait.
  executor->didTriggerExit();
  // Checked before the module runs, which ties the warning to the exit message and not to the
  // start.
  EXPECT_TRUE(logged("warning Failed to retrieve Common translations in WebModuleExecutor"));
  // The run starts after the exit and must still end with it, so an early exit is not lost.
  auto run = runModule(executor);
  EXPECT_EQ(outcomeOf(*run), "exit(userExit)");
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace core
