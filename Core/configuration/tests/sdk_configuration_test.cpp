// The remote configuration through the API client and the local service:
// the merge of the overrides' feature flags, failures that end start-up, the
// coding of the developer overrides and their persisted record.

#include "Core/configuration/sdk_configuration_repository.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Core/configuration/tests/configuration_test_support.h"
#include "Core/network/sdk_config_response.h"
#include "Core/network/tests/network_test_support.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"
#include "platform/settings/user_defaults.h"
#include "public-api/idv_error.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

using testing::jsonOf;
using testing::textOf;

// Runs the loading through a network client against a service on this machine, so requests,
// retries and decoding all take part. Tests script the service's side and then look at what it
// received.
class ConfigurationLoadingTest : public ::testing::Test {
 protected:
  // Has to come before repository(), which builds its token from the service's base URL.
  void SetUp() override { service.start(); }

  SDKConfigurationRepository repository() {
    return SDKConfigurationRepository(
        testing::makePralixNetworkClient(testing::makeToken(service.baseURL()), sleeper.sleeper()));
  }

  sandbox::SandboxService service;
  // Handed to the client in place of real waiting, so retries cost no time and can be counted
  // afterwards.
  testing::RecordingSleeper sleeper;
};

struct FlagsMergeRow {
  std::string name;
  std::string remote;
  std::optional<std::string> featureFlags;  // none: overrides without flags
  std::string expected;
};

// Adds rows to the loading fixture, so a test has both the service and GetParam().
class ConfigurationMergeTest : public ConfigurationLoadingTest,
                               public ::testing::WithParamInterface<FlagsMergeRow> {};

// The flags are laid over the remote configuration as a whole, not over one section. Overrides
// without flags leave it untouched, which differs from flags of "{}" when the remote answer is no
// object.
TEST_P(ConfigurationMergeTest, MergesTheFeatureFlagsIntoTheLoadedConfiguration) {
  const auto& row = GetParam();
  service.setSDKConfiguration(row.remote);
  SDKOverrides overrides;
  if (row.featureFlags) overrides.featureFlags = jsonOf(*row.featureFlags);
  EXPECT_EQ(textOf(loadConfiguration(repository(), overrides)), row.expected);
}

// Where both sides are objects they merge, so the two sdk_features members end up side by side.
// Otherwise the flags replace what was there: "{}" over [1, 2] gives {}, but over an object
// changes nothing. The row without flags also shows that keys keep their spelling, "Document" and
// "camelCaseKept" included.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationMergeTest,
    ::testing::Values(
        FlagsMergeRow{
            "NestedObjectsMerge",
            R"({"sdk_features": {"enable_require_applicant_consents": false}})",
            R"({"sdk_features": {"disable_essential_analytics": true}})",
            R"({"sdk_features":{"disable_essential_analytics":true,"enable_require_applicant_consents":false}})"},
        FlagsMergeRow{"AValueReplacesAnObject",
                      R"({"sdk_features": {"disable_essential_analytics": false}})",
                      R"({"sdk_features": true})", R"({"sdk_features":true})"},
        FlagsMergeRow{"AnArrayReplacesTheWhole", R"({"sdk_features": {}})", R"([1])", R"([1])"},
        FlagsMergeRow{"EmptyFlagsKeepAnObject", R"({"document": {"a": [1, 2]}})", R"({})",
                      R"({"document":{"a":[1,2]}})"},
        FlagsMergeRow{"EmptyFlagsReplaceANonObject", R"([1, 2])", R"({})", R"({})"},
        FlagsMergeRow{"NoFlags", R"({"Document": {"camelCaseKept": 1}})", std::nullopt,
                      R"({"Document":{"camelCaseKept":1}})"}),
    kit::testing::RowName());

// nullopt stands for no overrides at all, as opposed to overrides whose flags are absent.
TEST_F(ConfigurationLoadingTest, WithoutOverridesTheConfigurationIsAsLoaded) {
  service.setSDKConfiguration(R"({"sdk_features": {"disable_behavioural_analytics": true}})");
  const auto loaded = loadConfiguration(repository(), std::nullopt);
  EXPECT_EQ(textOf(loaded), R"({"sdk_features":{"disable_behavioural_analytics":true}})");
  const auto request = service.requests("/v3.6/sdk/configurations");
  // Stops the test before request[0] is read when nothing arrived, and shows that one load makes
  // one request.
  ASSERT_EQ(request.size(), 1u);
  EXPECT_EQ(request[0].method, "POST");
}

// Loading doesn't check the merged shape; the views derived from it cope. With sdk_features turned
// into true there is no section to decode, and sdkConfigResponse gives its default instead of
// throwing.
TEST_F(ConfigurationLoadingTest, FlagsThatBreakASectionLeaveItsTypedViewAtItsDefault) {
  service.setSDKConfiguration(R"({"sdk_features": {"disable_essential_analytics": true}})");
  SDKOverrides overrides;
  overrides.featureFlags = jsonOf(R"({"sdk_features": true})");
  EXPECT_EQ(sdkConfigResponse(loadConfiguration(repository(), overrides)),
            SDKConfigResponse::defaultValue());
  // An empty array is not an object, so it replaces the entire configuration. The view of a
  // module's flags then finds nothing and gives an empty object.
  overrides.featureFlags = jsonOf("[]");
  const auto replaced = loadConfiguration(repository(), overrides);
  EXPECT_EQ(sdkConfigResponse(replaced), SDKConfigResponse::defaultValue());
  EXPECT_EQ(sdkConfigurationModuleFeatureFlagsJSON(replaced, "sdk_features"), JSON::emptyObject());
}

struct LoadFailureRow {
  std::string name;
  // Empty leaves the service unscripted. In the 503 row a single answer serves all four attempts.
  std::vector<sandbox::ScriptedResponse> answers;
  bool stopService;
  // Counted by the service, so it is compared only while the service runs.
  std::size_t attempts;
  std::size_t waits;  // between attempts, recorded instead of waited
};

class ConfigurationFailureTest : public ConfigurationLoadingTest,
                                 public ::testing::WithParamInterface<LoadFailureRow> {};

// Whatever goes wrong, be it the status, the body or the connection, start-up sees one error type
// and one message prefix. An exception of another type would escape the handler and fail the test.
TEST_P(ConfigurationFailureTest, EndsStartUpWithTheInitialisationError) {
  const auto& row = GetParam();
  if (!row.answers.empty()) service.script("POST", "/v3.6/sdk/configurations", row.answers);
  // Made while the service still runs, because it needs the base URL. Stopping comes afterwards,
  // so the client holds the address of a service that no longer answers.
  const auto loader = repository();
  if (row.stopService) service.stop();
  try {
    loadConfiguration(loader, std::nullopt);
    FAIL() << "loading must fail";
  } catch (const portica::IdvError& error) {
    EXPECT_EQ(error.type(), portica::IdvErrorType::initialisationInvalid);
    EXPECT_TRUE(error.message().starts_with("Failed to load configuration: ")) << error.message();
    // A message longer than the prefix proves that some cause was appended to it.
    EXPECT_GT(error.message().size(), std::string("Failed to load configuration: ").size());
  }
  if (!row.stopService) {
    EXPECT_EQ(service.requests().size(), row.attempts);
  }
  // Also covers the stopped service, which can't count requests: three waits mean four attempts.
  EXPECT_EQ(sleeper.waits().size(), row.waits);
}

// A 503 and a failed connection are retried up to four attempts, with a wait between one and the
// next, hence three. A 404 and a body that isn't JSON end the loading at the first answer.
INSTANTIATE_TEST_SUITE_P(
    Failures, ConfigurationFailureTest,
    ::testing::Values(
        LoadFailureRow{"ServerErrorsOnEveryAttempt", {sandbox::ScriptedResponse(503)}, false, 4, 3},
        LoadFailureRow{"NotJSON", {sandbox::ScriptedResponse(200, "<html>")}, false, 1, 0},
        LoadFailureRow{"ClientError", {sandbox::ScriptedResponse(404)}, false, 1, 0},
        LoadFailureRow{"NoService", {}, true, 0, 3}),
    kit::testing::RowName());

// The developer overrides.

const std::string kFullRecord =
    R"({"addTextBoxForBridgeTests":false,"bridgeUrl":"https://bridge.example/",)"
    R"("captureMocks":[{"photo":{"_0":"https://example.com/face.jpg"}},{"video":{"_0":"https://example.com/v.mp4"}},)"
    R"({"error":{"_0":"camera broke"}}],"disableMobileSdkAnalytics":true,"disableNfc":true,)"
    R"("enableUserAnalyticsCallbackEvents":false,"featureFlags":{"sdk_features":{"a":1}},)"
    R"("permissions":{"camera":{"granted":{}},"internet":{"granted":{}},"microphone":{"denied":{}},)"
    R"("nfc":{"undetermined":{}},"photoLibrary":{"denied":{}},"storage":{"granted":{}}},)"
    R"("setAriaLabelToDataQa":true,"shouldSkipWebModulePermissionScreen":false,)"
    R"("videoUrlForDocumentCaptureTests":"https://example.com/doc.mp4","webModulesOnly":true})";

// Sorted keys make the text comparable, and unescaped slashes let the URLs read as they do in
// kFullRecord. With either option missing, equal overrides could differ from the expected text.
std::string writtenOverrides(const SDKOverrides& overrides) {
  platform::JSONEncoder encoder;
  encoder.outputFormatting =
      platform::OutputFormatting::sortedKeys | platform::OutputFormatting::withoutEscapingSlashes;
  return encoder.encode(overrides).toString();
}

// The closing comparison of the whole text covers the fields that aren't checked one by one, so a
// new field belongs in kFullRecord as well, at its sorted place.
TEST(SDKOverridesTest, ARecordReadsAndWritesEveryField) {
  const auto overrides = platform::JSONDecoder().decode<SDKOverrides>(kFullRecord);
  EXPECT_EQ(overrides.disableNfc, true);
  EXPECT_EQ(overrides.bridgeUrl, "https://bridge.example/");
  ASSERT_TRUE(overrides.captureMocks.has_value());
  // The indexes 0 and 2 below rely on this size, so the test stops here if it differs.
  ASSERT_EQ(overrides.captureMocks->size(), 3u);
  // A mock is written as an object with its case as the key and the payload under "_0". It reads
  // into a variant, and std::get throws if another case was chosen.
  EXPECT_EQ(std::get<CaptureMock::Photo>((*overrides.captureMocks)[0].value).url.absoluteString(),
            "https://example.com/face.jpg");
  EXPECT_EQ(std::get<CaptureMock::Error>((*overrides.captureMocks)[2].value).message,
            "camera broke");
  EXPECT_EQ(overrides.permissions->microphone, TestPermissions::Status::denied);
  EXPECT_EQ(overrides.permissions->nfc, TestPermissions::Status::undetermined);
  EXPECT_EQ(writtenOverrides(overrides), kFullRecord);
  // Absent fields are left out and not written as null.
  EXPECT_EQ(writtenOverrides(SDKOverrides{}), "{}");
}

struct OverridesDecodingRow {
  std::string name;
  std::string json;
  std::optional<std::string> failure;  // part of the error's description; none: it reads
};

class SDKOverridesDecodingTest : public ::testing::TestWithParam<OverridesDecodingRow> {};

// The row's failure decides which way is right: decoding must succeed when it is absent and throw
// when it is present. Both branches check, so an unexpected success and an unexpected error are
// each reported.
TEST_P(SDKOverridesDecodingTest, ReadsOrFailsAsAWhole) {
  const auto& row = GetParam();
  try {
    platform::JSONDecoder().decode<SDKOverrides>(row.json);
    EXPECT_FALSE(row.failure.has_value()) << "decoded";
  } catch (const platform::DecodingError& error) {
    // Guards the dereference below and prints the error for a row that should have been read.
    ASSERT_TRUE(row.failure.has_value()) << error.what();
    EXPECT_NE(std::string(error.what()).find(*row.failure), std::string::npos) << error.what();
  }
}

// All permissions except the camera, without the enclosing braces, so that a row can put its own
// camera entry in front. Leaving one out fails the record, as the row lacking storage shows, which
// would mask the camera case being tested.
const std::string kPermissionsBut = R"("microphone":{"granted":{}},"nfc":{"granted":{}},)"
                                    R"("internet":{"granted":{}},"storage":{"granted":{}},)"
                                    R"("photoLibrary":{"granted":{}})";

// Only known cases count towards "expected one". "granted" with "denied" makes two and fails, {}
// or a mock of "audio" makes none and fails, but "granted" with "maybe" makes one and is read. A
// known case must also hold an object, so "granted": true fails. One bad member fails the entire
// record, while null and unknown members at the top don't.
INSTANTIATE_TEST_SUITE_P(
    Records, SDKOverridesDecodingTest,
    ::testing::Values(
        OverridesDecodingRow{"Empty", "{}", std::nullopt},
        OverridesDecodingRow{"NullsAreAbsent", R"({"disableNfc": null, "featureFlags": null})",
                             std::nullopt},
        OverridesDecodingRow{"UnknownMembersIgnored",
                             R"({"somethingNew": [1], "webModulesOnly": false})", std::nullopt},
        OverridesDecodingRow{"WrongTypeFailsTheRecord", R"({"disableNfc": "yes"})", "disableNfc"},
        OverridesDecodingRow{
            "PermissionsLackingStorage",
            R"({"permissions": {"microphone":{"granted":{}},"camera":{"granted":{}},)"
            R"("nfc":{"granted":{}},"internet":{"granted":{}},"photoLibrary":{"granted":{}}}})",
            "storage"},
        OverridesDecodingRow{
            "TwoCases",
            R"({"permissions": {"camera":{"granted":{},"denied":{}},)" + kPermissionsBut + "}}",
            "Invalid number of keys found, expected one."},
        OverridesDecodingRow{"NoCase", R"({"permissions": {"camera":{},)" + kPermissionsBut + "}}",
                             "Invalid number of keys found, expected one."},
        OverridesDecodingRow{
            "OtherMembersBesideACase",
            R"({"permissions": {"camera":{"granted":{},"maybe":{}},)" + kPermissionsBut + "}}",
            std::nullopt},
        OverridesDecodingRow{
            "ACaseHoldsAnObject",
            R"({"permissions": {"camera":{"granted":true},)" + kPermissionsBut + "}}", "granted"},
        OverridesDecodingRow{"MockWithTwoCases",
                             R"({"captureMocks": [{"photo":{"_0":"a"},"error":{"_0":"b"}}]})",
                             "Invalid number of keys found, expected one."},
        OverridesDecodingRow{"MockOfNoCase", R"({"captureMocks": [{"audio":{"_0":"a"}}]})",
                             "Invalid number of keys found, expected one."},
        OverridesDecodingRow{"MockWithOtherMembers",
                             R"({"captureMocks": [{"error":{"_0":"b"},"x":1}]})", std::nullopt},
        OverridesDecodingRow{"MockWithoutPayload", R"({"captureMocks": [{"photo":{}}]})", "_0"}),
    kit::testing::RowName());

class PersistedOverridesTest : public ::testing::Test {
 protected:
  // Points the standard defaults at a temporary folder, so the tests neither read nor change the
  // user's real settings.
  void SetUp() override { platform::UserDefaults::setStandardDirectory(folder.path()); }
  // Runs before the folder member is destroyed, so the defaults never point at a folder that is
  // gone.
  void TearDown() override { platform::UserDefaults::setStandardDirectory(std::nullopt); }

  // Reads the bytes under the key directly, without SDKOverrides, so the tests see what was really
  // stored. The key is part of the persisted format.
  std::optional<std::string> stored() const {
    auto data =
        platform::UserDefaults::standard()->value<platform::Data>("PralixUDKey_sdkoverrides");
    return data ? std::optional(data->toString()) : std::nullopt;
  }

  testing::TemporaryFolder folder;
};

// Overrides with no field set are still a record and are stored as "{}". Only nullopt removes the
// entry.
TEST_F(PersistedOverridesTest, StoresTheRecordAndRemovesItWhenAbsent) {
  SDKOverrides::setUserDefaults(SDKOverrides{});
  EXPECT_EQ(stored(), "{}");
  SDKOverrides overrides;
  overrides.disableNfc = true;
  overrides.featureFlags = jsonOf(R"({"sdk_features": {"a": 1}})");
  SDKOverrides::setUserDefaults(overrides);
  ASSERT_TRUE(stored().has_value());
  // Both sides pass through the same sorted encoder, so the order of keys in the stored text
  // doesn't matter.
  EXPECT_EQ(writtenOverrides(platform::JSONDecoder().decode<SDKOverrides>(*stored())),
            writtenOverrides(overrides));
  // In the store's file, so it outlives the process.
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "user-defaults.json"));
  SDKOverrides::setUserDefaults(std::nullopt);
  EXPECT_EQ(stored(), std::nullopt);
}

// NaN has no form in JSON, so encoding fails. setUserDefaults doesn't throw then and leaves the
// stored entry as it was, neither removing it nor writing part of the new one.
TEST_F(PersistedOverridesTest, ARecordThatCannotBeWrittenLeavesTheEarlierOne) {
  SDKOverrides earlier;
  earlier.webModulesOnly = true;
  SDKOverrides::setUserDefaults(earlier);
  SDKOverrides broken;
  broken.featureFlags = JSON(std::numeric_limits<double>::quiet_NaN());
  SDKOverrides::setUserDefaults(broken);
  EXPECT_EQ(stored(), R"({"webModulesOnly":true})");
}

}  // namespace
}  // namespace core
