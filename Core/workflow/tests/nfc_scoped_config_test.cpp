// The NFC chip-reading configuration as a module gets it from the scoped
// configuration: the kit's defaults, a remote section and the overrides that
// match the module's scope, and the fallbacks when nothing decodes.

#include "Core/workflow/nfc_scoped_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "Core/configuration/scoped_config_repository.h"
#include "Core/configuration/tests/configuration_test_support.h"
#include "platform/environment/tests/scoped_environment.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

// The scope under which a module asks for its configuration. Its one field is matched against each
// override's "scope" object: the rows write the key as document_type, and it still meets
// documentType here.
struct NFCReadingScope {
  std::string documentType;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("documentType", &NFCReadingScope::documentType)};
  }
};

// Complete but for polling_ms, which a remote section may supply.
const std::string kDefaultsWithoutPolling = R"({"nfc": {"read_retry": true, "max_retries": 3,
  "access_control": {"mechanism": "auto", "fallback": {"enabled": true, "max_retries": 10},
                     "ios_pace_polling": true},
  "secure_elements": false, "chip_authentication": true}})";

// One resolution case: the sources that go in, the scope asked for, and the expected result given
// as a change to the built-in values. A new field in NFCScopedConfig thus needs no edit to rows
// that leave it alone.
struct NFCResolutionRow {
  std::string name;
  // Absent: the kit's own defaults resource.
  std::optional<std::string> defaults;
  // JSON text of the whole remote configuration, not just the nfc section. "{}" stands for a
  // remote side that says nothing about NFC.
  std::string remote;
  std::string documentType;
  // What differs from the built-in values.
  std::function<void(NFCScopedConfig&)> change;
  // Fallbacks logged on the way.
  std::size_t failures = 0;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter. Without it a
// failing row would be shown as raw bytes, since the struct has no stream operator.
void PrintTo(const NFCResolutionRow& row, std::ostream* out) {
  *out << row.name;
}

// Every field, for readable failures.
std::string shown(const NFCScopedConfig& c) {
  const auto& access = c.accessControl;
  std::ostringstream out;
  // Booleans come out as 0 or 1 because boolalpha is not set, and a missing address reads "none".
  out << "readRetry " << c.readRetry << ", maxRetries " << c.maxRetries << ", mechanism "
      << platform::rawValue(access.mechanism) << ", fallback {" << access.fallback.enabled << ", "
      << access.fallback.maxRetries << ", " << access.fallback.pollingMs << "}, iosPacePolling "
      << access.iosPacePolling << ", secureElements " << c.secureElements << ", chipAuthentication "
      << c.chipAuthentication << ", pinRecoveryUrl " << c.pinRecoveryUrl.value_or("none");
  return out.str();
}

class NFCScopedConfigTest : public ::testing::TestWithParam<NFCResolutionRow> {
 protected:
  // The members are already constructed when this body runs, so the variable is cleared before a
  // test builds its repository. The rows then do not depend on a value set in the surrounding
  // environment.
  NFCScopedConfigTest() { environment.set("KIT_RESOURCES_PATH", std::nullopt); }
  platform::testing::ScopedEnvironment environment;
  // Supplies the logger handed to the repository and keeps what it receives, so that a test can
  // count the fallbacks.
  testing::RecordedLogs logs{LoggerLabel::scopedConfig};
};

// Builds a repository from the row's sources, asks it for the section under the row's scope, and
// compares the result with the built-in values after the row's change. The number of log records
// tells a clean resolution from one that came to the same values by falling back.
TEST_P(NFCScopedConfigTest, ResolvesFromDefaultsRemoteSectionAndMatchingOverrides) {
  const auto& row = GetParam();
  const auto remote = platform::Data::fromString(row.remote);
  // Two constructors are in play: with a row's own defaults they are passed as a third argument,
  // otherwise the two-argument form picks its defaults itself.
  auto repository = row.defaults
                        ? DefaultScopedConfigRepository(
                              logs.logger(), remote, ScopedConfig(testing::jsonOf(*row.defaults)))
                        : DefaultScopedConfigRepository(logs.logger(), remote);
  auto expected = NFCScopedConfig::defaultValue();
  // A row with nullptr expects the built-in values untouched. Its std::function is empty, and
  // calling an empty one would throw std::bad_function_call.
  if (row.change) row.change(expected);
  const auto value = repository.scopedConfig<NFCScopedConfig>(NFCReadingScope{row.documentType});
  // The text comparison comes first so that a mismatch names the field; the comparison of the
  // values themselves follows because the text cannot tell an absent address from one that reads
  // "none".
  EXPECT_EQ(shown(value), shown(expected));
  EXPECT_EQ(value, expected);
  // Counts records of whatever content. It is 0 when the merged section decodes, 1 when the
  // defaults have to step in, and 2 when those do not decode either and the built-in values are
  // used.
  EXPECT_EQ(logs.records().size(), row.failures);
}

// Remote fields are laid over the defaults one by one, but a section that fails to decode is lost
// whole: with max_retries 5 and mechanism "PACE" the result has 3 retries again, not 5. When
// polling_ms is missing from both sides, the merged section and the defaults alone each fail,
// hence two records.
INSTANTIATE_TEST_SUITE_P(
    Cases, NFCScopedConfigTest,
    ::testing::Values(
        NFCResolutionRow{"KitDefaultsAlone", std::nullopt, "{}", "passport", nullptr},
        NFCResolutionRow{"RemoteSetsOnlyMaxRetries", std::nullopt, R"({"nfc": {"max_retries": 5}})",
                         "passport", [](NFCScopedConfig& c) { c.maxRetries = 5; }},
        NFCResolutionRow{"RemoteNestedFieldKeepsItsSiblings", std::nullopt,
                         R"({"nfc": {"access_control": {"fallback": {"polling_ms": 250}}}})",
                         "passport",
                         [](NFCScopedConfig& c) { c.accessControl.fallback.pollingMs = 250; }},
        NFCResolutionRow{"MatchingOverrideChoosesPace", std::nullopt,
                         R"({"nfc": {"secure_elements": true, "scoped_configs": [
                             {"scope": {"document_type": "passport"},
                              "config": {"access_control": {"mechanism": "pace"}}}]}})",
                         "passport",
                         [](NFCScopedConfig& c) {
                           // This comes from the section itself and the mechanism below from the
                           // matching override, so the row shows that an override adds to the
                           // section and does not replace it.
                           c.secureElements = true;
                           c.accessControl.mechanism = NFCAccessControlMechanism::pace;
                         }},
        NFCResolutionRow{"OverrideOfAnotherScopeLeavesTheSection", std::nullopt,
                         R"({"nfc": {"secure_elements": true, "scoped_configs": [
                             {"scope": {"document_type": "passport"},
                              "config": {"access_control": {"mechanism": "pace"}}}]}})",
                         "national_identity_card",
                         [](NFCScopedConfig& c) { c.secureElements = true; }},
        NFCResolutionRow{
            "PinRecoveryAddress", std::nullopt,
            R"({"nfc": {"pin_recovery_url": "https://example.invalid/pin"}})", "passport",
            [](NFCScopedConfig& c) { c.pinRecoveryUrl = "https://example.invalid/pin"; }},
        NFCResolutionRow{"NullPinRecoveryAddressIsAbsent", std::nullopt,
                         R"({"nfc": {"pin_recovery_url": null, "read_retry": false}})", "passport",
                         [](NFCScopedConfig& c) { c.readRetry = false; }},
        NFCResolutionRow{"UpperCaseMechanismFallsBackToTheDefaults", std::nullopt,
                         R"({"nfc": {"max_retries": 5, "access_control": {"mechanism": "PACE"}}})",
                         "passport", nullptr, 1},
        NFCResolutionRow{"WrongTypeFallsBackToTheDefaults", std::nullopt,
                         R"({"nfc": {"max_retries": 5, "chip_authentication": "no"}})", "passport",
                         nullptr, 1},
        NFCResolutionRow{"RemoteSuppliesWhatTheDefaultsLack", kDefaultsWithoutPolling,
                         R"({"nfc": {"access_control": {"fallback": {"polling_ms": 40}}}})",
                         "passport",
                         [](NFCScopedConfig& c) { c.accessControl.fallback.pollingMs = 40; }},
        NFCResolutionRow{"NeitherSuppliesPollingTime", kDefaultsWithoutPolling,
                         R"({"nfc": {"max_retries": 5}})", "passport", nullptr, 2},
        NFCResolutionRow{"NoSectionAnywhere", "{}", "{}", "passport", nullptr, 2}),
    kit::testing::RowName());

// The rows above take defaultValue() as their starting point and would follow a changed default
// without notice. The literal values are pinned here, and the row KitDefaultsAlone ties the
// defaults resource to them.
TEST(NFCScopedConfigDefaultsTest, AreTheBuiltInValues) {
  const auto value = NFCScopedConfig::defaultValue();
  EXPECT_TRUE(value.readRetry);
  EXPECT_EQ(value.maxRetries, 3);
  EXPECT_EQ(value.accessControl.mechanism, NFCAccessControlMechanism::automatic);
  // The enumerator cannot be called auto, a C++ keyword, so its name differs from the text used in
  // JSON.
  EXPECT_EQ(platform::rawValue(value.accessControl.mechanism), "auto");
  EXPECT_TRUE(value.accessControl.fallback.enabled);
  EXPECT_EQ(value.accessControl.fallback.maxRetries, 10);
  EXPECT_EQ(value.accessControl.fallback.pollingMs, 100);
  EXPECT_TRUE(value.accessControl.iosPacePolling);
  EXPECT_FALSE(value.secureElements);
  EXPECT_TRUE(value.chipAuthentication);
  EXPECT_EQ(value.pinRecoveryUrl, std::nullopt);
  // The nested types have defaults of their own, which must agree with the ones the outer type
  // fills in.
  EXPECT_EQ(NFCScopedConfig::AccessControl::defaultValue(), value.accessControl);
  EXPECT_EQ(NFCScopedConfig::AccessControl::Fallback::defaultValue(), value.accessControl.fallback);
  EXPECT_EQ(defaultValue<NFCScopedConfig::AccessControl::Mechanism>(),
            NFCAccessControlMechanism::automatic);
}

// Uses camelCase keys where the rows above use snake_case. Every value given differs from its
// default, so a key that was not read could not produce the expected result.
TEST(NFCScopedConfigDefaultsTest, DecodesKeysAsWrittenInTheFieldNames) {
  // The JSON is the section's content, without the enclosing "nfc" object.
  const auto value = ScopedConfig::decodeSection<NFCScopedConfig>(testing::jsonOf(R"({
      "readRetry": false, "maxRetries": 1, "secureElements": true, "chipAuthentication": false,
      "accessControl": {"mechanism": "bac", "iosPacePolling": false,
                        "fallback": {"enabled": false, "maxRetries": 2, "pollingMs": 5}}})"));
  // The braces fill the fields by position: the fallback {false, 2, 5} stands between the
  // mechanism and iosPacePolling, although the JSON names it last. The outer parentheses keep the
  // macro from splitting the argument at the commas.
  EXPECT_EQ(value, (NFCScopedConfig{false,
                                    1,
                                    {NFCAccessControlMechanism::bac, {false, 2, 5}, false},
                                    true,
                                    false,
                                    std::nullopt}));
}

}  // namespace
}  // namespace core
