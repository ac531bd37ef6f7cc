// Rules every event of the kit keeps, checked on each of them: built with
// every optional absent it writes only its required keys and never a null;
// the declared event type is not filled in behind the caller's back; and the
// tracker's stamp on a clone leaves the original as it was.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analytics-events/biometric_token_events.h"
#include "analytics-events/consent_button_events.h"
#include "analytics-events/consent_screen_events.h"
#include "analytics-events/consent_state_event.h"
#include "analytics-events/download_event.h"
#include "analytics-events/error_screen_event.h"
#include "analytics-events/flow_state_event.h"
#include "analytics-events/media_callback_event.h"
#include "analytics-events/module_state_event.h"
#include "analytics-events/navigation_back_event.h"
#include "analytics-events/permissions_button_events.h"
#include "analytics-events/permissions_screen_events.h"
#include "analytics-events/permissions_state_event.h"
#include "analytics-events/retry_button_event.h"
#include "analytics-events/retry_screen_event.h"
#include "analytics-events/tests/event_json.h"
#include "analytics-events/tests/event_samples.h"
#include "analytics-events/upload_event.h"
#include "analytics-events/view_dismissal_event.h"
#include "analytics-events/welcome_screen_event.h"
#include "tests/support/row_name.h"

namespace eventline {
namespace {

using nlohmann::json;
using std::nullopt;

// Holds one row per event type and runs the same two tests on each row. A row pairs a factory for
// a bare event with the JSON keys that event still has to write, and bare() supplies the arguments
// shared by the events: identifier "E", no header, not customer facing and no event type. The
// first test encodes a fresh event and compares it with the row's keys plus the two common ones.
// The second clones an event, stamps the clone and checks both objects. A new event type gets both
// checks by gaining a row in bareEventCases().
struct BareEventCase {
  std::string name;
  // A factory is stored because test parameters are copied and a unique_ptr cannot be. Each call
  // makes a new event owned by the caller, so one test's changes cannot reach another.
  std::function<std::unique_ptr<AnalyticsEvent>()> make;
  // What the event writes besides "identifier" ("E") and "customerFacing" (false).
  json ownKeys;
};

// Event is named by the caller and Fields are deduced from the arguments, which must follow the
// order of the event's own constructor parameters after the four common ones. A nullopt is passed
// on as it is and converts to whichever optional type the constructor has in that place.
template <class Event, class... Fields>
std::function<std::unique_ptr<AnalyticsEvent>()> bare(Fields... fields) {
  // Captures by copy because the lambda outlives the parameters of bare(); references would dangle
  // by the time a test calls it. The fields are not moved out, so the same factory can be called
  // again.
  return [=] { return std::make_unique<Event>("E", nullopt, false, nullopt, fields...); };
}

// With all four fields absent it encodes as {}. The rows that use it still expect a "fileInfo"
// key, because the file info itself is required there.
FileInfo emptyFile() {
  return FileInfo(nullopt, nullopt, nullopt, nullopt);
}

// Required fields get the plainest value their type allows, and that value must still be written:
// empty text as "" and an empty set as []. The empty sets are spelled out with their type because
// bare() cannot deduce one from plain braces. Expected values are the raw texts, which can differ
// from the enumerator names: nfc is written as "NFC" and _internal as "Internal".
std::vector<BareEventCase> bareEventCases() {
  // The JSON library reads a braced list as an object when each element is a pair that starts with
  // a string. Hence the double braces even around a single key: {{"view", "Timeout"}} is an
  // object, {"view", "Timeout"} an array. Events without required fields of their own say
  // json::object(), since empty braces would give null.
  return {
      {"FlowState", bare<FlowStateEvent>(nullopt, nullopt, nullopt), json::object()},
      {"ModuleState",
       bare<ModuleStateEvent>(ModuleStateEvent::State::started, nullopt, nullopt,
                              ModuleInfo(ModuleInfo::Source::other, "", ModuleInfo::Variant::web,
                                         ModuleInfo::Distribution::pubDev, "", nullopt, nullopt)),
       {{"state", "Started"},
        {"moduleInfo",
         {{"source", "Other"},
          {"name", ""},
          {"variant", "Web"},
          {"distribution", "PubDev"},
          {"version", ""}}}}},
      {"NavigationBack", bare<NavigationBackEvent>(nullopt, nullopt, nullopt), json::object()},
      {"ViewDismissal",
       bare<ViewDismissalEvent>(nullopt, nullopt, ViewDismissalEvent::View::timeout,
                                ViewDismissalEvent::NavigationMethod::tapOut),
       {{"view", "Timeout"}, {"navigationMethod", "TapOut"}}},
      {"ErrorScreen",
       bare<ErrorScreenEvent>(nullopt, nullopt, ErrorScreenEvent::ErrorReason::geoBlocked),
       {{"errorReason", "GeoBlocked"}}},
      {"WelcomeScreen", bare<WelcomeScreenEvent>(nullopt, nullopt), json::object()},
      {"RetryScreen",
       bare<RetryScreenEvent>(nullopt, nullopt, RetryScreenEvent::RetryReason::expiredDocument),
       {{"retryReason", "ExpiredDocument"}}},
      {"RetryButton",
       bare<RetryButtonEvent>(nullopt, nullopt, nullopt, nullopt,
                              RetryButtonEvent::RetryReason::custom),
       {{"retryReason", "Custom"}}},
      {"ConsentState",
       bare<ConsentStateEvent>(std::unordered_set<Consent>{}),
       {{"consents", json::array()}}},
      {"ConsentDisclaimerScreen",
       bare<ConsentDisclaimerScreenEvent>(
           nullopt, nullopt, ConsentDisclaimerScreenEvent::ConsentType::ssnverification),
       {{"consentType", "SSNVerification"}}},
      {"ConsentErrorScreen",
       bare<ConsentErrorScreenEvent>(nullopt, nullopt,
                                     ConsentErrorScreenEvent::ConsentType::privacyNoticesRead),
       {{"consentType", "PrivacyNoticesRead"}}},
      {"ConsentGrantedButton",
       bare<ConsentGrantedButtonEvent>(nullopt, nullopt, nullopt, nullopt,
                                       ConsentGrantedButtonEvent::ConsentType::ssnverification),
       {{"consentType", "SSNVerification"}}},
      {"ConsentDeclinedButton",
       bare<ConsentDeclinedButtonEvent>(
           nullopt, nullopt, nullopt, nullopt,
           ConsentDeclinedButtonEvent::ConsentType::phoneNumberVerification),
       {{"consentType", "PhoneNumberVerification"}}},
      {"ConsentErrorRetryButton",
       bare<ConsentErrorRetryButtonEvent>(
           nullopt, nullopt, nullopt, nullopt,
           ConsentErrorRetryButtonEvent::ConsentType::requestDiatfConsent),
       {{"consentType", "RequestDiatfConsent"}}},
      {"PermissionsState",
       bare<PermissionsStateEvent>(std::unordered_set<Permission>{}, nullopt),
       {{"permissions", json::array()}}},
      {"PermissionsIntroScreen",
       bare<PermissionsIntroScreenEvent>(nullopt, nullopt, std::unordered_set<Permission>{}),
       {{"permissions", json::array()}}},
      {"PermissionsRecoveryScreen",
       bare<PermissionsRecoveryScreenEvent>(nullopt, nullopt, std::unordered_set<Permission>{}),
       {{"permissions", json::array()}}},
      {"PermissionsIntroButton",
       bare<PermissionsIntroButtonEvent>(nullopt, nullopt, nullopt, nullopt,
                                         std::unordered_set<Permission>{}),
       {{"permissions", json::array()}}},
      {"PermissionsRecoveryButton",
       bare<PermissionsRecoveryButtonEvent>(nullopt, nullopt, nullopt, nullopt,
                                            std::unordered_set<Permission>{}),
       {{"permissions", json::array()}}},
      {"MediaCallback",
       bare<MediaCallbackEvent>(AnalyticsModule::facePhoto, nullopt, emptyFile(),
                                MediaCallbackEvent::Status::started),
       {{"module", "FacePhoto"}, {"fileInfo", json::object()}, {"status", "Started"}}},
      {"Upload",
       bare<UploadEvent>(AnalyticsModule::document, UploadEvent::Status::error, emptyFile(),
                         CaptureInfo(CaptureInfo::CaptureMethodUsed::nfc, nullopt, nullopt, nullopt,
                                     nullopt, nullopt, nullopt),
                         nullopt),
       {{"module", "Document"},
        {"status", "Error"},
        {"fileInfo", json::object()},
        {"captureInfo", {{"captureMethodUsed", "NFC"}}}}},
      {"Download",
       bare<DownloadEvent>(AnalyticsModule::faceMotion, DownloadEvent::Status::completed,
                           emptyFile()),
       {{"module", "FaceMotion"}, {"status", "Completed"}, {"fileInfo", json::object()}}},
      {"BiometricTokenRetrieval",
       bare<BiometricTokenRetrievalEvent>(BiometricTokenRetrievalEvent::StorageType::external,
                                          BiometricTokenRetrievalEvent::Status::started),
       {{"storageType", "External"}, {"status", "Started"}}},
      {"BiometricTokenStorage",
       bare<BiometricTokenStorageEvent>(BiometricTokenStorageEvent::StorageType::_internal,
                                        BiometricTokenStorageEvent::Status::error),
       {{"storageType", "Internal"}, {"status", "Error"}}},
  };
}

// Works on its own copy of the row's keys. The two values must match the "E" and false that bare()
// passes, or every row fails.
json withHeaderKeys(json own) {
  own["identifier"] = "E";
  own["customerFacing"] = false;
  return own;
}

class EventFamilyRulesTest : public ::testing::TestWithParam<BareEventCase> {};

TEST_P(EventFamilyRulesTest, BareEventWritesOnlyItsRequiredKeys) {
  const auto event = GetParam().make();

  const json written = testing::encodeJSON(*event);

  // Comparing whole documents catches both a required key that was lost and an optional one that
  // was written.
  EXPECT_EQ(written, withHeaderKeys(GetParam().ownKeys));
  EXPECT_FALSE(testing::containsNull(written));
  // Asks the event itself, so that a type filled in by a constructor shows up here even if the
  // encoder left it out.
  EXPECT_FALSE(event->eventType().has_value());
}

TEST_P(EventFamilyRulesTest, StampingACloneLeavesTheOriginalAlone) {
  const auto original = GetParam().make();
  // Taken before the clone exists, so it records the original untouched and serves as the base for
  // both comparisons below.
  const json before = testing::encodeJSON(*original);

  // Cloning and stamping go through the base class, without the test knowing the concrete event
  // type.
  auto copy = original->clone();
  copy->setEventMetadata(testing::sampleMetadata());
  copy->setEventType(EventType::behavioural);

  // If the clone shared its header or type with the original, the two stamped keys would appear
  // here.
  EXPECT_EQ(testing::encodeJSON(*original), before);
  // The clone must equal the original's document plus exactly the two stamped keys. That also
  // shows that cloning through the base class kept the event's own fields. The sample header and
  // its JSON come from separate helpers, which have to describe the same values.
  json expected = before;
  expected["eventMetadata"] = testing::sampleMetadataJSON();
  expected["eventType"] = "Behavioural";
  EXPECT_EQ(testing::encodeJSON(*copy), expected);
}

// Each row runs through both tests of the fixture, so its factory is called at least twice.
INSTANTIATE_TEST_SUITE_P(Events, EventFamilyRulesTest, ::testing::ValuesIn(bareEventCases()),
                         kit::testing::RowName());

}  // namespace
}  // namespace eventline
