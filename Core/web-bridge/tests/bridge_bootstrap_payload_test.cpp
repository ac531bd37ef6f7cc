/*
 * Checks the JSON text that bootstraps the page's SDK and the text of the start input. The
 * bootstrap tests set the interface style first, because the payload's theme mode follows it when
 * the provider has no theme, then adjust a common provider and serialise its bootstrap. Layout and
 * key order are checked on the text itself, while contents are compared after parsing, where
 * neither matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Core/web-bridge/bridge_bootstrap_variant.h"
#include "Core/web-bridge/capture_sdk_config_provider.h"
#include "Core/web-bridge/tests/bridge_test_support.h"
#include "platform/graphics/user_interface_style.h"

namespace core {
namespace {

using bridge_testing::BridgeLogRecorder;
using nlohmann::ordered_json;

// The token holds a slash and a double quote so that escaping is exercised. The integration has no
// version, which the context shows as an empty string. Tests change their own copy of this
// provider.
CaptureSDKConfigProvider bootstrapProvider() {
  CaptureSDKConfigProvider provider;
  provider.sdkToken = "sdk.token/with\"quote";
  provider.osVersion = "12";
  provider.sdkVersion = "100.16.0";
  provider.language = "en-GB";
  provider.supportsExit = true;
  provider.enableMediaCallback = true;
  provider.integrationMetadata = {"bundled", "native", std::nullopt};
  provider.logger = std::make_shared<BridgeLogRecorder>();
  return provider;
}

// Covers the cases of key conversion: camel case at the top, a key already in snake case, and keys
// inside a nested object and inside an object within an array.
const JSON kStepConfiguration = JSON::object(
    {{"showIntro", true},
     {"already_snake", 1},
     {"nested",
      JSON::object({{"maxRetries", 3}, {"list", JSON::array({JSON::object({{"aB", "x"}})})}})}});

// Matches bootstrapProvider() unchanged and under the light style. The context keeps its
// camel-cased keys; only the step configuration is converted.
ordered_json expectedContext() {
  return ordered_json::parse(R"({
    "configuration": {
      "enableBiometricCallbacks": false, "enableCallbacks": true, "language": "en-GB",
      "navigation": {"navigationBar": "BackAndExit"}, "supportsBack": false,
      "supportsExit": true, "supportsExternalLink": true, "theme": {"mode": "Light"}},
    "integration": {"name": "native", "version": ""},
    "os": {"name": "ios", "version": "12"},
    "permission": {"alwaysRequestPermissions": false},
    "platform": "ios",
    "version": "100.16.0"})");
}

// Only keys change, at every depth: "maxRetries" becomes "max_retries" and "aB" becomes "a_b",
// while "already_snake" and the values stay.
const ordered_json kExpectedConfiguration = ordered_json::parse(
    R"({"show_intro": true, "already_snake": 1,
        "nested": {"max_retries": 3, "list": [{"a_b": "x"}]}})");

// Pretty-printed, and every object's keys in order.
void expectBridgeFormatting(const std::string& text) {
  // A line break, two spaces and a quote occur only in indented output with at least one member,
  // so this helper does not suit an empty object.
  EXPECT_NE(text.find("\n  \""), std::string::npos) << text;
  // A std::function, because the lambda has to call itself by name. It works on ordered_json,
  // which keeps the keys in the order of the text; plain json would sort them and hide a wrong
  // order.
  std::function<void(const ordered_json&)> sorted = [&](const ordered_json& value) {
    if (value.is_object()) {
      std::string previous;
      for (const auto& [key, member] : value.items()) {
        EXPECT_LT(previous, key) << text;
        previous = key;
        sorted(member);
      }
    } else if (value.is_array()) {
      for (const auto& element : value) sorted(element);
    }
  };
  sorted(ordered_json::parse(text));
}

TEST(WebBridgeBootstrapPayloadTest, ClassicPayload) {
  const platform::ScopedUserInterfaceStyle style(platform::UserInterfaceStyle::light);
  const auto provider = bootstrapProvider();
  // The classic form names the module and its version and keeps the three task identifiers side by
  // side under "talven".
  const auto text = bootstrapPayloadJSON(
      provider.manuallyMappedBootstrap("document", "2", kStepConfiguration, std::string("def-1"),
                                       std::string("task-1"), std::string("run-1")));
  expectBridgeFormatting(text);
  ordered_json expected = {
      {"bootstrap",
       {{"clientConfiguration", {{"token", "sdk.token/with\"quote"}}},
        {"configuration", kExpectedConfiguration},
        {"module", {{"type", "hosted"}, {"module", "document"}, {"version", "2"}}},
        {"talven",
         {{"taskDefinitionId", "def-1"}, {"taskId", "task-1"}, {"workflowRunId", "run-1"}}}}},
      {"context", expectedContext()}};
  // Equality of ordered_json depends on key order, so the expected value is written out and parsed
  // again as plain json.
  EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(expected.dump()));
}

TEST(WebBridgeBootstrapPayloadTest, ClassicPayloadWithoutTaskNullConfigurationAndTranslations) {
  const platform::ScopedUserInterfaceStyle style(platform::UserInterfaceStyle::dark);
  auto provider = bootstrapProvider();
  provider.translations = std::map<std::string, std::string>{{"welcome.title", "Hi"}};
  provider.integrationMetadata.integrationVersion = "3.1";
  const auto parsed = nlohmann::json::parse(bootstrapPayloadJSON(provider.manuallyMappedBootstrap(
      "facePhoto", "1", JSON::null(), std::nullopt, std::nullopt, std::nullopt)));
  // Without identifiers the object stays, but empty. Indexing this non-const json with a missing
  // key would insert null, which differs from an empty object, so the comparison also shows that
  // the key is present.
  EXPECT_EQ(parsed["bootstrap"]["talven"], nlohmann::json::object());
  EXPECT_EQ(parsed["bootstrap"]["configuration"], nlohmann::json::object());
  EXPECT_EQ(parsed["context"]["configuration"]["translations"],
            nlohmann::json({{"welcome.title", "Hi"}}));
  EXPECT_EQ(parsed["context"]["configuration"]["theme"], nlohmann::json({{"mode", "Dark"}}));
  EXPECT_EQ(parsed["context"]["integration"]["version"], "3.1");
  EXPECT_FALSE(parsed.contains("previousState"));
}

TEST(WebBridgeBootstrapPayloadTest, WorkflowPayload) {
  const platform::ScopedUserInterfaceStyle style(platform::UserInterfaceStyle::light);
  const auto provider = bootstrapProvider();
  // The workflow form names no module: the configuration moves under "talven" and the two task
  // identifiers into a "task" object beside the run's.
  const auto text = bootstrapPayloadJSON(
      provider.rawJSONBootstrap("def-2", "task-2", kStepConfiguration, "run-2"));
  expectBridgeFormatting(text);
  ordered_json expected = {{"bootstrap",
                            {{"clientConfiguration", {{"token", "sdk.token/with\"quote"}}},
                             {"talven",
                              {{"configuration", kExpectedConfiguration},
                               {"task", {{"taskDefinitionId", "def-2"}, {"taskId", "task-2"}}},
                               {"workflowRunId", "run-2"}}}}},
                           {"context", expectedContext()}};
  EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(expected.dump()));
}

TEST(WebBridgeBootstrapPayloadTest, ThemeReachesThePageWithItsReadableFontsOnly) {
  const platform::ScopedUserInterfaceStyle style(platform::UserInterfaceStyle::light);
  auto provider = bootstrapProvider();
  auto logger = std::make_shared<BridgeLogRecorder>();
  provider.logger = logger;
  portica::Theme theme;
  // Differs from the light style set above, so the expected "Dark" shows that the theme's own mode
  // wins.
  theme.mode = portica::ThemeMode::dark;
  portica::Resources resources;
  // One font with two sources: the local file does not exist and is dropped with a warning, while
  // the remote one remains and keeps the font in the payload.
  resources.fonts = {
      {"Acme",
       {{portica::ResourceLocation::local("file:///no/such/acme.ttf"), portica::FontFormat::ttf},
        {portica::ResourceLocation::remote("https://fonts.example.test/acme.woff2"),
         portica::FontFormat::woff2}}}};
  theme.resources = resources;
  provider.theme = theme;
  const auto parsed = nlohmann::json::parse(
      bootstrapPayloadJSON(provider.rawJSONBootstrap("def", "task", JSON::null(), "run")));
  const auto& pageTheme = parsed["context"]["configuration"]["theme"];
  EXPECT_EQ(pageTheme["mode"], "Dark");
  EXPECT_EQ(pageTheme["resources"]["fonts"], nlohmann::json::parse(R"([{"name": "Acme",
      "source": [{"location": {"type": "remote", "uri": "https://fonts.example.test/acme.woff2"},
                  "fontFormat": "woff2"}]}])"));
  EXPECT_EQ(
      logger->records(),
      std::vector<std::string>{
          "warning ⚠️ Failed to resolve local font source at path: file:///no/such/acme.ttf"});
}

TEST(WebBridgeBootstrapPayloadTest, StartInputIsCamelCasedAndSorted) {
  // The conversion runs the other way here, from snake case to camel case. The keys are given out
  // of order, so the text must bring "countryList" before "documentType" and "zeta".
  const auto input =
      JSON::object({{"document_type", "passport"},
                    {"zeta", 1},
                    {"country_list", JSON::array({JSON::object({{"iso_code", "GBR"}})})}});
  const auto text = startInputJSON(input);
  expectBridgeFormatting(text);
  EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({
      "documentType": "passport", "zeta": 1, "countryList": [{"isoCode": "GBR"}]})"));
  EXPECT_EQ(nlohmann::json::parse(startInputJSON(JSON::emptyObject())), nlohmann::json::object());
}

}  // namespace
}  // namespace core
