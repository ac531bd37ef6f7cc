// Flow-state reasons and events, and the application's life cycle reported
// as flow states.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "Core/analytics/analytics_app_state_observer.h"
#include "Core/analytics/app_lifecycle_observer.h"
#include "Core/analytics/error_info_conversion.h"
#include "Core/analytics/flow_state_events.h"
#include "Core/analytics/flow_state_reason.h"
#include "Core/analytics/tests/tracking_test_support.h"
#include "Core/foundation/sdk_error.h"
#include "platform/notifications/application_notifications.h"

namespace core {
namespace {

using nlohmann::json;
using platform::ApplicationNotifications;

// One row of the parsing suite. An empty reason means that the text must be refused, so accepted
// and refused texts share one table.
struct ReasonCase {
  const char* name;
  const char* text;
  std::optional<FlowStateReason> reason;
};

class FlowStateReasonTest : public ::testing::TestWithParam<ReasonCase> {};

// Parses the row's text and, where a reason comes back, turns it into text again. Both directions
// have to agree, so a reason that parsed to the right case but wrote itself differently would
// still fail.
TEST_P(FlowStateReasonTest, IsMadeFromItsText) {
  const auto reason = FlowStateReason::fromRawValue(GetParam().text);
  EXPECT_EQ(reason, GetParam().reason);
  // Guards the dereference. Rows that expect no reason stop here, and so does a row whose reason
  // is unexpectedly missing, because EXPECT_EQ records a failure without leaving the test.
  if (reason) {
    EXPECT_EQ(reason->rawValue(), GetParam().text);
  }
}

using Reason = FlowStateReason;
// The first four rows take texts from the exit, resumed and error families through the same
// parser. The last three must be refused: matching is case-sensitive, so "userExit" fails on its
// first letter, and "AppInBackground" is no reason here although the life-cycle test below sees it
// as the stateReason of an Inactive event.
INSTANTIATE_TEST_SUITE_P(
    Texts, FlowStateReasonTest,
    ::testing::Values(
        ReasonCase{"ExitReason", "RequiredNfcNotCompleted",
                   Reason::exit(Reason::Exit::requiredNfcNotCompleted)},
        ReasonCase{"ResumedReason", "AppBackToActive",
                   Reason::resumed(Reason::Resumed::appBackToActive)},
        ReasonCase{"ErrorReason", "GeoBlocked", Reason::error(Reason::Error::geoBlocked)},
        ReasonCase{"LongestErrorReason", "InvalidDocumentFormatAndCountryCombination",
                   Reason::error(Reason::Error::invalidDocumentFormatAndCountryCombination)},
        ReasonCase{"LowerCaseFirstLetterIsNone", "userExit", std::nullopt},
        ReasonCase{"InactiveReasonsAreNotAmongThem", "AppInBackground", std::nullopt},
        ReasonCase{"EmptyIsNone", "", std::nullopt}),
    kit::testing::RowName());

// The list is compared with the enumeration index by index, so its order matters as much as its
// spelling. Adding, removing or moving an error reason means making the same change here.
TEST(FlowStateReasonTest, EveryErrorReasonIsItsCaseNameCapitalised) {
  // The case names, in order, as the error reasons spell them.
  const std::vector<std::string> caseNames{"microphonePermissionDenied",
                                           "cameraPermissionDenied",
                                           "permissionsUnavailable",
                                           "cameraNotDetected",
                                           "cameraException",
                                           "failedToWriteToDisk",
                                           "invalidImageData",
                                           "workflowTaskAbandoned",
                                           "workflowTaskError",
                                           "biometricTokenRetrievalException",
                                           "biometricTokenStorageException",
                                           "workflowVersionMismatch",
                                           "expiredToken",
                                           "networkException",
                                           "uploadError",
                                           "initialisationInvalid",
                                           "appTerminated",
                                           "genericException",
                                           "geoBlocked",
                                           "workflowInputError",
                                           "unsupportedError",
                                           "unsupportedFeatureError",
                                           "sdkVersionInsufficient",
                                           "missingSteps",
                                           "invalidCountryCode",
                                           "invalidDocumentTitle",
                                           "invalidDocumentFormatAndCountryCombination",
                                           "invalidDocumentTypeException",
                                           "multipleApplicantsException",
                                           "duplicateGenericDocument",
                                           "invalidCustomTranslations",
                                           "duplicatedFaceCaptureVariantException",
                                           "duplicatedFlowStepException",
                                           "crossDeviceRestartError",
                                           "crossDeviceDesktopError",
                                           "crossDeviceVerificationInvalidError",
                                           "crossDeviceVerificationAbortError"};
  const auto cases = platform::allCases<Reason::Error>();
  // This has to be an ASSERT: the loop runs to the size of cases but indexes caseNames, so a
  // longer enumeration would otherwise read past the end of the vector.
  ASSERT_EQ(cases.size(), caseNames.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::string expected = caseNames[i];
    // Shifts the first letter from lower to upper case by its distance from 'a': 'm' is 109, and
    // 109 - 97 + 65 gives 77, which is 'M'. This holds only while each listed name is non-empty
    // and starts with a lower-case ASCII letter.
    expected[0] = static_cast<char>(expected[0] - 'a' + 'A');
    EXPECT_EQ(platform::rawValue(cases[i]), expected);
  }
}

// Compares the complete encoded object and not single fields, so a key too many, such as a
// timestamp, fails the test just as a missing key does.
TEST(FlowStateEventTest, FromAStateAndAReasonIsEssentialUnstampedAndNotCustomerFacing) {
  const auto event = flowStateEvent(eventline::FlowStateEvent::State::exited,
                                    Reason::exit(Reason::Exit::consentDenied));
  // Both sides are parsed before they are compared, which makes key order and white space
  // irrelevant.
  EXPECT_EQ(json::parse(eventEncoder().encodeToString(event)), json::parse(R"({
      "identifier": "FlowStateEvent", "customerFacing": false, "eventType": "Essential",
      "state": "Exited", "stateReason": "ConsentDenied"})"));
}

// An internal error that presents itself as a public one.
class PresentableError : public portica::KitError, public SDKError {
 public:
  // This text must not reach the encoded error info. The row that uses this class expects the
  // wording for a camera that was not found, so the public error takes precedence over what().
  const char* what() const noexcept override { return "camera gone"; }
  std::string_view typeName() const override { return "Core.PresentableError"; }
  // The empty second argument leaves the public error without a message of its own. In the
  // PublicError row the same argument is "offline" and comes out as the message; here the expected
  // text has to follow from the error type instead.
  portica::IdvError idvError() const override {
    return portica::IdvError(portica::IdvErrorType::cameraNotDetected, std::nullopt,
                             platform::UUID());
  }
};

// The error is held as an exception_ptr so that one table can carry unrelated exception types,
// each keeping its dynamic type for the conversion to examine.
struct ErrorInfoCase {
  const char* name;
  std::exception_ptr error;
  const char* expected;
};

class ErrorInfoConversionTest : public ::testing::TestWithParam<ErrorInfoCase> {};

// Converts the row's error and encodes the result with the same encoder as the events, so the test
// covers the written keys as well as the choice of error.
TEST_P(ErrorInfoConversionTest, NamesThePublicErrorOrFallsBackToGeneric) {
  EXPECT_EQ(json::parse(eventEncoder().encodeToString(makeErrorInfo(GetParam().error))),
            json::parse(GetParam().expected));
}

// One row for each way an error can be named. A public error keeps its type and message, an
// internal one is replaced by the public error it presents, and a plain std::runtime_error becomes
// genericException but keeps its what() text, "disk full".
INSTANTIATE_TEST_SUITE_P(
    Errors, ErrorInfoConversionTest,
    ::testing::Values(
        ErrorInfoCase{
            "PublicError",
            std::make_exception_ptr(portica::IdvError(portica::IdvErrorType::networkException,
                                                      "offline", platform::UUID())),
            R"({"runtimeErrorId": "networkException", "message": "offline"})"},
        ErrorInfoCase{"InternalErrorPresentedAsPublic", std::make_exception_ptr(PresentableError()),
                      R"({"runtimeErrorId": "cameraNotDetected",
                          "message": "Flow error due to camera not found"})"},
        ErrorInfoCase{"AnyOtherError", std::make_exception_ptr(std::runtime_error("disk full")),
                      R"({"runtimeErrorId": "genericException", "message": "disk full"})"}),
    kit::testing::RowName());

// --- The application's life cycle ----------------------------------------------------

struct RecordingLifecycleDelegate : AppLifecycleObserverDelegate {
  // Filled in order of arrival. Tests compare the whole vector, so a repeated or misplaced call
  // shows up as well as a missing one.
  std::vector<std::string> calls;
  void appWillResignActive() override { calls.push_back("willResignActive"); }
  void appDidEnterBackground() override { calls.push_back("didEnterBackground"); }
  void appWillEnterForeground() override { calls.push_back("willEnterForeground"); }
  void appDidBecomeActive() override { calls.push_back("didBecomeActive"); }
  void appWillTerminate() override { calls.push_back("willTerminate"); }
};

// Posts in the order of an app that leaves, comes back and then ends. The expected call list in
// the next test follows this order, so the two have to change together. That test also reads the
// calls straight after this returns, with no wait, and so relies on delivery being complete when
// post() returns.
void postAllFive(platform::NotificationCenter& center) {
  for (const char* name :
       {ApplicationNotifications::willResignActive, ApplicationNotifications::didEnterBackground,
        ApplicationNotifications::willEnterForeground, ApplicationNotifications::didBecomeActive,
        ApplicationNotifications::willTerminate}) {
    center.post(name);
  }
}

// Posts the same five notifications before, during and after observing; only the middle round may
// reach the delegate.
TEST(AppLifecycleObserverTest, HandsEachNotificationToItsDelegateWhileObserving) {
  auto center = std::make_shared<platform::NotificationCenter>();
  AppLifecycleObserver observer(center);
  auto delegate = std::make_shared<RecordingLifecycleDelegate>();
  observer.setDelegate(delegate);
  postAllFive(*center);
  EXPECT_TRUE(delegate->calls.empty()) << "not observing yet";

  observer.startObserving();
  postAllFive(*center);
  EXPECT_EQ(delegate->calls,
            (std::vector<std::string>{"willResignActive", "didEnterBackground",
                                      "willEnterForeground", "didBecomeActive", "willTerminate"}));

  observer.stopObserving();
  postAllFive(*center);
  // Still the five calls of the middle round. Had the observer gone on listening, the count would
  // be 10.
  EXPECT_EQ(delegate->calls.size(), 5u);
}

// Covers both orders of destruction: first the observer goes while its delegate lives on, then the
// delegate goes while the observer is still observing.
TEST(AppLifecycleObserverTest, AReleasedDelegateOrObserverHearsNothing) {
  auto center = std::make_shared<platform::NotificationCenter>();
  auto delegate = std::make_shared<RecordingLifecycleDelegate>();
  {
    // The observer leaves this scope without a call to stopObserving(), so its destruction alone
    // has to end the delivery to the delegate, which is still alive.
    AppLifecycleObserver observer(center);
    observer.setDelegate(delegate);
    observer.startObserving();
  }
  postAllFive(*center);
  EXPECT_TRUE(delegate->calls.empty());

  AppLifecycleObserver observer(center);
  auto shortLived = std::make_shared<RecordingLifecycleDelegate>();
  observer.setDelegate(shortLived);
  observer.startObserving();
  // Drops the last strong reference. Delegates are passed as weak pointers, so the observer must
  // not keep this one alive, and the null delegate() below confirms that it does not.
  shortLived.reset();
  postAllFive(*center);  // nothing to call, nothing breaks
  EXPECT_EQ(observer.delegate(), nullptr);
}

TEST(AnalyticsAppStateObserverTest, FiveNotificationsGiveFiveFlowStateUploads) {
  testing::AnalyticsHarness harness(3);
  // Set up as the kit does: the observer on the default centre, the
  // app-state observer as its delegate, then observing.
  auto lifeCycle = std::make_shared<AppLifecycleObserver>();
  // Held in a local because the life-cycle observer does not own its delegate. Were it released
  // before the notifications are posted, nobody would be left to report them.
  auto appState = std::make_shared<AnalyticsAppStateObserver>(harness.tracker(), lifeCycle);
  // The delegate is set before observing starts, so there is no moment at which a notification
  // could arrive with nobody to receive it.
  lifeCycle->setDelegate(appState);
  lifeCycle->startObserving();

  // It has to be the default centre, since lifeCycle was built without a centre of its own.
  postAllFive(*platform::NotificationCenter::defaultCenter());

  // A multiset ignores the order of arrival but still counts repeats: a state uploaded twice would
  // make it differ from the expected five, where a plain set would hide it.
  std::multiset<std::pair<std::string, std::string>> states;
  // Each notification is expected to be its own upload with its event in first place. The at()
  // calls throw if a key or element is missing, which fails the test.
  for (const auto& body : harness.waitForUploads(5)) {
    const auto& event = body.at("events").at(0);
    EXPECT_EQ(event.at("identifier"), "FlowStateEvent");
    EXPECT_EQ(event.at("eventType"), "Essential");
    EXPECT_EQ(event.at("customerFacing"), false);
    // This applies to termination too: it is reported with the state "Error", yet carries no
    // errorInfo.
    EXPECT_FALSE(event.contains("errorInfo"));
    states.emplace(event.at("state"), event.at("stateReason"));
  }
  // Uploads are unordered.
  EXPECT_EQ(states,
            (std::multiset<std::pair<std::string, std::string>>{{"Inactive", "AppInactive"},
                                                                {"Inactive", "AppInBackground"},
                                                                {"Resumed", "AppBackInForeground"},
                                                                {"Resumed", "AppBackToActive"},
                                                                {"Error", "AppTerminated"}}));
}

// Takes the place of the real observer so that the test can see stopObserving() being called
// without any notification centre. The other overrides do nothing because the test looks only at
// the stopped flag.
struct RecordingObservation : AppLifecycleObservation {
  bool stopped = false;
  std::shared_ptr<AppLifecycleObserverDelegate> delegate() const override { return nullptr; }
  void setDelegate(std::weak_ptr<AppLifecycleObserverDelegate>) override {}
  void startObserving() override {}
  void stopObserving() override { stopped = true; }
};

// Checks the flag on both sides of the release, so that a stop issued already during construction
// would not pass for one caused by the destruction.
TEST(AnalyticsAppStateObserverTest, ReleasingItStopsTheObserving) {
  testing::AnalyticsHarness harness;
  auto observation = std::make_shared<RecordingObservation>();
  auto appState = std::make_shared<AnalyticsAppStateObserver>(harness.tracker(), observation);
  EXPECT_FALSE(observation->stopped);
  // Releases the only strong reference the test holds. The flag is read immediately afterwards, so
  // the stop has to happen synchronously as part of the destruction.
  appState.reset();
  EXPECT_TRUE(observation->stopped);
}

}  // namespace
}  // namespace core
