// The typed remote configuration: lenient by section, snake or camel case.

#include "Core/network/sdk_config_response.h"

#include <gtest/gtest.h>

#include "platform/coding/coding.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

using Features = SDKConfigResponse::SdkFeatures;
using Override = SDKConfigResponse::ModuleOverride;

// Text goes through the untyped JSON first, so each row hands sdkConfigResponse a value that has
// already parsed. What is tested is how it copes with odd shapes, not with broken JSON text.
JSON parse(const std::string& text) {
  return platform::JSONDecoder().decode<JSON>(text);
}

// Fills the aggregate by position, so the argument order must follow the member order of
// SdkFeatures. With four bools, a swapped pair would still compile and merely shift the
// expectations.
Features features(bool consents, bool behavioural, bool essential, bool customized) {
  return {consents, behavioural, essential, customized};
}

struct ConfigurationCase {
  const char* name;
  const char* configuration;
  SDKConfigResponse expected;
};

class SDKConfigResponseTest : public ::testing::TestWithParam<ConfigurationCase> {};

// Compares the whole response at once, so a row also fails when the section it is not about comes
// out different.
TEST_P(SDKConfigResponseTest, DecodesSectionBySection) {
  EXPECT_EQ(sdkConfigResponse(parse(GetParam().configuration)), GetParam().expected);
}

// Stands for a response in which neither section yielded anything. The emptyObject row spells its
// members out instead, so its expectation does not move along when defaultValue() changes.
const SDKConfigResponse kDefault = SDKConfigResponse::defaultValue();

// The two sections fail separately: in badOverridesKeepGoodFeatures the number 1 is no boolean for
// "enabled", so the map comes out empty while disable_behavioural_analytics stays true. Within the
// overrides, an entry of {} or a null "should_use_web" is valid and gives an empty Override, but
// "should_use_web":{} lacks its "enabled" and counts as bad. An unknown flag, such as unknown_flag
// with the value 3, is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, SDKConfigResponseTest,
    ::testing::Values(
        ConfigurationCase{"emptyObject", "{}", {features(true, false, false, false), {}}},
        ConfigurationCase{"emptyFeatures", R"({"sdk_features":{}})", kDefault},
        ConfigurationCase{"nullFeatures", R"({"sdk_features":null})", kDefault},
        ConfigurationCase{"everyFeature",
                          R"({"sdk_features":{"enable_require_applicant_consents":false,
                "disable_behavioural_analytics":true,"disable_essential_analytics":true,
                "use_customized_api_requests":true,"unknown_flag":3}})",
                          {features(false, true, true, true), {}}},
        ConfigurationCase{"nullMembersTakeTheirDefaults",
                          R"({"sdk_features":{"enable_require_applicant_consents":null,
                              "disable_essential_analytics":true}})",
                          {features(true, false, true, false), {}}},
        // One mistyped flag costs the whole section.
        ConfigurationCase{"mistypedFlagLosesTheSection",
                          R"({"sdk_features":{"disable_essential_analytics":true,
                              "enable_require_applicant_consents":"yes"}})",
                          kDefault},
        ConfigurationCase{"featuresNotAnObject", R"({"sdk_features":[true]})", kDefault},
        ConfigurationCase{"camelCaseReadsLikeSnakeCase",
                          R"({"sdkFeatures":{"disableEssentialAnalytics":true}})",
                          {features(true, false, true, false), {}}},
        ConfigurationCase{"moduleOverrides",
                          R"({"module_overrides":{"face_photo":{"should_use_web":{"enabled":true}},
                "document":{"should_use_web":{"enabled":false}},"nfc":{},
                "retry":{"should_use_web":null}}})",
                          {features(true, false, false, false),
                           {{"face_photo", Override{SDKConfigResponse::WebModuleOverride{true}}},
                            {"document", Override{SDKConfigResponse::WebModuleOverride{false}}},
                            {"nfc", Override{}},
                            {"retry", Override{}}}}},
        // One bad entry empties the whole map.
        ConfigurationCase{"badEntryEmptiesTheMap",
                          R"({"module_overrides":{"document":{"should_use_web":{"enabled":true}},
                              "nfc":{"should_use_web":{}}}})",
                          kDefault},
        ConfigurationCase{"overridesNotAnObject", R"({"module_overrides":"web"})", kDefault},
        ConfigurationCase{"badOverridesKeepGoodFeatures",
                          R"({"sdk_features":{"disable_behavioural_analytics":true},
                              "module_overrides":{"x":{"should_use_web":{"enabled":1}}}})",
                          {features(true, true, false, false), {}}},
        ConfigurationCase{"array", "[1,2]", kDefault}, ConfigurationCase{"null", "null", kDefault},
        ConfigurationCase{"text", R"("configuration")", kDefault}),
    kit::testing::RowName());

TEST(SDKConfigResponseSectionsTest, RawSectionsFallBackToAnEmptyObject) {
  const JSON configuration =
      parse(R"({"experimental_features":{"a":true},"document":{"flag":1},"face_photo":null})");
  EXPECT_EQ(sdkConfigurationExperimentalFeatureFlagsJSON(configuration), parse(R"({"a":true})"));
  EXPECT_EQ(sdkConfigurationModuleFeatureFlagsJSON(configuration, "document"),
            parse(R"({"flag":1})"));
  // The fallback covers a missing key, not a null one: "face_photo" is present with null and comes
  // back as JSON(), so callers must be ready for both.
  EXPECT_EQ(sdkConfigurationModuleFeatureFlagsJSON(configuration, "face_photo"), JSON());
  // Names match by exact case, so "Document" misses "document" and takes the fallback.
  EXPECT_EQ(sdkConfigurationModuleFeatureFlagsJSON(configuration, "Document"), JSON::emptyObject());
  // An array has no keys to look up and gives the same fallback instead of throwing.
  EXPECT_EQ(sdkConfigurationModuleFeatureFlagsJSON(parse("[1]"), "document"), JSON::emptyObject());
  EXPECT_EQ(sdkConfigurationExperimentalFeatureFlagsJSON(parse("{}")), JSON::emptyObject());
  EXPECT_EQ(
      sdkConfigurationExperimentalFeatureFlagsJSON(parse(R"({"experimental_features":null})")),
      JSON());
}

TEST(SDKConfigResponseEncodingTest, WritesEveryFeatureAndOnlyPresentOverrides) {
  platform::JSONEncoder encoder;
  // The expected text is compared character by character, so the key order has to be fixed.
  encoder.outputFormatting = platform::OutputFormatting::sortedKeys;
  const SDKConfigResponse response{
      features(true, false, true, false),
      {{"a", Override{}}, {"b", Override{SDKConfigResponse::WebModuleOverride{true}}}}};
  // Output uses camel case, though the decoder takes either spelling. Override "a" has no web
  // setting and is written as {} rather than with a null, while features are written out even when
  // they are false.
  EXPECT_EQ(
      encoder.encodeToString(response),
      R"({"moduleOverrides":{"a":{},"b":{"shouldUseWeb":{"enabled":true}}},)"
      R"("sdkFeatures":{"disableBehaviouralAnalytics":false,"disableEssentialAnalytics":true,)"
      R"("enableRequireApplicantConsents":true,"useCustomizedApiRequests":false}})");
}

}  // namespace
}  // namespace core
