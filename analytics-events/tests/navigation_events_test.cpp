// Back navigation, view dismissal, error, welcome and retry screen events.

#include <gtest/gtest.h>

#include "analytics-events/error_screen_event.h"
#include "analytics-events/navigation_back_event.h"
#include "analytics-events/retry_button_event.h"
#include "analytics-events/retry_screen_event.h"
#include "analytics-events/tests/event_json.h"
#include "analytics-events/tests/event_samples.h"
#include "analytics-events/view_dismissal_event.h"
#include "analytics-events/welcome_screen_event.h"

namespace eventline {
namespace {

using nlohmann::json;
using std::nullopt;
using testing::encodeJSON;

// The smallest form: screen and navigation method are both nullopt, and so is the metadata.
TEST(NavigationBackEventTest, AsTheKitSendsIt) {
  const NavigationBackEvent event("NavigationBack", nullopt, true, EventType::behavioural,
                                  AnalyticsModule::nfc, nullopt, nullopt);

  // Only four keys may remain. A null written for "screen" or "navigationMethod" would make the
  // objects unequal and fail here.
  EXPECT_EQ(encodeJSON(event), json::parse(R"({"identifier": "NavigationBack",
      "customerFacing": true, "eventType": "Behavioural", "module": "NFC"})"));
}

// The same event with each optional field filled, so together the two tests cover the fields
// absent and present.
TEST(NavigationBackEventTest, WritesScreenAndMethodWhenGiven) {
  const NavigationBackEvent event("NavigationBack", testing::sampleMetadata(), true,
                                  EventType::behavioural, AnalyticsModule::document,
                                  AnalyticsScreen::nfcScan,
                                  NavigationBackEvent::NavigationMethod::uiButton);

  // Spellings of the same letters differ between enumerations: the screen is "NfcScan" here, while
  // the module in the test above is "NFC". The method is "UiButton", with only the first letter of
  // each word in upper case.
  EXPECT_EQ(encodeJSON(event), json::parse(R"({
      "identifier": "NavigationBack",
      "eventMetadata": {"runtimeId": "0B6E4F7A-93C1-4D2E-A5F8-1C2D3E4F5A6B",
                        "generatedAt": "2024-05-01T10:20:30.500000Z"},
      "customerFacing": true, "eventType": "Behavioural",
      "module": "Document", "screen": "NfcScan", "navigationMethod": "UiButton"})"));
}

TEST(ViewDismissalEventTest, WritesViewAndMethod) {
  // The view and the method must be the event's own types. The navigation method of a back event
  // looks the same but is a distinct type and would not compile here.
  const ViewDismissalEvent event("ViewDismissed", nullopt, false, EventType::behavioural,
                                 AnalyticsModule::facePhoto, AnalyticsScreen::capture,
                                 ViewDismissalEvent::View::qualityWarning,
                                 ViewDismissalEvent::NavigationMethod::gesture);

  // "screen" is the key for an AnalyticsScreen; the error and retry events below carry an
  // AnalyticsScreenName and write it under "screenName" instead.
  EXPECT_EQ(encodeJSON(event), json::parse(R"({"identifier": "ViewDismissed",
      "customerFacing": false, "eventType": "Behavioural", "module": "FacePhoto",
      "screen": "Capture", "view": "QualityWarning", "navigationMethod": "Gesture"})"));
}

TEST(ErrorScreenEventTest, WritesScreenModuleAndReason) {
  // Screen and module are both `error`, from two enumerations that happen to share the word.
  const ErrorScreenEvent event("ErrorScreen", nullopt, true, EventType::behavioural,
                               AnalyticsScreenName::error, AnalyticsModule::error,
                               ErrorScreenEvent::ErrorReason::crossDeviceVerificationAbortError);

  // Two keys hold the same text "Error", so the comparison proves that both are present; neither
  // may be dropped as a repeat of the other.
  EXPECT_EQ(encodeJSON(event), json::parse(R"({"identifier": "ErrorScreen",
      "customerFacing": true, "eventType": "Behavioural", "screenName": "Error",
      "module": "Error", "errorReason": "CrossDeviceVerificationAbortError"})"));
}

// Both optional-looking fields are given, and the event carries no reason, unlike the error and
// retry screens.
TEST(WelcomeScreenEventTest, WritesScreenAndModuleWhenGiven) {
  const WelcomeScreenEvent event("WelcomeScreen", nullopt, false, EventType::behavioural,
                                 AnalyticsScreenName::welcome, AnalyticsModule::welcome);

  // As with the error screen, "screenName" and "module" are written separately even though both
  // say "Welcome".
  EXPECT_EQ(encodeJSON(event), json::parse(R"({"identifier": "WelcomeScreen",
      "customerFacing": false, "eventType": "Behavioural", "screenName": "Welcome",
      "module": "Welcome"})"));
}

TEST(RetryEventsTest, ScreenAndButtonWriteTheirFieldsInFull) {
  // The reason must come from the screen event's own RetryReason. The button event has a type of
  // the same name that cannot be exchanged with it.
  const RetryScreenEvent screen("RetryScreen", nullopt, false, EventType::behavioural,
                                AnalyticsScreenName::retry, AnalyticsModule::retry,
                                RetryScreenEvent::RetryReason::genericFaceIssue);
  // The button event adds the button and the view to what the screen event carries. Button, module
  // and screen all read "Retry", so the view and the reason are given values that differ from the
  // rest and from the screen event.
  const RetryButtonEvent button("RetryButton", nullopt, false, EventType::behavioural,
                                AnalyticsButtonName::retry, AnalyticsModule::retry,
                                AnalyticsScreenName::retry, AnalyticsViewName::previewError,
                                RetryButtonEvent::RetryReason::nonAcceptedDocument);

  // No button or view key may appear for the screen event.
  EXPECT_EQ(encodeJSON(screen), json::parse(R"({"identifier": "RetryScreen",
      "customerFacing": false, "eventType": "Behavioural", "screenName": "Retry",
      "module": "Retry", "retryReason": "GenericFaceIssue"})"));
  // The reason is "NonAcceptedDocument" here and "GenericFaceIssue" above, so a value carried over
  // from the other event would show.
  EXPECT_EQ(encodeJSON(button), json::parse(R"({"identifier": "RetryButton",
      "customerFacing": false, "eventType": "Behavioural", "buttonName": "Retry",
      "module": "Retry", "screenName": "Retry", "viewName": "PreviewError",
      "retryReason": "NonAcceptedDocument"})"));
}

}  // namespace
}  // namespace eventline
