// The context every upload carries, as the local service receives it: a
// classic run and a workflow run in full, and the rules of its parts.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Core/analytics/dynamic_runtime_info_mapper.h"
#include "Core/analytics/event_error.h"
#include "Core/analytics/orchestration_config_helper.h"
#include "Core/analytics/tests/tracking_test_support.h"
#include "Core/network/network_info_provider.h"
#include "platform/graphics/user_interface_style.h"

namespace core {
namespace {

using nlohmann::json;
using testing::AnalyticsHarness;
using testing::ModuleStep;
using testing::ProbeEvent;
using testing::RunSetup;

// The context of the one upload a tracked event makes.
json uploadedContext(AnalyticsHarness& harness, const RunSetup& run) {
  // The run's settings enter through the tracker, while the token, clock and NFC answer come from
  // the harness, so a test must set both up before calling this.
  const auto tracker = harness.tracker([](const portica::IdvEvent&) {}, run);
  // The event is of the essential type; the workflow test switches analytics off and still waits
  // for this upload.
  testing::offMainThread(
      [&] { tracker->track(ProbeEvent("ProbeEvent", eventline::EventType::essential)); });
  const auto bodies = harness.waitForUploads(1);
  // A null value makes the caller's comparison fail with a readable difference, where front() on
  // an empty list would be undefined.
  if (bodies.empty()) return json();
  json context = bodies.front().at("context");
  // A set: its order on the wire is not kept.
  auto& languages = context.at("device").at("os").at("deviceLanguages");
  // Sorting makes the comparison stable, so expected texts must list the languages in ascending
  // order, as "de-DE" before "en-GB".
  std::sort(languages.begin(), languages.end());
  return context;
}

// Compares the whole context at once, so a member that is added, missing or renamed fails the test
// as surely as a wrong value.
TEST(AnalyticsContextTest, AClassicRunWithNFCAmongItsSteps) {
  AnalyticsHarness harness;
  // Comes back as "nfcCapable": true; the workflow test leaves it alone and expects false.
  harness.nfc->available = true;
  // The device is light while the kit's theme below is dark, so "deviceTheme" and "displayedTheme"
  // show that they are read from different places.
  platform::ScopedUserInterfaceStyle deviceLight(platform::UserInterfaceStyle::light);
  RunSetup run;
  // Six steps go in and five kinds come out: the external module's name matches no kind and is
  // left out, while the order of the others is kept.
  run.steps = std::vector<std::shared_ptr<const portica::Step>>{
      ModuleStep::hosted("welcome"),
      ModuleStep::hosted("document"),
      ModuleStep::hosted("nfc"),
      ModuleStep::hosted("facePhoto"),
      std::make_shared<ModuleStep>(portica::Module::external("https://modules.example/custom")),
      ModuleStep::hosted("proofOfAddress")};
  auto network = std::make_shared<testing::FixedNetwork>();
  // Reported as "Mobile4G" in the dynamic part.
  network->type = NetworkConnectionType::fourG;
  run.network = network;
  portica::Theme theme;
  theme.mode = portica::ThemeMode::dark;
  // Only the first branding value is given, which matches "textCobrand" true and "logoCobrand"
  // false below.
  theme.branding = portica::Branding{"Acme", std::nullopt};
  // The light map is present but empty and the dark one holds a single colour; "customUI" is
  // expected to be true.
  theme.lightColors = std::map<portica::ColorTokens, std::string>{};
  theme.darkColors = std::map<portica::ColorTokens, std::string>{
      {portica::ColorTokens::contentColorSubtle, "#FFFFFF"}};
  run.theme = theme;
  run.mediaCallback = true;

  // "emittedAt" and "timeOfChange" carry the same moment because the harness clock stands still
  // between them.
  EXPECT_EQ(uploadedContext(harness, run), json::parse(R"({
    "runtimeInfo": {
      "client": {"clientId": "11111111-2222-4333-8444-555555555555"},
      "identifiers": {"sessionId": "00000005-0000-4000-8000-000000000001",
                      "applicantId": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE"},
      "appInfo": {"applicationId": "com.example.host", "applicationVersion": "2.4.1",
                  "minOsVersion": "12", "targetOsVersion": "13"},
      "crossDevice": false,
      "emittedAt": "2024-03-05T15:07:09.250000+01:00"
    },
    "sdkInfo": {
      "library": {"sdk": "iOS", "version": "100.16.0", "variant": "Bundled",
                  "distribution": "SwiftPackageManager", "analyticsLibraryVersion": "0.0.148"},
      "integration": {"name": "Native", "version": "100.16.0", "webview": false}
    },
    "device": {
      "deviceType": "Mobile",
      "hardware": {"manufacturer": "Apple", "model": "UNKNOWN",
                   "mobileHardware": {"brand": "Apple", "product": "UNKNOWN",
                                      "gpuModel": "Unknown GPU", "nfcCapable": true}},
      "os": {"name": "Debian GNU/Linux", "version": "12", "deviceLanguages": ["de-DE", "en-GB"]}
    },
    "configuration": {
      "analytics": {"analyticsDisabled": false, "loggingLevel": ["Info"]},
      "callback": {"mediaCallbacksEnabled": true, "userAnalyticsEnabled": true},
      "ui": {"customUI": true, "textCobrand": true, "logoCobrand": false,
             "hidePralixLogo": true, "themeConfigured": "Dark"},
      "orchestration": {"steps": ["Welcome", "Document", "NFC", "FacePhoto", "ProofOfAddress"]},
      "languageInformation": {"clientConfiguredLocaleCode": "en", "displayedLocaleCode": "en_GB",
                              "usingCustomTranslations": false}
    },
    "dynamicRuntimeInfo": [
      {"deviceTheme": "Light", "displayedTheme": "Dark", "network": {"connectionType": "Mobile4G"},
       "timeOfChange": "2024-03-05T15:07:09.250000+01:00"}
    ]
  })"));
}

// The counterpart of the classic run: no steps, no theme, no media callback, and analytics as well
// as the analytics callback turned off.
TEST(AnalyticsContextTest, AWorkflowRunWhoseNetworkIsUnknown) {
  AnalyticsHarness harness;
  // The token is replaced before the tracker is made. The run identifier in it comes back as
  // "workflowRunId", a member the classic context does not have.
  harness.token = testing::analyticsToken(harness.service.baseURL(), testing::kWorkflowRunId);
  platform::ScopedUserInterfaceStyle deviceDark(platform::UserInterfaceStyle::dark);
  auto cache = std::make_shared<WorkflowIdentifierCache>();
  // This identifier has to read as a UUID, or the orchestration part would be empty. It describes
  // the workflow, not the run, and so differs from the one in the token.
  cache->setWorkflowId(std::string(testing::kWorkflowId));
  RunSetup run;
  run.workflowIdentifierCache = cache;
  // Without a reachability handle the provider cannot tell.
  run.network = std::make_shared<NetworkInfoProvider>(nullptr, nullptr);
  // Turning analytics off only changes "analyticsDisabled" in the expected context; the upload
  // itself still takes place.
  run.disableAnalytics = true;
  run.analyticsCallback = false;

  // With steps unset, "orchestration" holds the workflow identifier alone. The unknown network is
  // written as "Wifi", and without a theme "displayedTheme" is "Automatic" although the device is
  // dark.
  EXPECT_EQ(uploadedContext(harness, run), json::parse(R"({
    "runtimeInfo": {
      "client": {"clientId": "11111111-2222-4333-8444-555555555555"},
      "identifiers": {"sessionId": "00000005-0000-4000-8000-000000000001",
                      "applicantId": "AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE",
                      "workflowRunId": "0F0F0F0F-1E1E-4D2D-8C3C-4B4B4B4B4B4B"},
      "appInfo": {"applicationId": "com.example.host", "applicationVersion": "2.4.1",
                  "minOsVersion": "12", "targetOsVersion": "13"},
      "crossDevice": false,
      "emittedAt": "2024-03-05T15:07:09.250000+01:00"
    },
    "sdkInfo": {
      "library": {"sdk": "iOS", "version": "100.16.0", "variant": "Bundled",
                  "distribution": "SwiftPackageManager", "analyticsLibraryVersion": "0.0.148"},
      "integration": {"name": "Native", "version": "100.16.0", "webview": false}
    },
    "device": {
      "deviceType": "Mobile",
      "hardware": {"manufacturer": "Apple", "model": "UNKNOWN",
                   "mobileHardware": {"brand": "Apple", "product": "UNKNOWN",
                                      "gpuModel": "Unknown GPU", "nfcCapable": false}},
      "os": {"name": "Debian GNU/Linux", "version": "12", "deviceLanguages": ["de-DE", "en-GB"]}
    },
    "configuration": {
      "analytics": {"analyticsDisabled": true, "loggingLevel": ["Info"]},
      "callback": {"mediaCallbacksEnabled": false, "userAnalyticsEnabled": false},
      "ui": {"customUI": false, "textCobrand": false, "logoCobrand": false,
             "hidePralixLogo": true, "themeConfigured": "Dark"},
      "orchestration": {"workflowId": "12345678-9ABC-4DEF-8123-456789ABCDEF"},
      "languageInformation": {"clientConfiguredLocaleCode": "en", "displayedLocaleCode": "en_GB",
                              "usingCustomTranslations": false}
    },
    "dynamicRuntimeInfo": [
      {"deviceTheme": "Dark", "displayedTheme": "Automatic", "network": {"connectionType": "Wifi"},
       "timeOfChange": "2024-03-05T15:07:09.250000+01:00"}
    ]
  })"));
}

// The client identifier "client-1" is not a UUID, so building the context has to fail at its first
// question. The mapper is called directly, with no tracker or upload in between.
TEST(AnalyticsContextTest, ATokenClaimThatIsNoUUIDBuildsNoContextAndAsksNothingElse) {
  AnalyticsHarness harness;
  harness.token = testing::analyticsToken(harness.service.baseURL(), std::nullopt, "client-1");
  const auto mapper = harness.mapper();
  const auto* error =
      testing::as<EventError>(testing::failureOf([&] { (void)mapper->sdkContext(); }));
  // Stops the test here when nothing was thrown or the error was of another type, since the next
  // line dereferences the pointer.
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->kind(), EventError::Kind::invalidClientUUID);
  // A count of zero shows that the failure came before the device part was asked for.
  EXPECT_EQ(harness.nfc->asked, 0);
  EXPECT_EQ(harness.sessionUUIDs->made(), 0) << "the client is asked before the identifiers";
}

// One mapper makes both payloads, so a context kept from the first call would show up as an old
// time in the second.
TEST(AnalyticsContextTest, EveryPayloadTakesItsTimesAfreshAndNoEventGivesAnEmptyList) {
  AnalyticsHarness harness;
  const auto mapper = harness.mapper();
  // The harness zone gives the written times their "+01:00" offset; the expected strings depend on
  // it.
  const auto encode = [&](const AnalyticsPayload& payload) {
    return json::parse(eventEncoder(harness.zone).encodeToString(payload));
  };
  const json first = encode(mapper->map(std::optional<JSON>()));
  // Moves the clock by 60 seconds, which turns 15:07:09 into 15:08:09 in both times of the second
  // context.
  harness.clock->set(testing::kMarch5th + 60);
  const json second = encode(mapper->map(std::optional<JSON>(JSON::object({{"a", 1}}))));

  // The member must be there as an empty array, not missing or null.
  EXPECT_EQ(first.at("events"), json::array());
  EXPECT_EQ(second.at("events"), json::parse(R"([{"a": 1}])"));
  EXPECT_EQ(first.at("context").at("runtimeInfo").at("emittedAt"),
            "2024-03-05T15:07:09.250000+01:00");
  EXPECT_EQ(second.at("context").at("runtimeInfo").at("emittedAt"),
            "2024-03-05T15:08:09.250000+01:00");
  // Still one entry after two calls: the dynamic list describes the current moment and does not
  // grow with earlier ones.
  EXPECT_EQ(second.at("context").at("dynamicRuntimeInfo").size(), 1u);
  EXPECT_EQ(second.at("context").at("dynamicRuntimeInfo").at(0).at("timeOfChange"),
            "2024-03-05T15:08:09.250000+01:00");
}

// --- Parts of the context ------------------------------------------------------------

struct StepCase {
  const char* name;
  const char* moduleName;
  // None when the name is expected to match no kind.
  std::optional<eventline::OrchestrationConfiguration::Steps> step;
};

class OrchestrationStepTest : public ::testing::TestWithParam<StepCase> {};

// Comparing the optionals covers both outcomes, as two empty ones are equal.
TEST_P(OrchestrationStepTest, NamesTheStepKindOfAModule) {
  EXPECT_EQ(orchestrationStep(GetParam().moduleName), GetParam().step);
}

using Steps = eventline::OrchestrationConfiguration::Steps;
INSTANTIATE_TEST_SUITE_P(
    Modules, OrchestrationStepTest,
    ::testing::Values(StepCase{"FirstLetterCapitalised", "faceMotion", Steps::faceMotion},
                      StepCase{"OneWord", "welcome", Steps::welcome},
                      StepCase{"NFCIsAllCapitals", "nfc", Steps::nfc},
                      StepCase{"CapitalisedNFCIsNoModuleName", "Nfc", std::nullopt},
                      StepCase{"AlreadyCapitalisedStays", "Document", Steps::document},
                      StepCase{"AnAddressIsNoStep", "https://modules.example/x", std::nullopt},
                      StepCase{"UnknownName", "selfie", std::nullopt},
                      StepCase{"EmptyName", "", std::nullopt}),
    kit::testing::RowName());

TEST(OrchestrationConfigHelperTest, ClassicStepsWorkflowIdentifierOrNeither) {
  // Checks the encoded form, where an absent member disappears, so an empty object means that
  // neither steps nor a workflow was reported.
  const auto written = [](const OrchestrationConfigHelper& helper) {
    return json::parse(eventEncoder().encodeToString(helper.makeOrchestrationConfiguration()));
  };
  // An empty list of steps is still a classic run and must not be written like an absent one.
  EXPECT_EQ(written({std::vector<std::shared_ptr<const portica::Step>>{}, nullptr}),
            json::parse(R"({"steps": []})"));
  auto cache = std::make_shared<WorkflowIdentifierCache>();
  EXPECT_EQ(written({std::nullopt, cache}), json::object()) << "nothing fetched yet";
  // The same cache is changed between calls, while a new helper reads it each time. This text is
  // cached but does not parse as a UUID, so the member is left out.
  cache->setWorkflowId("workflow-1");
  EXPECT_EQ(written({std::nullopt, cache}), json::object()) << "not a UUID";
  cache->setWorkflowId(std::string(testing::kWorkflowId));
  EXPECT_EQ(written({std::nullopt, cache}),
            json::parse(R"({"workflowId": "12345678-9ABC-4DEF-8123-456789ABCDEF"})"));
  // Neither source is set; the helper has to cope with a null cache.
  EXPECT_EQ(written({std::nullopt, nullptr}), json::object());
}

struct ConnectionCase {
  const char* name;
  NetworkConnectionType type;
  eventline::Network::ConnectionType reported;
};

class AnalyticsConnectionTypeTest : public ::testing::TestWithParam<ConnectionCase> {};

// Tests the mapping alone; the two full contexts above cover it in place for a 4G and an unknown
// connection.
TEST_P(AnalyticsConnectionTypeTest, IsReportedInTheTermsOfAnalytics) {
  EXPECT_EQ(analyticsConnectionType(GetParam().type), GetParam().reported);
}

using Reported = eventline::Network::ConnectionType;
// Two inputs share one result: an unknown connection is reported as Wifi, so analytics cannot tell
// it from a real one. The workflow context above relies on the same rule.
INSTANTIATE_TEST_SUITE_P(
    Connections, AnalyticsConnectionTypeTest,
    ::testing::Values(ConnectionCase{"TwoG", NetworkConnectionType::twoG, Reported::mobile2G},
                      ConnectionCase{"ThreeG", NetworkConnectionType::threeG, Reported::mobile3G},
                      ConnectionCase{"FourG", NetworkConnectionType::fourG, Reported::mobile4G},
                      ConnectionCase{"FiveG", NetworkConnectionType::fiveG, Reported::mobile5G},
                      ConnectionCase{"Wifi", NetworkConnectionType::wifi, Reported::wifi},
                      ConnectionCase{"UnknownIsReportedAsWifi", NetworkConnectionType::unknown,
                                     Reported::wifi}),
    kit::testing::RowName());

}  // namespace
}  // namespace core
