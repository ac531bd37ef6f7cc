// The raw values of the event enumerations: the awkward spellings are
// accepted exactly, and near misses (other capitalisation, the case name,
// blanks, the empty string) give no value.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "analytics-events/biometric_token_events.h"
#include "analytics-events/consent.h"
#include "analytics-events/consent_button_events.h"
#include "analytics-events/consent_screen_events.h"
#include "analytics-events/download_event.h"
#include "analytics-events/error_screen_event.h"
#include "analytics-events/file_info.h"
#include "analytics-events/flow_state_event.h"
#include "analytics-events/flow_states.h"
#include "analytics-events/media_callback_event.h"
#include "analytics-events/module_info.h"
#include "analytics-events/module_state_event.h"
#include "analytics-events/navigation_back_event.h"
#include "analytics-events/permission.h"
#include "analytics-events/retry_button_event.h"
#include "analytics-events/retry_screen_event.h"
#include "analytics-events/tests/event_json.h"
#include "analytics-events/upload_event.h"
#include "analytics-events/view_dismissal_event.h"
#include "platform/coding/coding_error.h"
#include "platform/coding/json_decoder.h"
#include "tests/support/row_name.h"

namespace eventline {
namespace {

// Twins share their cases but must stay distinct types.
static_assert(
    !std::is_same_v<NavigationBackEvent::NavigationMethod, ViewDismissalEvent::NavigationMethod>);
// Both enumerations list 13 cases, so one could be made an alias of the other and each row below
// would still pass. This check stops that at compile time: a view of a dismissal event and a
// general view name cannot stand in for each other.
static_assert(!std::is_same_v<ViewDismissalEvent::View, AnalyticsViewName>);
// These two have 41 cases each, as the counts further down show, and stay separate types all the
// same.
static_assert(!std::is_same_v<ErrorScreenEvent::ErrorReason, FlowStates::FlowErrorStates>);
static_assert(!std::is_same_v<Consent::ConsentType, ConsentGrantedButtonEvent::ConsentType>);
static_assert(!std::is_same_v<ModuleInfo::Distribution, Library::Distribution>);
static_assert(!std::is_same_v<UploadEvent::Status, DownloadEvent::Status>);
// Events that share one template get their enumerations from it: the tag must
// still give each event types of its own.
static_assert(!std::is_same_v<ConsentGrantedButtonEvent::ConsentType,
                              ConsentDeclinedButtonEvent::ConsentType>);
// The same check for the screen pair. If the shared template stopped depending on its tag, both
// names would mean one type and the build would fail here.
static_assert(!std::is_same_v<ConsentDisclaimerScreenEvent::ConsentType,
                              ConsentErrorScreenEvent::ConsentType>);
static_assert(!std::is_same_v<RetryScreenEvent::RetryReason, RetryButtonEvent::RetryReason>);
static_assert(!std::is_same_v<BiometricTokenRetrievalEvent::StorageType,
                              BiometricTokenStorageEvent::StorageType>);
static_assert(
    !std::is_same_v<BiometricTokenRetrievalEvent::Status, BiometricTokenStorageEvent::Status>);

// One table row with the enumeration type erased. The rows cover many unrelated enumerations, so
// the type lives only inside the two stored functions, which lets them all share one vector and
// one parameterised fixture.
struct RawValueCase {
  std::string name;
  // The exact wire text. It is also what a failed round trip prints, since the enumeration value
  // itself is hidden inside the functions.
  std::string raw;
  // The case the raw value names: parses to it, and gives back and encodes as `raw`.
  std::function<bool()> roundTrips;
  // Tells only whether some case accepts the text, not which one; for a near miss any match at all
  // is a failure.
  std::function<bool(std::string_view)> parses;
  // Holds the texts given in the row plus the three that `row` appends, so it is not empty even
  // for a row that lists none.
  std::vector<std::string> nearMisses;
};

// Builds a row from one case. E is deduced from `value`, so the type that parses, writes and
// encodes is the type of the case given in the table.
template <class E>
RawValueCase row(std::string name, E value, std::string raw, std::vector<std::string> nearMisses) {
  // Each row gets these three without asking: for "Started" they are the empty string, " Started"
  // and "Started ". A parser that trimmed blanks or fell back to a default on empty text would
  // fail them in every row.
  nearMisses.push_back("");
  nearMisses.push_back(" " + raw);
  nearMisses.push_back(raw + " ");
  // The fields are filled in declaration order. `raw` is copied here rather than moved because the
  // next initialiser captures it again; moving it would leave the round trip comparing against a
  // moved-from string. The captures are copies too, since the functions run long after this call
  // has returned.
  return {std::move(name), raw,
          [value, raw] {
            // A text that matches no case gives an empty optional, which compares unequal to
            // `value`, so the chain stops at the first part. The second part checks the way back
            // and the third the encoder, which must write a bare JSON string: `started` becomes
            // "Started" in quotes, not a number or an object.
            return platform::fromRawValue<E>(raw) == value && platform::rawValue(value) == raw &&
                   testing::encodeJSON(value) == nlohmann::json(raw);
          },
          [](std::string_view text) { return platform::fromRawValue<E>(text).has_value(); },
          std::move(nearMisses)};
}

// The table picks cases whose spelling cannot be guessed from a single rule, not every case. `nfc`
// is written "NFC" and `ssnverification` is "SSNVerification", yet `uiButton` is "UiButton" and
// `mlModel` is "MlModel"; `_internal` loses its underscore. Twin enumerations get rows of their
// own, because a change to one would not show in the other. Row names are distinct and made of
// letters only, which suits GoogleTest's rules for parameter names.
std::vector<RawValueCase> rawValueCases() {
  return {
      row("FlowState", FlowStateEvent::State::started, "Started",
          {"started", "STARTED", "Started\n"}),
      row("ModuleState", ModuleStateEvent::State::unsupported, "Unsupported",
          {"unsupported", "UnSupported"}),
      row("ModuleSource", ModuleInfo::Source::pralix, "Pralix", {"pralix", "PRALIX"}),
      row("ModuleVariant", ModuleInfo::Variant::native, "Native", {"native"}),
      row("ModuleDistribution", ModuleInfo::Distribution::cocoapods, "Cocoapods",
          {"CocoaPods", "cocoapods"}),
      row("ModuleDistributionLong", ModuleInfo::Distribution::contentDeliveryNetwork,
          "ContentDeliveryNetwork", {"CDN", "contentDeliveryNetwork"}),
      row("FlowErrorState", FlowStates::FlowErrorStates::invalidDocumentFormatAndCountryCombination,
          "InvalidDocumentFormatAndCountryCombination",
          {"invalidDocumentFormatAndCountryCombination"}),
      row("FlowErrorStateLast", FlowStates::FlowErrorStates::moduleLoadError, "ModuleLoadError",
          {"moduleLoadError"}),
      row("FlowExitState", FlowStates::FlowExitStates::requiredNfcNotCompleted,
          "RequiredNfcNotCompleted", {"RequiredNFCNotCompleted"}),
      row("FlowInactiveReason", FlowStates::FlowInactiveReasons::appInBackground, "AppInBackground",
          {"AppInbackground"}),
      row("FlowResumedReason", FlowStates::FlowResumedReasons::appBackToActive, "AppBackToActive",
          {"appBackToActive"}),
      row("ErrorScreenReason", ErrorScreenEvent::ErrorReason::initialisationInvalid,
          "InitialisationInvalid", {"InitializationInvalid", "initialisationInvalid"}),
      row("ErrorScreenReasonFirst", ErrorScreenEvent::ErrorReason::microphonePermissionDenied,
          "MicrophonePermissionDenied", {"microphonePermissionDenied"}),
      row("NavigationBackMethod", NavigationBackEvent::NavigationMethod::uiButton, "UiButton",
          {"UIButton", "uiButton", "Uibutton"}),
      row("ViewDismissalMethod", ViewDismissalEvent::NavigationMethod::uiButton, "UiButton",
          {"UIButton", "uiButton"}),
      row("ViewDismissalMethodTapOut", ViewDismissalEvent::NavigationMethod::tapOut, "TapOut",
          {"Tapout"}),
      row("ViewDismissalView", ViewDismissalEvent::View::multipleFacesDetected,
          "MultipleFacesDetected", {"multipleFacesDetected"}),
      row("RetryScreenReason", RetryScreenEvent::RetryReason::custom, "Custom", {"custom"}),
      row("RetryButtonReason", RetryButtonEvent::RetryReason::genericProofOfAddressIssue,
          "GenericProofOfAddressIssue", {"GenericProofofAddressIssue"}),
      row("ConsentType", Consent::ConsentType::ssnverification, "SSNVerification",
          {"ssnverification", "SsnVerification", "SSNverification", "SSN Verification"}),
      row("DisclaimerConsentType", ConsentDisclaimerScreenEvent::ConsentType::ssnverification,
          "SSNVerification", {"ssnverification"}),
      row("ErrorScreenConsentType", ConsentErrorScreenEvent::ConsentType::ssnverification,
          "SSNVerification", {"ssnverification"}),
      row("GrantedConsentType", ConsentGrantedButtonEvent::ConsentType::ssnverification,
          "SSNVerification", {"ssnverification"}),
      row("DeclinedConsentType", ConsentDeclinedButtonEvent::ConsentType::requestDiatfConsent,
          "RequestDiatfConsent", {"RequestDIATFConsent"}),
      row("ErrorRetryConsentType", ConsentErrorRetryButtonEvent::ConsentType::ssnverification,
          "SSNVerification", {"ssnverification"}),
      row("PermissionType", Permission::PermissionType::nfc, "NFC", {"Nfc", "nfc"}),
      row("PermissionTypePhotoLibrary", Permission::PermissionType::photoLibrary, "PhotoLibrary",
          {"Photolibrary"}),
      row("PermissionStatus", Permission::PermissionStatus::unset, "Unset", {"unset", "UnSet"}),
      row("DeniedReason", Permission::DeniedReason::unknownDomException, "UnknownDomException",
          {"UnknownDOMException"}),
      row("MediaCallbackStatus", MediaCallbackEvent::Status::timeout, "Timeout",
          {"timeout", "TIMEOUT"}),
      row("UploadStatus", UploadEvent::Status::timeout, "Timeout", {"timeout", "TIMEOUT"}),
      row("DownloadStatus", DownloadEvent::Status::timeout, "Timeout", {"timeout", "TIMEOUT"}),
      row("FileType", FileInfo::FileType::mlModel, "MlModel", {"MLModel", "mlModel"}),
      row("RetrievalStorageType", BiometricTokenRetrievalEvent::StorageType::_internal, "Internal",
          {"internal", "_internal", "INTERNAL"}),
      row("StorageStorageType", BiometricTokenStorageEvent::StorageType::_internal, "Internal",
          {"internal", "_internal"}),
      row("RetrievalStatus", BiometricTokenRetrievalEvent::Status::error, "Error", {"error"}),
      row("StorageStatus", BiometricTokenStorageEvent::Status::completed, "Completed",
          {"completed"}),
  };
}

// Carries nothing but the row. The plain tests further down reuse the suite name without this
// fixture; the two do not clash because the parameterised ones are registered under the
// Enumerations prefix.
class EventRawValueTest : public ::testing::TestWithParam<RawValueCase> {};

// Three checks are folded into one bool, so a failure names the raw value but not which direction
// broke: parsing, writing back or encoding.
TEST_P(EventRawValueTest, AcceptsTheExactRawValue) {
  EXPECT_TRUE(GetParam().roundTrips()) << GetParam().raw;
}

// Matching must be exact, byte for byte. A lenient comparison would let "UIButton" through for
// "UiButton" and the two spellings would then be read as one value.
TEST_P(EventRawValueTest, RejectsNearMisses) {
  for (const auto& text : GetParam().nearMisses) {
    // A non-fatal check, so one accepted near miss does not hide the ones after it. The quotes
    // make the empty string and the leading or trailing blank visible in the message.
    EXPECT_FALSE(GetParam().parses(text)) << "\"" << text << "\"";
  }
}

// Each row becomes two tests, one per TEST_P above. A new row needs only an entry in the table.
INSTANTIATE_TEST_SUITE_P(Enumerations, EventRawValueTest, ::testing::ValuesIn(rawValueCases()),
                         kit::testing::RowName());

// A dropped or doubled case would slip past the row tests above.
TEST(EventRawValueTest, VocabulariesHaveAllTheirCases) {
  // `allCases` supplies the list, so adding or removing a case means changing the number here as
  // well. Only the size is compared; the spelling is the business of the rows.
  EXPECT_EQ(platform::allCases<FlowStates::FlowErrorStates>().size(), 41u);
  EXPECT_EQ(platform::allCases<ErrorScreenEvent::ErrorReason>().size(), 41u);
  // The same size as AnalyticsViewName, its twin, whose count raw_value_test.cpp checks.
  EXPECT_EQ(platform::allCases<ViewDismissalEvent::View>().size(), 13u);
  EXPECT_EQ(platform::allCases<Permission::DeniedReason>().size(), 12u);
  EXPECT_EQ(platform::allCases<Permission::PermissionType>().size(), 9u);
  EXPECT_EQ(platform::allCases<ModuleInfo::Distribution>().size(), 6u);
  EXPECT_EQ(platform::allCases<RetryButtonEvent::RetryReason>().size(), 7u);
  EXPECT_EQ(platform::allCases<FlowStateEvent::State>().size(), 6u);
  EXPECT_EQ(platform::allCases<ModuleStateEvent::State>().size(), 5u);
}

// What decoding a raw value that no case has says.
template <class E>
std::string decodingFailure() {
  // The text is valid JSON, a quoted string, so decoding gets past the syntax and fails on the
  // value alone. Without the inner quotes the error would be about malformed input and would say
  // nothing of the enumeration.
  try {
    platform::JSONDecoder().decode<E>(std::string(R"("Bogus")"));
  } catch (const platform::DecodingError& error) {
    // Only a DecodingError is turned into text. Another kind of exception leaves the function and
    // fails the calling test.
    return error.context().debugDescription;
  }
  // Reached when nothing was thrown. The word contains no type name, so the search in the test
  // below fails and prints "decoded" as the reason.
  return "decoded";
}

// An event's own enumeration is named after the event, as if the event
// declared it itself, whichever template declared it.
TEST(EventRawValueTest, DecodingErrorsNameTheEventsOwnEnumeration) {
  // Each pair holds the message actually produced and the name it must contain. The messages are
  // made while the list is built, before the loop checks the first one.
  const std::vector<std::pair<std::string, std::string>> cases{
      {decodingFailure<ConsentGrantedButtonEvent::ConsentType>(),
       "ConsentGrantedButtonEvent::ConsentType"},
      {decodingFailure<ConsentDeclinedButtonEvent::ConsentType>(),
       "ConsentDeclinedButtonEvent::ConsentType"},
      {decodingFailure<ConsentErrorRetryButtonEvent::ConsentType>(),
       "ConsentErrorRetryButtonEvent::ConsentType"},
      {decodingFailure<ConsentDisclaimerScreenEvent::ConsentType>(),
       "ConsentDisclaimerScreenEvent::ConsentType"},
      {decodingFailure<ConsentErrorScreenEvent::ConsentType>(),
       "ConsentErrorScreenEvent::ConsentType"},
      {decodingFailure<RetryScreenEvent::RetryReason>(), "RetryScreenEvent::RetryReason"},
      {decodingFailure<RetryButtonEvent::RetryReason>(), "RetryButtonEvent::RetryReason"},
      {decodingFailure<ErrorScreenEvent::ErrorReason>(), "ErrorScreenEvent::ErrorReason"},
      {decodingFailure<BiometricTokenRetrievalEvent::StorageType>(),
       "BiometricTokenRetrievalEvent::StorageType"},
      {decodingFailure<BiometricTokenRetrievalEvent::Status>(),
       "BiometricTokenRetrievalEvent::Status"},
      {decodingFailure<BiometricTokenStorageEvent::StorageType>(),
       "BiometricTokenStorageEvent::StorageType"},
      {decodingFailure<BiometricTokenStorageEvent::Status>(), "BiometricTokenStorageEvent::Status"},
  };
  for (const auto& [message, typeName] : cases) {
    // The blanks on both sides make the match cover the whole name.
    // "eventline::RetryButtonEvent::RetryReason" would not match " RetryButtonEvent::RetryReason
    // ", because a colon stands where the blank is expected; the name of a shared template would
    // not match either.
    EXPECT_NE(message.find(" " + typeName + " "), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace eventline
