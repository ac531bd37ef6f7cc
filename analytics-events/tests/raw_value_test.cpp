// Raw values of the model's enumerations: the tricky spellings the service
// expects, their near misses, and the twin enumerations kept in step.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics-events/analytics_configuration.h"
#include "analytics-events/analytics_vocabularies.h"
#include "analytics-events/capture_feedback.h"
#include "analytics-events/capture_info.h"
#include "analytics-events/cross_device_configuration.h"
#include "analytics-events/device.h"
#include "analytics-events/dynamic_runtime_info.h"
#include "analytics-events/event_type.h"
#include "analytics-events/integration.h"
#include "analytics-events/library.h"
#include "analytics-events/orchestration_configuration.h"
#include "analytics-events/tests/event_json.h"
#include "analytics-events/ui_configuration.h"

namespace eventline {
namespace {

using testing::encodeJSON;

// Reads the text as an E and, when that works, writes the value back both as
// a raw value and through the encoder.
template <class E>
std::optional<std::string> readBack(std::string_view text) {
  // Empty when no case has this text. That is the expected outcome for near misses, so it is
  // passed on and not reported as a failure here.
  const auto value = platform::fromRawValue<E>(text);
  if (!value) return std::nullopt;
  // The result type depends on E, which is why the call needs the `template` keyword. Reading it
  // as a string throws if the encoder wrote any other kind of JSON value.
  const std::string written = encodeJSON(*value).template get<std::string>();
  // The two ways of writing must agree. A non-fatal check is required here: the fatal ones return
  // without a value and would not compile in a function that returns one.
  EXPECT_EQ(written, platform::rawValue(*value));
  return written;
}

// A row for one text and one enumeration. The enumeration survives only as the reader function
// chosen for it, so that rows of different types fit in one vector.
struct RawTextCase {
  // Only a label for failure messages; it has no influence on which enumeration is read.
  std::string type;
  // An instance of `readBack` for the row's enumeration. It returns the text written back, or
  // nothing when the text was refused.
  std::function<std::optional<std::string>(std::string_view)> read;
  std::string text;
  bool accepted;
};

// E appears in no argument, so each row has to spell it out. The label beside it is separate text
// and must be kept in step by hand.
template <class E>
RawTextCase accepted(std::string type, std::string text) {
  return {std::move(type), readBack<E>, std::move(text), true};
}
// Same row with the opposite expectation: the reader must return nothing.
template <class E>
RawTextCase rejected(std::string type, std::string text) {
  return {std::move(type), readBack<E>, std::move(text), false};
}

TEST(RawValueTest, TrickyRawValuesAndTheirNearMisses) {
  // Accepted spellings sit next to the variants someone might type instead. The rules differ
  // between enumerations, so none can be carried over: the module is "NFC" but the screen
  // "NfcScan"; "Ial2" is right and "IAL2" wrong; the SDK is "iOS" with a small first letter.
  // "Warning" is refused because the level is "Warn", and "NoMrz" is a feedback type but not a
  // capture warning.
  const std::vector<RawTextCase> cases = {
      accepted<EventType>("EventType", "Essential"),
      rejected<EventType>("EventType", "essential"),
      rejected<EventType>("EventType", "Essential "),
      rejected<EventType>("EventType", " Essential"),
      rejected<EventType>("EventType", ""),
      accepted<AnalyticsModule>("AnalyticsModule", "NFC"),
      rejected<AnalyticsModule>("AnalyticsModule", "Nfc"),
      rejected<AnalyticsModule>("AnalyticsModule", "nfc"),
      accepted<AnalyticsModule>("AnalyticsModule", "Ial2"),
      rejected<AnalyticsModule>("AnalyticsModule", "IAL2"),
      rejected<AnalyticsModule>("AnalyticsModule", "ial2"),
      accepted<AnalyticsModule>("AnalyticsModule", "MicrosoftEntraPresentVerifiedCredential"),
      rejected<AnalyticsModule>("AnalyticsModule", "microsoftEntraPresentVerifiedCredential"),
      accepted<AnalyticsScreen>("AnalyticsScreen", "NfcScan"),
      rejected<AnalyticsScreen>("AnalyticsScreen", "NFCScan"),
      accepted<AnalyticsScreenName>("AnalyticsScreenName", "PendingMobileAppOperation"),
      rejected<AnalyticsScreenName>("AnalyticsScreenName", "pendingMobileAppOperation"),
      accepted<AnalyticsButtonName>("AnalyticsButtonName", "Continue"),
      rejected<AnalyticsButtonName>("AnalyticsButtonName", "_continue"),
      rejected<AnalyticsButtonName>("AnalyticsButtonName", "continue"),
      accepted<AnalyticsButtonName>("AnalyticsButtonName", "NfcStartScanning"),
      rejected<AnalyticsButtonName>("AnalyticsButtonName", "NFCStartScanning"),
      accepted<AnalyticsViewName>("AnalyticsViewName", "MultipleFacesDetected"),
      rejected<AnalyticsViewName>("AnalyticsViewName", "multipleFacesDetected"),
      accepted<AnalyticsViewType>("AnalyticsViewType", "FullScreen"),
      rejected<AnalyticsViewType>("AnalyticsViewType", "Fullscreen"),
      accepted<Library::Sdk>("Library::Sdk", "iOS"),
      rejected<Library::Sdk>("Library::Sdk", "IOS"),
      rejected<Library::Sdk>("Library::Sdk", "ios"),
      rejected<Library::Sdk>("Library::Sdk", "Ios"),
      accepted<Library::Distribution>("Library::Distribution", "SwiftPackageManager"),
      accepted<Library::Distribution>("Library::Distribution", "Cocoapods"),
      rejected<Library::Distribution>("Library::Distribution", "CocoaPods"),
      accepted<Library::Variant>("Library::Variant", "Bundled"),
      rejected<Library::Variant>("Library::Variant", "bundled"),
      accepted<Integration::Name>("Integration::Name", "Native"),
      accepted<Integration::Name>("Integration::Name", "QuillfenGeneric"),
      rejected<Integration::Name>("Integration::Name", "native"),
      accepted<Device::DeviceType>("Device::DeviceType", "Mobile"),
      rejected<Device::DeviceType>("Device::DeviceType", "mobile"),
      accepted<Network::ConnectionType>("Network::ConnectionType", "Wifi"),
      rejected<Network::ConnectionType>("Network::ConnectionType", "WiFi"),
      rejected<Network::ConnectionType>("Network::ConnectionType", "wifi"),
      accepted<Network::ConnectionType>("Network::ConnectionType", "Mobile6G"),
      rejected<Network::ConnectionType>("Network::ConnectionType", "Mobile6g"),
      accepted<Network::ConnectionType>("Network::ConnectionType", "Unknown"),
      accepted<DynamicRuntimeInfo::DisplayedTheme>("DisplayedTheme", "Automatic"),
      rejected<DynamicRuntimeInfo::DisplayedTheme>("DisplayedTheme", "automatic"),
      accepted<AnalyticsConfiguration::LoggingLevel>("LoggingLevel", "Info"),
      rejected<AnalyticsConfiguration::LoggingLevel>("LoggingLevel", "INFO"),
      rejected<AnalyticsConfiguration::LoggingLevel>("LoggingLevel", "Warning"),
      accepted<CrossDeviceConfiguration::DefaultCrossDeviceMethod>("DefaultCrossDeviceMethod",
                                                                   "QrCode"),
      rejected<CrossDeviceConfiguration::DefaultCrossDeviceMethod>("DefaultCrossDeviceMethod",
                                                                   "QRCode"),
      accepted<OrchestrationConfiguration::Steps>("Steps", "NFC"),
      rejected<OrchestrationConfiguration::Steps>("Steps", "Nfc"),
      accepted<OrchestrationConfiguration::Steps>("Steps", "Document"),
      rejected<OrchestrationConfiguration::Steps>("Steps", "document"),
      accepted<CaptureInfo::CaptureMethodUsed>("CaptureMethodUsed", "NFC"),
      rejected<CaptureInfo::CaptureMethodUsed>("CaptureMethodUsed", "Nfc"),
      rejected<CaptureInfo::CaptureMethodUsed>("CaptureMethodUsed", "nfc"),
      accepted<CaptureOptions::CameraModuleUsed>("CameraModuleUsed", "AVFoundation"),
      rejected<CaptureOptions::CameraModuleUsed>("CameraModuleUsed", "AvFoundation"),
      rejected<CaptureOptions::CameraModuleUsed>("CameraModuleUsed", "avfoundation"),
      accepted<CaptureOptions::CameraModuleUsed>("CameraModuleUsed", "CameraX"),
      rejected<CaptureOptions::CameraModuleUsed>("CameraModuleUsed", "Camerax"),
      accepted<CaptureFeedback::ModelType>("ModelType", "NoMrz"),
      rejected<CaptureFeedback::ModelType>("ModelType", "NoMRZ"),
      rejected<CaptureInfo::CaptureWarnings>("CaptureWarnings", "NoMrz"),
  };

  for (const auto& row : cases) {
    // Stays in force for the whole pass of the loop, so it also labels a failure reported from
    // inside `readBack`, which does not know the row.
    SCOPED_TRACE(row.type + " from \"" + row.text + "\"");
    const auto written = row.read(row.text);
    if (row.accepted) {
      // An empty optional never equals the text, so this fails both when the text is refused and
      // when it comes back changed.
      EXPECT_EQ(written, row.text);
    } else {
      // If a near miss is accepted, the message shows the spelling it was read as.
      EXPECT_EQ(written, std::nullopt);
    }
  }
}

// Lists the raw values in the order `allCases` gives them. The tests below rely on that order, not
// only on the contents.
template <class E>
std::vector<std::string_view> rawValues() {
  std::vector<std::string_view> values;
  // The views do not own their characters, so the text returned by `rawValue` has to outlive the
  // vector.
  for (const E value : platform::allCases<E>()) values.push_back(platform::rawValue(value));
  return values;
}

TEST(RawValueTest, VocabulariesAreComplete) {
  // The step enumeration of the orchestration configuration is compared with this one further
  // down, so its size is held at 28 too.
  EXPECT_EQ(rawValues<AnalyticsModule>().size(), 28u);
  // AnalyticsScreenName has no count of its own; the comparison of the twins ties it to these 38.
  EXPECT_EQ(rawValues<AnalyticsScreen>().size(), 38u);
  EXPECT_EQ(rawValues<AnalyticsViewName>().size(), 13u);
  EXPECT_EQ(rawValues<AnalyticsViewType>().size(), 2u);
  EXPECT_EQ(rawValues<AnalyticsButtonName>().size(), 34u);
  EXPECT_EQ(rawValues<CaptureInfo::CaptureWarnings>().size(), 14u);
  EXPECT_EQ(rawValues<CaptureFeedback::ModelType>().size(), 26u);
}

TEST(RawValueTest, RawValuesAreTheCaseNamesCapitalisedWithTheKnownExceptions) {
  // Each raw value is unique within its enumeration and starts upper case.
  const auto check = [](const std::vector<std::string_view>& values, std::string_view type) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      // Has to come first and be fatal: the next line reads the first character, which an empty
      // view does not have.
      ASSERT_FALSE(values[i].empty()) << type;
      EXPECT_TRUE(values[i][0] >= 'A' && values[i][0] <= 'Z') << type << ": " << values[i];
      // Counting over the whole list must find just the value itself. A doubled value is reported
      // once for each place it occurs. Duplicates would make parsing ambiguous, since two cases
      // could claim one text.
      EXPECT_EQ(std::count(values.begin(), values.end(), values[i]), 1)
          << type << ": " << values[i];
    }
  };
  // Only enumerations whose values all begin with a capital belong here. `Library::Sdk` could not
  // join them, because its "iOS" would fail the first-letter check.
  check(rawValues<AnalyticsModule>(), "AnalyticsModule");
  check(rawValues<AnalyticsScreen>(), "AnalyticsScreen");
  check(rawValues<AnalyticsViewName>(), "AnalyticsViewName");
  check(rawValues<AnalyticsButtonName>(), "AnalyticsButtonName");
  check(rawValues<CaptureFeedback::ModelType>(), "ModelType");
}

TEST(RawValueTest, TwinEnumerationsShareCasesInOrder) {
  // Comparing the vectors covers length, spelling and order at once. Adding a case to one twin
  // without the other, or in another position, fails.
  EXPECT_EQ(rawValues<AnalyticsScreen>(), rawValues<AnalyticsScreenName>());
  EXPECT_EQ(rawValues<AnalyticsModule>(), rawValues<OrchestrationConfiguration::Steps>());
  // The displayed theme is tied to the device theme here and the configured theme to it in the
  // next check, so all three lists must match.
  EXPECT_EQ(rawValues<DynamicRuntimeInfo::DeviceTheme>(),
            rawValues<DynamicRuntimeInfo::DisplayedTheme>());
  EXPECT_EQ(rawValues<DynamicRuntimeInfo::DeviceTheme>(),
            rawValues<UIConfiguration::ThemeConfigured>());
  // The methods that may be allowed and the one chosen as default must offer the same values,
  // otherwise a default could name a method that the allowed list cannot express.
  EXPECT_EQ(rawValues<CrossDeviceConfiguration::CrossDeviceMethodsAllowed>(),
            rawValues<CrossDeviceConfiguration::DefaultCrossDeviceMethod>());

  // Same-named values of the twin screen types are written alike.
  EXPECT_EQ(encodeJSON(AnalyticsScreen::nfcScan), encodeJSON(AnalyticsScreenName::nfcScan));
  // Given as plain text as well, so the check does not depend on comparing one enumeration with
  // another: if both twins changed together, the comparison above would still pass but these two
  // would not.
  EXPECT_EQ(encodeJSON(AnalyticsModule::nfc), "NFC");
  EXPECT_EQ(encodeJSON(OrchestrationConfiguration::Steps::nfc), "NFC");
}

// The 14 warnings must be found among the 26 feedback types in the same sequence, with gaps
// allowed.
TEST(RawValueTest, CaptureWarningsAreFeedbackTypesInTheSameRelativeOrder) {
  const auto warnings = rawValues<CaptureInfo::CaptureWarnings>();
  const auto feedback = rawValues<CaptureFeedback::ModelType>();
  // Marks how far the search has come. It only moves forward, which is what turns a membership
  // test into a test of order.
  auto position = feedback.begin();
  for (const auto warning : warnings) {
    // Searches from the last match onward. With feedback A, B, C the warnings A, C pass, while C,
    // A fail: after C is found, A lies behind the starting point and the search runs to the end.
    position = std::find(position, feedback.end(), warning);
    // Fatal, because once the position is at the end every later warning would be reported as
    // missing too.
    ASSERT_NE(position, feedback.end()) << warning << " missing or out of order";
  }
}

TEST(RawValueTest, LoggingLevelsKeepErrorBeforeWarn) {
  // The whole list is compared, so the five levels are fixed in number, spelling and order.
  // "Error" comes before "Warn", and sorting the cases by severity would break this test.
  EXPECT_EQ(rawValues<AnalyticsConfiguration::LoggingLevel>(),
            (std::vector<std::string_view>{"Debug", "Info", "Error", "Warn", "Fatal"}));
}

}  // namespace
}  // namespace eventline
