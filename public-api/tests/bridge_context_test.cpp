/*
 * Checks how the context filled by a web bridge is read from JSON, written back, and rejected when
 * malformed. Valid texts go through decoded and encoded and are compared member by member or as
 * exact output. Bad texts are Failure rows that a parameterised suite hands to expectFailure one
 * at a time, so a new rejection case needs a row and no new test body. The last test turns to the
 * enumerations, both through their raw values and as JSON documents of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "public-api/bridge_context.h"
#include "public-api/tests/json_test_support.h"
#include "tests/support/row_name.h"

namespace portica {
namespace {

using checks::decoded;
using checks::encoded;
using checks::expectFailure;
using checks::Failure;
using checks::Kind;

// A context as the web bridge fills it, every optional member set.
constexpr std::string_view kFullContext = R"({
  "configuration": {
    "enableBiometricCallbacks": false,
    "enableCallbacks": true,
    "language": "de-DE",
    "navigation": {"navigationBar": "BackAndExit"},
    "supportsBack": false,
    "supportsExit": true,
    "supportsExternalLink": true,
    "theme": {"mode": "Light", "lightColors": {"backgroundColorMain": "#FAFAFA"}},
    "translations": {"welcome.title": "Willkommen"}
  },
  "integration": {"name": "native", "version": "3.4.0"},
  "os": {"name": "ios", "version": "17.2"},
  "permission": {"alwaysRequestPermissions": false},
  "platform": "ios",
  "version": "3.4.0"
})";

TEST(BridgeContext, DecodesEveryMember) {
  const auto context = decoded<BridgeContext>(kFullContext);
  const auto& configuration = context.configuration;
  // The flags are optional booleans, so comparing with false also proves that the member was read:
  // an empty optional does not equal false.
  EXPECT_EQ(configuration.enableBiometricCallbacks, false);
  EXPECT_EQ(configuration.enableCallbacks, true);
  EXPECT_EQ(configuration.language, "de-DE");
  EXPECT_EQ(configuration.navigation, Navigation{NavigationBar::backAndExit});
  EXPECT_EQ(configuration.supportsBack, false);
  EXPECT_EQ(configuration.supportsExit, true);
  EXPECT_EQ(configuration.supportsExternalLink, true);
  // ASSERT instead of EXPECT, because it leaves the test at once; going on would dereference an
  // empty optional on the next line.
  ASSERT_TRUE(configuration.theme.has_value());
  EXPECT_EQ(configuration.theme->mode, ThemeMode::light);
  // The outer parentheses keep the expected map a single macro argument. The preprocessor does not
  // treat angle brackets or braces as grouping and would split at the commas.
  EXPECT_EQ(configuration.translations,
            (std::map<std::string, std::string>{{"welcome.title", "Willkommen"}}));
  ASSERT_TRUE(context.integration.has_value());
  EXPECT_EQ(context.integration->name, "native");
  ASSERT_TRUE(context.os.has_value());
  EXPECT_EQ(context.os->version, "17.2");
  ASSERT_TRUE(context.permission.has_value());
  EXPECT_EQ(context.permission->alwaysRequestPermissions, false);
  EXPECT_EQ(context.platform, Platform::ios);
  EXPECT_EQ(context.version, "3.4.0");
  // The light colours, integration.version and os.name have no assertion of their own above, so
  // this call is the only one here that could notice a change in them.
  json_checks::expectRoundTrip<BridgeContext>(kFullContext);
}

// Parts that are nullopt leave no key behind, not even one with null, so the exact text holds
// three keys at the top and one inside configuration.
TEST(BridgeContext, AbsentPartsAreNotWritten) {
  // Both initialisers are positional. In the configuration only the third slot, the language,
  // carries a value; in the context three empty parts stand between the configuration and the
  // platform. Adding or moving a member in either struct shifts these slots.
  const BridgeContext context{
      BridgeContextConfiguration{std::nullopt, std::nullopt, "", std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, std::nullopt, std::nullopt},
      std::nullopt,
      std::nullopt,
      std::nullopt,
      Platform::web,
      "1.0"};
  EXPECT_EQ(encoded(context),
            R"({"configuration":{"language":""},"platform":"web","version":"1.0"})");
}

// Covers both directions for a configuration with nothing but a language: the writer omits the
// other eight members, and the reader leaves each of them empty instead of filling in false or
// another default.
TEST(BridgeContextConfiguration, OnlyLanguageIsRequired) {
  const BridgeContextConfiguration onlyLanguage{std::nullopt, std::nullopt, "fr",
                                                std::nullopt, std::nullopt, std::nullopt,
                                                std::nullopt, std::nullopt, std::nullopt};
  EXPECT_EQ(encoded(onlyLanguage), R"({"language":"fr"})");

  const auto decodedEmpty = decoded<BridgeContextConfiguration>(R"({"language": ""})");
  EXPECT_EQ(decodedEmpty.language, "");
  EXPECT_FALSE(decodedEmpty.enableBiometricCallbacks.has_value());
  EXPECT_FALSE(decodedEmpty.enableCallbacks.has_value());
  EXPECT_FALSE(decodedEmpty.navigation.has_value());
  EXPECT_FALSE(decodedEmpty.supportsBack.has_value());
  EXPECT_FALSE(decodedEmpty.supportsExit.has_value());
  EXPECT_FALSE(decodedEmpty.supportsExternalLink.has_value());
  EXPECT_FALSE(decodedEmpty.theme.has_value());
  EXPECT_FALSE(decodedEmpty.translations.has_value());
}

// An absent flag is a third state beside true and false. It survives both ways: nullopt is written
// as an empty object, and an empty object reads back as nullopt.
TEST(Permission, WithoutFlagIsAnEmptyObject) {
  EXPECT_EQ(encoded(Permission{std::nullopt}), "{}");
  EXPECT_FALSE(decoded<Permission>("{}").alwaysRequestPermissions.has_value());
  EXPECT_EQ(decoded<Permission>(R"({"alwaysRequestPermissions": true})").alwaysRequestPermissions,
            true);
}

// Each row replaces one member of the full context.
std::string withConfiguration(std::string_view configuration) {
  // Configuration comes last so that one closing brace completes the text. The argument is
  // inserted verbatim and must be a whole JSON value: {"language": "en"} ends up after
  // "configuration": with platform "ios" and version "1" before it.
  return std::string(R"({"platform": "ios", "version": "1", "configuration": )") +
         std::string(configuration) + "}";
}

class BridgeContextFailureTest : public ::testing::TestWithParam<Failure> {};

TEST_P(BridgeContextFailureTest, FailsWithKindAndPath) {
  expectFailure<BridgeContext>(GetParam());
}

// The rows keep four kinds apart. An absent key is keyNotFound, with the path of the enclosing
// object and the key given separately; a null is valueNotFound at the member itself. A wrong JSON
// type is typeMismatch, without coercion, so neither "true" nor 0 passes as a flag. Text outside
// an enumeration is dataCorrupted, and case counts: "iOS" fails where "ios" is read. Optional
// members get no leniency once present, so a bad theme mode fails the whole context.
INSTANTIATE_TEST_SUITE_P(
    BridgeContext, BridgeContextFailureTest,
    ::testing::Values(
        Failure{"CapitalisedPlatform",
                R"({"platform": "iOS", "version": "1", "configuration": {"language": ""}})",
                Kind::dataCorrupted, "platform"},
        Failure{"UnknownPlatform",
                R"({"platform": "macos", "version": "1", "configuration": {"language": ""}})",
                Kind::dataCorrupted, "platform"},
        Failure{"PlatformNotText",
                R"({"platform": 1, "version": "1", "configuration": {"language": ""}})",
                Kind::typeMismatch, "platform"},
        Failure{"NullPlatform",
                R"({"platform": null, "version": "1", "configuration": {"language": ""}})",
                Kind::valueNotFound, "platform"},
        Failure{"WithoutVersion", R"({"platform": "ios", "configuration": {"language": ""}})",
                Kind::keyNotFound, "<root>", "version"},
        Failure{"WithoutConfiguration", R"({"platform": "ios", "version": "1"})", Kind::keyNotFound,
                "<root>", "configuration"},
        Failure{"WithoutLanguage",
                withConfiguration(R"({"enableBiometricCallbacks": true, "enableCallbacks": true,
                    "navigation": {"navigationBar": "Hidden"}, "supportsBack": false,
                    "supportsExit": true, "supportsExternalLink": true, "theme": {},
                    "translations": {}})"),
                Kind::keyNotFound, "configuration", "language"},
        Failure{"TranslationNotText",
                withConfiguration(R"({"language": "en", "translations": {"a": "b", "c": 1}})"),
                Kind::typeMismatch, "configuration.translations.c"},
        Failure{"FlagAsText", withConfiguration(R"({"language": "en", "supportsExit": "true"})"),
                Kind::typeMismatch, "configuration.supportsExit"},
        Failure{"UnknownNavigationBar",
                withConfiguration(R"({"language": "en", "navigation": {"navigationBar": "Both"}})"),
                Kind::dataCorrupted, "configuration.navigation.navigationBar"},
        Failure{"ThemeFailureFailsTheContext",
                withConfiguration(R"({"language": "en", "theme": {"mode": "dark"}})"),
                Kind::dataCorrupted, "configuration.theme.mode"},
        Failure{"OsWithoutName",
                R"({"platform": "ios", "version": "1", "configuration": {"language": ""},
                    "os": {"version": "17"}})",
                Kind::keyNotFound, "os", "name"},
        Failure{"IntegrationVersionNotText",
                R"({"platform": "ios", "version": "1", "configuration": {"language": ""},
                    "integration": {"name": "native", "version": 3}})",
                Kind::typeMismatch, "integration.version"},
        Failure{"PermissionFlagNotBoolean",
                R"({"platform": "ios", "version": "1", "configuration": {"language": ""},
                    "permission": {"alwaysRequestPermissions": 0}})",
                Kind::typeMismatch, "permission.alwaysRequestPermissions"}),
    kit::testing::RowName());

TEST(BridgeEnumerations, RawValues) {
  const auto platforms = platform::allCases<Platform>();
  // The round brackets after std::vector select the iterator-pair constructor; braces would build
  // a vector holding the two iterators. The comparison also fixes the order of the cases.
  EXPECT_EQ(std::vector(platforms.begin(), platforms.end()),
            (std::vector{Platform::android, Platform::ios, Platform::web}));
  EXPECT_EQ(platform::fromRawValue<Platform>("ios"), Platform::ios);
  // Streaming raw into the assertion names the offending spelling, which the loop would otherwise
  // hide.
  for (const auto& raw : {"IOS", "iOS", "macos", "Android"}) {
    EXPECT_FALSE(platform::fromRawValue<Platform>(raw).has_value()) << raw;
  }
  EXPECT_EQ(platform::rawValue(TypeEnum::hosted), "hosted");
  EXPECT_FALSE(platform::fromRawValue<TypeEnum>("external").has_value());
  EXPECT_EQ(encoded(std::vector{TypeEnum::hosted}), R"(["hosted"])");
  EXPECT_EQ(decoded<TypeEnum>(R"("hosted")"), TypeEnum::hosted);
  // With no enclosing member the path is "<root>". The quotes inside the raw literal belong to the
  // JSON, which makes "Hosted" a string with an unknown value, whereas the bare true below is the
  // wrong type.
  expectFailure<TypeEnum>({"NotHosted", R"("Hosted")", Kind::dataCorrupted, "<root>"});
  expectFailure<TypeEnum>({"NotText", "true", Kind::typeMismatch, "<root>"});
}

}  // namespace
}  // namespace portica
