// How a run's configuration is reported with every upload.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "analytics-events/configuration.h"
#include "analytics-events/tests/event_json.h"
#include "tests/support/row_name.h"

namespace eventline {
namespace {

using nlohmann::json;
using platform::UUID;
using testing::encodeJSON;
using testing::encoding;
using testing::EncodingCase;
using Steps = OrchestrationConfiguration::Steps;
using Method = CrossDeviceConfiguration::CrossDeviceMethodsAllowed;

TEST(ConfigurationTest, ConfigurationWithEveryFieldMatchesGoldenJSON) {
  // Some values are chosen for how they are stored. The logging levels and allowed methods are
  // sets, while the steps are a list in which the NFC step appears twice, so both the repeat and
  // its position must survive. The workflow id is left out, so its key is missing from an
  // otherwise full orchestration object.
  const Configuration configuration(
      AnalyticsConfiguration(true, {AnalyticsConfiguration::LoggingLevel::warn,
                                    AnalyticsConfiguration::LoggingLevel::error}),
      CallbackConfiguration(false, true),
      CrossDeviceConfiguration(
          {Method::link, Method::sms}, CrossDeviceConfiguration::CrossDevicePolicy::force,
          "https://handover.example.com",
          CrossDeviceConfiguration::DefaultCrossDeviceMethod::qrCode, true, false, true),
      UIConfiguration(true, true, false, true, UIConfiguration::ThemeConfigured::dark),
      OrchestrationConfiguration(
          std::vector<Steps>{Steps::welcome, Steps::nfc, Steps::document, Steps::nfc}, std::nullopt,
          false),
      LanguageInformation("de", "de_DE", true, std::vector<std::string>{"de_DE", "fr"}),
      "client.example.com", "sdk.example.com");

  const json written = encodeJSON(configuration);

  // Only the two sets are sorted before comparing. The steps and the override locale codes are
  // compared as written, because their order carries meaning and sorting would hide a reordering.
  EXPECT_EQ(testing::withSortedSets(
                written, {"/analytics/loggingLevel", "/crossDevice/crossDeviceMethodsAllowed"}),
            json::parse(R"({
      "analytics": {"analyticsDisabled": true, "loggingLevel": ["Error", "Warn"]},
      "callback": {"mediaCallbacksEnabled": false, "userAnalyticsEnabled": true},
      "crossDevice": {"crossDeviceMethodsAllowed": ["Link", "Sms"],
                      "crossDevicePolicy": "Force",
                      "customURL": "https://handover.example.com",
                      "defaultCrossDeviceMethod": "QrCode",
                      "crossDeviceVerificationEnabled": true,
                      "crossDeviceQrRefreshEnabled": false,
                      "crossDeviceConfirmationEnabled": true},
      "ui": {"customUI": true, "textCobrand": true, "logoCobrand": false,
             "hidePralixLogo": true, "themeConfigured": "Dark"},
      "orchestration": {"steps": ["Welcome", "NFC", "Document", "NFC"],
                        "usesWorkflowConfiguration": false},
      "languageInformation": {"clientConfiguredLocaleCode": "de", "displayedLocaleCode": "de_DE",
                              "usingCustomTranslations": true,
                              "customerOverrideLocaleCodes": ["de_DE", "fr"]},
      "clientDomain": "client.example.com",
      "scriptHostname": "sdk.example.com"})"));
}

TEST(ConfigurationTest, KitConfigurationWritesOnlyItsFiveKeys) {
  // The cross-device settings, client domain and script host name are absent and must leave no
  // key. The orchestration record is present with nothing inside, so its key must still appear,
  // holding an empty object.
  const Configuration configuration(
      AnalyticsConfiguration(false, {AnalyticsConfiguration::LoggingLevel::info}),
      CallbackConfiguration(false, false), std::nullopt,
      UIConfiguration(false, false, false, true, UIConfiguration::ThemeConfigured::light),
      OrchestrationConfiguration(std::nullopt, std::nullopt, std::nullopt),
      LanguageInformation(std::nullopt, "en_US", false, std::nullopt), std::nullopt, std::nullopt);

  const json written = encodeJSON(configuration);

  // Comparing the whole list of keys catches an unexpected key as well as a missing one. Sorting
  // makes the check independent of the order in which the object yields its keys.
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"analytics", "callback", "languageInformation",
                                            "orchestration", "ui"}));
  // One section is compared by value too, so the test does not rest on key names alone.
  EXPECT_EQ(written.at("analytics"),
            json::parse(R"({"analyticsDisabled": false, "loggingLevel": ["Info"]})"));
}

// Carries no state; it gives the configuration records a test suite of their own, separate from
// the capture records.
class ConfigurationRecordTest : public ::testing::TestWithParam<EncodingCase> {};

// The null check states the rule directly: an absent field is shown by a missing key, so a null is
// wrong even where a reader might treat the two alike.
TEST_P(ConfigurationRecordTest, WritesPresentFieldsOnly) {
  const json written = GetParam().encode();
  EXPECT_EQ(written, json::parse(GetParam().expected));
  EXPECT_FALSE(testing::containsNull(written));
}

// Absent and empty are kept apart throughout. An orchestration record with no steps writes "{}",
// but one with an empty step list writes "steps": [], and empty override codes are likewise kept.
// Required fields are written even at their lowest value: an empty logging set gives [], and UI
// flags that are all false still give their keys. The cross-device row leaves three optionals out,
// so four of its seven keys remain. The workflow id is given in lower case and expected in upper
// case, the same form as the UUIDs in event metadata.
INSTANTIATE_TEST_SUITE_P(
    Records, ConfigurationRecordTest,
    ::testing::Values(
        EncodingCase{"CallbacksBothAbsent",
                     encoding(CallbackConfiguration(std::nullopt, std::nullopt)), "{}"},
        EncodingCase{"AnalyticsWithNoLoggingLevel", encoding(AnalyticsConfiguration(false, {})),
                     R"({"analyticsDisabled": false, "loggingLevel": []})"},
        EncodingCase{"OrchestrationAllAbsent",
                     encoding(OrchestrationConfiguration(std::nullopt, std::nullopt, std::nullopt)),
                     "{}"},
        EncodingCase{
            "OrchestrationWithEmptyStepList",
            encoding(OrchestrationConfiguration(std::vector<Steps>{}, std::nullopt, std::nullopt)),
            R"({"steps": []})"},
        EncodingCase{"WorkflowRun",
                     encoding(OrchestrationConfiguration(
                         std::nullopt, *UUID::fromString("abcdef01-2345-4678-89ab-cdef01234567"),
                         std::nullopt)),
                     R"({"workflowId": "ABCDEF01-2345-4678-89AB-CDEF01234567"})"},
        EncodingCase{
            "OverridesPresentButEmpty",
            encoding(LanguageInformation(std::nullopt, "en_US", false, std::vector<std::string>{})),
            R"({"displayedLocaleCode": "en_US", "usingCustomTranslations": false,
                         "customerOverrideLocaleCodes": []})"},
        EncodingCase{"CrossDeviceWithoutOptionals",
                     encoding(CrossDeviceConfiguration(
                         {}, CrossDeviceConfiguration::CrossDevicePolicy::disable, std::nullopt,
                         CrossDeviceConfiguration::DefaultCrossDeviceMethod::link, false,
                         std::nullopt, std::nullopt)),
                     R"({"crossDeviceMethodsAllowed": [], "crossDevicePolicy": "Disable",
                         "defaultCrossDeviceMethod": "Link",
                         "crossDeviceVerificationEnabled": false})"},
        EncodingCase{"UiWithEveryFlagFalse",
                     encoding(UIConfiguration(false, false, false, false,
                                              UIConfiguration::ThemeConfigured::automatic)),
                     R"({"customUI": false, "textCobrand": false, "logoCobrand": false,
                         "hidePralixLogo": false, "themeConfigured": "Automatic"})"}),
    kit::testing::RowName());

}  // namespace
}  // namespace eventline
