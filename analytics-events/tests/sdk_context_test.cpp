// The context of an analytics upload: the whole of it as the kit sends it,
// and the presence rules of its SDK and runtime records.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics-events/sdk_context.h"
#include "analytics-events/tests/event_json.h"
#include "tests/support/row_name.h"

namespace eventline {
namespace {

using nlohmann::json;
using platform::Date;
using platform::TimeZone;
using platform::UUID;
using testing::encodeJSON;
using testing::encoding;
using testing::EncodingCase;
using testing::uuid;

// 2024-05-01T10:20:30.5Z
const Date kNow = Date::fromTimeIntervalSince1970(1714558830.5);

// Arguments run session, applicant, anonymous, workflow run, room. The third and fifth are absent,
// so the golden JSON has no anonymousId or roomId. The hex goes in as lower case and comes out as
// upper case: a1a1a1a1 is written as A1A1A1A1.
Identifiers kitIdentifiers() {
  return Identifiers(uuid("a1a1a1a1-b2b2-4c3c-8d4d-e5e5e5e5e5e5"),
                     uuid("0f0f0f0f-1e1e-4d2d-9c3c-4b4b4b4b4b4b"), std::nullopt,
                     uuid("77777777-8888-4999-aaaa-bbbbbbbbbbbb"), std::nullopt);
}

// The absent first AppInfo argument is the referrer. Passing false for crossDevice isn't the same
// as passing nothing: false is written as a value, while an absent flag drops the key, as the
// RuntimeInfoWithoutCrossDevice row shows.
RuntimeInfo kitRuntimeInfo() {
  return RuntimeInfo(Client(uuid("c0ffee00-1234-4abc-9def-0123456789ab")), kitIdentifiers(),
                     AppInfo(std::nullopt, "com.example.host", "3.2.1", "15.0", "17.4"), false,
                     kNow);
}

// The fifth Library argument, versionPinned, is absent. The last comes from the
// analyticsLibraryVersion constant, whereas the golden JSON spells it out as 0.0.148, so changing
// the constant fails that test until the expected text changes too.
SdkInfo kitSdkInfo() {
  return SdkInfo(Library(Library::Sdk::ios, "100.16.0", Library::Variant::bundled,
                         Library::Distribution::swiftPackageManager, std::nullopt,
                         std::string(analyticsLibraryVersion)),
                 Integration(Integration::Name::native, "100.16.0", false));
}

// en-GB is passed twice but the golden JSON lists it once: three inputs give two entries. The
// absent arguments, two in MobileHardware and one at the end of Device, leave no key behind.
Device kitDevice() {
  return Device(Device::DeviceType::mobile,
                Hardware("Apple", "iPhone15,2",
                         MobileHardware("Apple", "iPhone15,2", "Apple A16 GPU", std::nullopt,
                                        std::nullopt, true)),
                Os("iOS", "17.4", {"en-GB", "de-DE", "en-GB"}), std::nullopt);
}

// Three whole sections are absent (the third, seventh and eighth arguments), and the golden JSON
// has no object for them. Of the four adjacent UI flags just hidePralixLogo is true, so mixing it
// up with a neighbour shows as a wrong value.
Configuration kitConfiguration() {
  return Configuration(
      AnalyticsConfiguration(false, {AnalyticsConfiguration::LoggingLevel::info}),
      CallbackConfiguration(true, false), std::nullopt,
      UIConfiguration(false, false, false, true, UIConfiguration::ThemeConfigured::automatic),
      OrchestrationConfiguration(std::nullopt, uuid("12345678-9abc-4def-8123-456789abcdef"),
                                 std::nullopt),
      LanguageInformation(std::nullopt, "en_US", false, std::nullopt), std::nullopt, std::nullopt);
}

// The snapshot is a quarter second older than kNow, so its timeOfChange, 12:20:30.250000, can't be
// confused with emittedAt, 12:20:30.500000. Both fractions are exact in binary floating point, so
// the six written digits carry no rounding noise.
DynamicRuntimeInfo kitSnapshot() {
  return DynamicRuntimeInfo(
      DynamicRuntimeInfo::DeviceTheme::dark, DynamicRuntimeInfo::DisplayedTheme::automatic,
      Network(Network::ConnectionType::wifi), std::nullopt, kNow.addingTimeInterval(-0.25));
}

TEST(SdkContextTest, KitContextMatchesGoldenJSON) {
  const SdkContext context(kitRuntimeInfo(), kitSdkInfo(), kitDevice(), kitConfiguration(),
                           {kitSnapshot()});

  // An offset of 7200 seconds moves 10:20:30.5 UTC to 12:20:30.500000+02:00. Both emittedAt and
  // the nested timeOfChange carry it, which shows that the zone reaches dates at different depths.
  const json written = encodeJSON(context, TimeZone::fixed(2 * 3600));

  // deviceLanguages is sorted first because the order of a set carries no meaning, so the expected
  // list must be in sorted order, de-DE before en-GB. Key order inside objects doesn't matter, as
  // nlohmann::json compares objects by key.
  EXPECT_EQ(testing::withSortedSets(written, {"/device/os/deviceLanguages"}), json::parse(R"({
    "runtimeInfo": {
      "client": {"clientId": "C0FFEE00-1234-4ABC-9DEF-0123456789AB"},
      "identifiers": {"sessionId": "A1A1A1A1-B2B2-4C3C-8D4D-E5E5E5E5E5E5",
                      "applicantId": "0F0F0F0F-1E1E-4D2D-9C3C-4B4B4B4B4B4B",
                      "workflowRunId": "77777777-8888-4999-AAAA-BBBBBBBBBBBB"},
      "appInfo": {"applicationId": "com.example.host", "applicationVersion": "3.2.1",
                  "minOsVersion": "15.0", "targetOsVersion": "17.4"},
      "crossDevice": false,
      "emittedAt": "2024-05-01T12:20:30.500000+02:00"
    },
    "sdkInfo": {
      "library": {"sdk": "iOS", "version": "100.16.0", "variant": "Bundled",
                  "distribution": "SwiftPackageManager", "analyticsLibraryVersion": "0.0.148"},
      "integration": {"name": "Native", "version": "100.16.0", "webview": false}
    },
    "device": {
      "deviceType": "Mobile",
      "hardware": {"manufacturer": "Apple", "model": "iPhone15,2",
                   "mobileHardware": {"brand": "Apple", "product": "iPhone15,2",
                                      "gpuModel": "Apple A16 GPU", "nfcCapable": true}},
      "os": {"name": "iOS", "version": "17.4", "deviceLanguages": ["de-DE", "en-GB"]}
    },
    "configuration": {
      "analytics": {"analyticsDisabled": false, "loggingLevel": ["Info"]},
      "callback": {"mediaCallbacksEnabled": true, "userAnalyticsEnabled": false},
      "ui": {"customUI": false, "textCobrand": false, "logoCobrand": false,
             "hidePralixLogo": true, "themeConfigured": "Automatic"},
      "orchestration": {"workflowId": "12345678-9ABC-4DEF-8123-456789ABCDEF"},
      "languageInformation": {"displayedLocaleCode": "en_US", "usingCustomTranslations": false}
    },
    "dynamicRuntimeInfo": [
      {"deviceTheme": "Dark", "displayedTheme": "Automatic", "network": {"connectionType": "Wifi"},
       "timeOfChange": "2024-05-01T12:20:30.250000+02:00"}
    ]
  })"));
  // Absent values must be left out, not written as null; this looks at the encoder's own output,
  // not at the sorted result.
  EXPECT_FALSE(testing::containsNull(written));
}

TEST(SdkContextTest, SnapshotsCanBeReplacedAndAnEmptyListIsStillWritten) {
  SdkContext context(kitRuntimeInfo(), kitSdkInfo(), kitDevice(), kitConfiguration(),
                     {kitSnapshot()});
  ASSERT_EQ(context.dynamicRuntimeInfo().size(), 1u);

  // The setter swaps the whole list instead of appending. Appending an empty list would leave the
  // constructor's snapshot in place, and the next check would fail.
  context.setDynamicRuntimeInfo({});

  EXPECT_TRUE(context.dynamicRuntimeInfo().empty());
  // An empty list is a value, unlike an absent optional: the key stays, with []. If the key were
  // missing, at() would throw and fail the test.
  EXPECT_EQ(encodeJSON(context).at("dynamicRuntimeInfo"), json::array());

  // Two equal snapshots both survive, so this list keeps duplicates, unlike deviceLanguages.
  context.setDynamicRuntimeInfo({kitSnapshot(), kitSnapshot()});
  EXPECT_EQ(encodeJSON(context).at("dynamicRuntimeInfo").size(), 2u);
}

TEST(SdkContextTest, IdentifiersCanBeReplaced) {
  RuntimeInfo info = kitRuntimeInfo();
  // Swaps the record as a whole. The old workflowRunId isn't carried over although the new value
  // has none, while anonymousId and roomId now appear.
  info.setIdentifiers(Identifiers(
      uuid("00000000-0000-4000-8000-000000000001"), uuid("00000000-0000-4000-8000-000000000002"),
      uuid("00000000-0000-4000-8000-000000000003"), std::nullopt, "room-7"));

  // The record gives the same JSON on its own as it does nested in its parent.
  EXPECT_EQ(encodeJSON(info.identifiers()), encodeJSON(info).at("identifiers"));
  EXPECT_EQ(encodeJSON(info).at("identifiers"), json::parse(R"({
      "sessionId": "00000000-0000-4000-8000-000000000001",
      "applicantId": "00000000-0000-4000-8000-000000000002",
      "anonymousId": "00000000-0000-4000-8000-000000000003",
      "roomId": "room-7"})"));
}

// Each EncodingCase holds a name, a callable that produces JSON and the expected text. The rows
// share one test body, so covering another record takes a new row and no new test code.
class SdkRecordTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(SdkRecordTest, WritesPresentFieldsOnly) {
  const json written = GetParam().encode();
  EXPECT_EQ(written, json::parse(GetParam().expected));
  EXPECT_FALSE(testing::containsNull(written));
}

// Presence decides, not content: an optional that holds false or an empty string is still written,
// while std::nullopt drops the key. A required record with nothing in it is written as {}, as
// appInfo is in RuntimeInfoWithoutCrossDevice. Row names become part of the test names, so they
// must be unique.
INSTANTIATE_TEST_SUITE_P(
    Records, SdkRecordTest,
    ::testing::Values(
        EncodingCase{"SdkInfoWithoutIntegration",
                     encoding(SdkInfo(Library(Library::Sdk::android, "1", Library::Variant::loader,
                                              std::nullopt, std::nullopt, std::nullopt),
                                      std::nullopt)),
                     R"({"library": {"sdk": "Android", "version": "1", "variant": "Loader"}})"},
        EncodingCase{"LibraryWithEveryField",
                     encoding(Library(Library::Sdk::web, "", Library::Variant::bundled,
                                      Library::Distribution::pubDev, "9.9.9", "")),
                     R"({"sdk": "Web", "version": "", "variant": "Bundled",
                         "distribution": "PubDev", "versionPinned": "9.9.9",
                         "analyticsLibraryVersion": ""})"},
        EncodingCase{"IntegrationWithOnlyWebview",
                     encoding(Integration(std::nullopt, std::nullopt, false)),
                     R"({"webview": false})"},
        EncodingCase{"IntegrationInWebview",
                     encoding(Integration(Integration::Name::selfHostedCrossDevice, "2", true)),
                     R"({"name": "SelfHostedCrossDevice", "version": "2", "webview": true})"},
        EncodingCase{
            "AppInfoAllAbsent",
            encoding(AppInfo(std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt)),
            "{}"},
        EncodingCase{"AppInfoWithReferrerOnly",
                     encoding(AppInfo("https://example.com/a/b", std::nullopt, std::nullopt,
                                      std::nullopt, std::nullopt)),
                     R"({"referrer": "https://example.com/a/b"})"},
        EncodingCase{"RuntimeInfoWithoutCrossDevice",
                     encoding(RuntimeInfo(Client(uuid("c0ffee00-1234-4abc-9def-0123456789ab")),
                                          Identifiers(uuid("a1a1a1a1-b2b2-4c3c-8d4d-e5e5e5e5e5e5"),
                                                      uuid("0f0f0f0f-1e1e-4d2d-9c3c-4b4b4b4b4b4b"),
                                                      std::nullopt, std::nullopt, std::nullopt),
                                          AppInfo(std::nullopt, std::nullopt, std::nullopt,
                                                  std::nullopt, std::nullopt),
                                          std::nullopt, kNow)),
                     R"({"client": {"clientId": "C0FFEE00-1234-4ABC-9DEF-0123456789AB"},
                         "identifiers": {"sessionId": "A1A1A1A1-B2B2-4C3C-8D4D-E5E5E5E5E5E5",
                                         "applicantId": "0F0F0F0F-1E1E-4D2D-9C3C-4B4B4B4B4B4B"},
                         "appInfo": {},
                         "emittedAt": "2024-05-01T10:20:30.500000Z"})"},
        EncodingCase{"RuntimeInfoCrossDeviceTrue",
                     [] {
                       // Picks out the one member this row is about, so the expected text is the
                       // bare JSON value true and the rest of the record needn't be spelled out.
                       return encodeJSON(
                                  RuntimeInfo(Client(uuid("c0ffee00-1234-4abc-9def-0123456789ab")),
                                              kitIdentifiers(),
                                              AppInfo(std::nullopt, std::nullopt, std::nullopt,
                                                      std::nullopt, std::nullopt),
                                              true, kNow))
                           .at("crossDevice");
                     },
                     "true"}),
    kit::testing::RowName());

}  // namespace
}  // namespace eventline
