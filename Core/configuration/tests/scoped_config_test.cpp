// Scoped configuration: merging, matching and precedence as tables, the
// cache, the logged fallbacks, and the kit's defaults resource (missing and
// malformed, each in a child process).

#include "Core/configuration/scoped_config.h"

#include <gtest/gtest.h>

#include "Core/configuration/scoped_config_repository.h"
#include "Core/configuration/tests/configuration_test_support.h"
#include "platform/coding/coding_fields.h"
#include "platform/environment/tests/scoped_environment.h"

namespace core {
namespace {

using testing::RecordedLogs;

using testing::jsonOf;
using testing::textOf;

// Gives raw bytes, so that texts which are not valid JSON can be handed over too.
platform::Data dataOf(const std::string& text) {
  return platform::Data::fromString(text);
}

// The section decoded in most tests below. Its default of -1 retries appears in none of the
// configurations here, and differs from the member's initial 0, so reading -1 proves that
// defaultValue() was used.
struct SampleConfig {
  bool enabled = false;
  int maxRetries = 0;

  static constexpr std::string_view configRoot = "sample";
  static SampleConfig defaultValue() { return {false, -1}; }
  static constexpr auto codingFields() {
    return std::tuple{platform::field("enabled", &SampleConfig::enabled),
                      platform::field("maxRetries", &SampleConfig::maxRetries)};
  }
};

// Another type under the same root.
struct SampleSwitch {
  bool enabled = false;
  static constexpr std::string_view configRoot = "sample";
  static SampleSwitch defaultValue() { return {}; }
  static constexpr auto codingFields() {
    return std::tuple{platform::field("enabled", &SampleSwitch::enabled)};
  }
};

// The point a configuration is resolved for. It is compared in encoded form, with snake case keys
// and absent optionals left out: a passport without country or flag is
// {"document_type":"passport"}.
struct DocumentScope {
  std::string documentType;
  std::optional<std::string> country;
  std::optional<bool> flagged;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("documentType", &DocumentScope::documentType),
                      platform::field("country", &DocumentScope::country),
                      platform::field("flagged", &DocumentScope::flagged)};
  }
};

// Merging.

struct ScopedMergeRow {
  std::string name;
  // Compared as text, so expected has to be written as textOf prints it: compact and with sorted
  // keys, which puts "config" before "scope" whatever the input order.
  std::string base, added, expected;
};

class ScopedMergeTest : public ::testing::TestWithParam<ScopedMergeRow> {};

// The added side wins where both hold a key, and objects merge member by member. The key
// scoped_configs is the exception: its lists are joined, base entries first. That order matters
// because later matching entries win in resolution, so added overrides beat those of the base.
TEST_P(ScopedMergeTest, MergesObjectsAndAccumulatesOverrideLists) {
  const auto& row = GetParam();
  EXPECT_EQ(
      textOf(ScopedConfig(jsonOf(row.base)).merging(ScopedConfig(jsonOf(row.added))).config()),
      row.expected);
}

// Two rows mark the edges of the list rule. A base holding "x" under scoped_configs ends with []
// although the added section has no list, while two sections without the key don't gain one.
// Ordinary arrays are not joined: [1, 2] with [3] gives [3].
INSTANTIATE_TEST_SUITE_P(
    Cases, ScopedMergeTest,
    ::testing::Values(
        ScopedMergeRow{
            "SectionsAndListsOfOneRoot",
            R"({"s": {"a": 1, "scoped_configs": [{"scope": {}, "config": {"a": 2}}]}})",
            R"({"s": {"b": 3, "scoped_configs": [{"scope": {"x": 1}, "config": {"b": 4}}]}})",
            R"({"s":{"a":1,"b":3,"scoped_configs":[{"config":{"a":2},"scope":{}},{"config":{"b":4},"scope":{"x":1}}]}})"},
        ScopedMergeRow{"AnArrayReplacesAnArray", R"({"s": {"a": [1, 2]}})", R"({"s": {"a": [3]}})",
                       R"({"s":{"a":[3]}})"},
        ScopedMergeRow{"ValuesReplaceObjects", R"({"s": {"a": {"b": 1}}})", R"({"s": {"a": null}})",
                       R"({"s":{"a":null}})"},
        ScopedMergeRow{"ListsAccumulateAtTheTop", R"({"scoped_configs": [1]})",
                       R"({"scoped_configs": [2]})", R"({"scoped_configs":[1,2]})"},
        ScopedMergeRow{"ANonListBecomesAnEmptyList", R"({"s": {"scoped_configs": "x"}})",
                       R"({"s": {}})", R"({"s":{"scoped_configs":[]}})"},
        ScopedMergeRow{"NoListStaysAbsent", R"({"s": {"a": 1}})", R"({"s": {"b": 2}})",
                       R"({"s":{"a":1,"b":2}})"},
        ScopedMergeRow{"KeysOnlyInTheBaseRemain", R"({"s": {"a": 1}, "t": {"c": 1}})",
                       R"({"s": {"a": 2}})", R"({"s":{"a":2},"t":{"c":1}})"}),
    kit::testing::RowName());

// Matching.

const std::string kMatchConfig =
    R"({"sample": {"enabled": false, "max_retries": 1, "scoped_configs": [
  {"scope": {"document_type": ["passport", "id"]}, "config": {"enabled": true}},
  {"scope": {"document_type": "passport", "country": "GBR"}, "config": {"max_retries": 5}},
  {"scope": {"country": "FRA"}, "config": {"max_retries": 7}},
  {"scope": {"country": "FRA", "document_type": "id"}, "config": {"max_retries": 8}},
  {"scope": {"flagged": true}, "config": {"max_retries": 9}},
  {"scope": {"document_type": []}, "config": {"max_retries": 10}},
  {"config": {"max_retries": 11}},
  {"scope": {"document_type": "visa"}}
]}})";

// One point and the values expected there. A retry count of 10 or 11 in a result would mean that
// the entry with an empty list, or the one without a scope, had applied.
struct ScopedMatchRow {
  std::string name;
  DocumentScope scope;
  bool enabled;
  int maxRetries;
};

class ScopedMatchTest : public ::testing::TestWithParam<ScopedMatchRow> {};

// Resolution starts from the section's own members, false and 1, and lays the config of the
// matching entries over them in list order. An entry changes only the members it names, so several
// can contribute to one value.
TEST_P(ScopedMatchTest, AppliesTheEntriesThatMatchInListOrder) {
  const auto& row = GetParam();
  const auto value = ScopedConfig(jsonOf(kMatchConfig)).resolve<SampleConfig>("sample", row.scope);
  EXPECT_EQ(value.enabled, row.enabled);
  EXPECT_EQ(value.maxRetries, row.maxRetries);
}

// For "id" with "FRA", the first entry sets enabled, the third sets 7 and the fourth 8, giving
// true and 8. A list in a scope matches when it holds the point's value, so an empty list matches
// nothing. An entry without a scope doesn't apply either, or its 11, being late in the list, would
// show in the results. The "visa" entry matches but has no config, so it changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Points, ScopedMatchTest,
    ::testing::Values(
        ScopedMatchRow{"NoEntryMatches", {"driving_licence", std::nullopt, std::nullopt}, false, 1},
        ScopedMatchRow{"FirstOfAList", {"passport", std::nullopt, std::nullopt}, true, 1},
        ScopedMatchRow{"SecondOfAList", {"id", std::nullopt, std::nullopt}, true, 1},
        ScopedMatchRow{"EveryMemberMustMatch", {"passport", "GBR", std::nullopt}, true, 5},
        ScopedMatchRow{"UnmentionedKeysDoNotMatter", {"visa", "FRA", std::nullopt}, false, 7},
        ScopedMatchRow{"TheLaterEntryWins", {"id", "FRA", std::nullopt}, true, 8},
        ScopedMatchRow{"BooleansMatchBooleans", {"visa", std::nullopt, true}, false, 9},
        ScopedMatchRow{"AMissingPropertyMatchesNothing", {"visa", std::nullopt, false}, false, 1}),
    kit::testing::RowName());

// The point holds true and the text "1", the entries ask for the number 1. Neither matches, so the
// section's 0 stays. A comparison that converted between kinds would give 1 or 2 here.
TEST(ScopedConfigTest, KindsCompareStrictly) {
  const ScopedConfig config(
      jsonOf(R"({"sample": {"enabled": false, "max_retries": 0, "scoped_configs": [
    {"scope": {"flagged": 1}, "config": {"max_retries": 1}},
    {"scope": {"document_type": 1}, "config": {"max_retries": 2}}]}})"));
  EXPECT_EQ(
      config.resolve<SampleConfig>("sample", DocumentScope{"1", std::nullopt, true}).maxRetries, 0);
}

// An empty scope sets no condition and so applies everywhere, unlike an entry that lacks the scope
// key, which applies nowhere.
TEST(ScopedConfigTest, AnEmptyScopeAppliesToEveryPoint) {
  const ScopedConfig config(jsonOf(R"({"sample": {"enabled": false, "max_retries": 0,
    "scoped_configs": [{"scope": {}, "config": {"enabled": true}}]}})"));
  EXPECT_TRUE(
      config.resolve<SampleConfig>("sample", DocumentScope{"any", std::nullopt, std::nullopt})
          .enabled);
}

// The 3 discards the list as a whole, including the valid first entry, and resolution goes on with
// the plain section instead of throwing.
TEST(ScopedConfigTest, AListHoldingANonObjectIsIgnoredWhole) {
  const ScopedConfig config(jsonOf(R"({"sample": {"enabled": false, "max_retries": 0,
    "scoped_configs": [{"scope": {}, "config": {"enabled": true}}, 3]}})"));
  EXPECT_FALSE(
      config.resolve<SampleConfig>("sample", DocumentScope{"any", std::nullopt, std::nullopt})
          .enabled);
}

// The other configurations write max_retries. Here the field's own name, maxRetries, is found as
// well.
TEST(ScopedConfigTest, KeysMayBeSnakeCaseOrTheFieldNames) {
  const ScopedConfig config(jsonOf(R"({"sample": {"enabled": true, "maxRetries": 4}})"));
  EXPECT_EQ(config.resolve<SampleConfig>("sample", DocumentScope{"id", std::nullopt, std::nullopt})
                .maxRetries,
            4);
}

struct ScopedInvalidRow {
  std::string name;
  std::string config;
  ScopedConfigError::Kind kind;
};

class ScopedInvalidTest : public ::testing::TestWithParam<ScopedInvalidRow> {};

// ScopedConfig itself never falls back: without an object under the root it throws, and giving a
// default instead is left to the repository.
TEST_P(ScopedInvalidTest, FailsResolution) {
  try {
    ScopedConfig(jsonOf(GetParam().config))
        .resolve<SampleConfig>("sample", DocumentScope{"id", std::nullopt, std::nullopt});
    // Without this line a resolution that succeeds would pass the test, because the checks sit
    // only in the handler.
    FAIL() << "resolved";
  } catch (const ScopedConfigError& error) {
    EXPECT_EQ(error.kind(), GetParam().kind);
    // The message carries the whole configuration and the root, so changing the way JSON is
    // printed changes it too.
    EXPECT_EQ(std::string(error.what()),
              "Config: " + textOf(jsonOf(GetParam().config)) + ", root: sample");
  }
}

// A root that holds an array is reported with the same kind as a root that is missing.
INSTANTIATE_TEST_SUITE_P(Configurations, ScopedInvalidTest,
                         ::testing::Values(ScopedInvalidRow{"Empty", "{}",
                                                            ScopedConfigError::Kind::invalidInput},
                                           ScopedInvalidRow{"NoRoot", R"({"other": {}})",
                                                            ScopedConfigError::Kind::invalidInput},
                                           ScopedInvalidRow{"RootNotAnObject", R"({"sample": [1]})",
                                                            ScopedConfigError::Kind::invalidInput}),
                         kit::testing::RowName());

// A plain string encodes to a JSON value without keys, so there is nothing to compare scopes with.
// The configuration is valid, which leaves the point as the sole cause of the error.
TEST(ScopedConfigTest, AScopeThatIsNoObjectHasNoPoint) {
  const ScopedConfig config(jsonOf(R"({"sample": {"enabled": true, "max_retries": 1}})"));
  try {
    config.resolve<SampleConfig>("sample", std::string("passport"));
    FAIL() << "resolved";
  } catch (const ScopedConfigError& error) {
    EXPECT_EQ(error.kind(), ScopedConfigError::Kind::invalidPoint);
  }
}

// Two stages fail with different types: text that doesn't parse throws the decoder's error, while
// JSON that parses but is not an object throws a ScopedConfigError. A caller that handles only one
// of them misses the other.
TEST(ScopedConfigTest, DataMustBeAJSONObject) {
  EXPECT_THROW(ScopedConfig::fromData(dataOf("{broken")), platform::DecodingError);
  try {
    ScopedConfig::fromData(dataOf("[1]"));
    FAIL();
  } catch (const ScopedConfigError& error) {
    EXPECT_EQ(error.kind(), ScopedConfigError::Kind::invalidJSONData);
  }
}

// The repository.

const std::string kDefaults = R"({"sample": {"enabled": false, "max_retries": 1, "scoped_configs": [
  {"scope": {"document_type": "passport"}, "config": {"max_retries": 2}}]}})";

class ScopedRepositoryTest : public ::testing::Test {
 protected:
  // The defaults are passed in as text, so expected values depend on what stands here and not on
  // the kit's resource.
  DefaultScopedConfigRepository repository(const std::string& remote,
                                           const std::string& defaults = kDefaults) {
    return DefaultScopedConfigRepository(logs.logger(), dataOf(remote),
                                         ScopedConfig(jsonOf(defaults)));
  }
  static DocumentScope scope(std::string type, std::optional<std::string> country = std::nullopt) {
    return {std::move(type), std::move(country), std::nullopt};
  }
  // Shared with the repositories a test makes, so messages logged during construction are recorded
  // too.
  RecordedLogs logs{LoggerLabel::scopedConfig};
};

struct ScopedPrecedenceRow {
  std::string name;
  std::string remote;
  DocumentScope scope;
  int maxRetries;
};

// WithParamInterface adds the parameter to a fixture that already derives from Test. TestWithParam
// would bring in a second Test base.
class ScopedPrecedenceTest : public ScopedRepositoryTest,
                             public ::testing::WithParamInterface<ScopedPrecedenceRow> {};

// From weakest to strongest: default section, remote section, default overrides, remote overrides.
// The two documents are merged before overrides apply. For a passport, sections 1 and 3 merge to
// 3, the default override makes it 2, and a remote override, later in the joined list, makes it 4.
TEST_P(ScopedPrecedenceTest, LayersFromDefaultsToRemoteOverrides) {
  auto repo = repository(GetParam().remote);
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(GetParam().scope).maxRetries, GetParam().maxRetries);
  // Remote sections that leave out "enabled" are complete after the merge with the defaults, so
  // nothing is logged for them.
  EXPECT_TRUE(logs.records().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Layers, ScopedPrecedenceTest,
    ::testing::Values(
        ScopedPrecedenceRow{"DefaultsSection", "{}", {"id", std::nullopt, std::nullopt}, 1},
        ScopedPrecedenceRow{"RemoteSection",
                            R"({"sample": {"max_retries": 3}})",
                            {"id", std::nullopt, std::nullopt},
                            3},
        ScopedPrecedenceRow{"DefaultOverrideBeatsRemoteSection",
                            R"({"sample": {"max_retries": 3}})",
                            {"passport", std::nullopt, std::nullopt},
                            2},
        ScopedPrecedenceRow{"RemoteOverrideBeatsAll",
                            R"({"sample": {"max_retries": 3, "scoped_configs": [
                          {"scope": {"document_type": "passport"}, "config": {"max_retries": 4}}]}})",
                            {"passport", std::nullopt, std::nullopt},
                            4}),
    kit::testing::RowName());

// merge() leaves values already handed out in place: "id" stays at 3, while "visa", first asked
// for afterwards, gets 5. Only update() makes "id" resolve again and give 6. A caller that needs
// new values for known scopes must therefore use update().
TEST_F(ScopedRepositoryTest, KeepsEachScopesValueUntilUpdated) {
  auto repo = repository(R"({"sample": {"max_retries": 3}})");
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(scope("id")).maxRetries, 3);
  repo.merge(dataOf(R"({"sample": {"max_retries": 5}})"));
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(scope("id")).maxRetries, 3);
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(scope("visa")).maxRetries, 5);
  repo.update(dataOf(R"({"sample": {"max_retries": 6}})"));
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(scope("id")).maxRetries, 6);
}

// A kept value serves only the type it was resolved as. Asking for SampleSwitch at the same root
// and scope resolves from the current configuration, and enabled, true when first resolved, is
// then false for SampleConfig as well.
TEST_F(ScopedRepositoryTest, AValueOfAnotherTypeIsResolvedAnew) {
  auto repo = repository(R"({"sample": {"enabled": true, "max_retries": 3}})");
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(scope("id")).maxRetries, 3);
  repo.merge(dataOf(R"({"sample": {"enabled": false}})"));
  EXPECT_FALSE(repo.scopedConfig<SampleSwitch>(scope("id")).enabled);
  // The other type's value replaced the first one's.
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(scope("id")).enabled, false);
}

// "yes" doesn't decode as a boolean, so resolving the merged configuration fails. The repository
// logs that and resolves once more from the defaults alone, where the passport override gives 2.
TEST_F(ScopedRepositoryTest, AnUnreadableRemoteSectionFallsBackToTheDefaults) {
  auto repo = repository(R"({"sample": {"enabled": "yes"}, "other": 1})");
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(scope("passport")).maxRetries, 2);
  const auto records = logs.records();
  ASSERT_EQ(records.size(), 1u);
  // Names the root and the encoded scope. The absent country and flag don't appear.
  EXPECT_EQ(records[0].log, R"(Failed resolving sample, {"document_type":"passport"})");
  EXPECT_EQ(records[0].level, PrintableLog::Level::error);
  EXPECT_EQ(records[0].labels, std::vector<LoggerLabel>{LoggerLabel::scopedConfig});
  EXPECT_TRUE(records[0].error);
}

// The last step of the fallback: neither the merged configuration nor the defaults have a "sample"
// section, so the type's own default is returned. Both failures are logged, in the order in which
// they were tried.
TEST_F(ScopedRepositoryTest, WithoutASectionAnywhereTheTypesDefaultIsGiven) {
  auto repo = repository(R"({"other": {}})", R"({"unrelated": {}})");
  const auto value = repo.scopedConfig<SampleConfig>(scope("id"));
  EXPECT_EQ(value.maxRetries, -1);
  EXPECT_EQ(logs.messages(),
            (std::vector<std::string>{
                R"(Failed resolving sample, {"document_type":"id"})",
                R"(Failed resolving from defaults sample, {"document_type":"id"})"}));
  // Index 1 is the attempt on the defaults. Rethrowing always leaves the try block, so no FAIL is
  // needed, and an exception of another type would escape and fail the test.
  try {
    std::rethrow_exception(logs.records()[1].error);
  } catch (const ScopedConfigError& error) {
    EXPECT_EQ(error.kind(), ScopedConfigError::Kind::invalidInput);
  }
}

// An array can't be merged, so the constructor logs and carries on with the defaults, giving 1.
// After a good merge gives 3, the bad one returns to the defaults and not to that 3. A new scope
// is used for each question, because a kept value would hide the change.
TEST_F(ScopedRepositoryTest, ARemoteConfigurationThatIsNoObjectKeepsTheDefaults) {
  auto repo = repository(R"([{"sample": {"max_retries": 3}}])");
  EXPECT_EQ(logs.messages(), std::vector<std::string>{"Failed merging"});
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(scope("id")).maxRetries, 1);
  // A failed merge drops what was merged before.
  repo.merge(dataOf(R"({"sample": {"max_retries": 3}})"));
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(scope("visa")).maxRetries, 3);
  repo.merge(dataOf("not json"));
  EXPECT_EQ(repo.scopedConfig<SampleConfig>(scope("driving_licence")).maxRetries, 1);
  // One message for each of the two failed merges; the successful one between them adds none.
  EXPECT_EQ(logs.messages().size(), 2u);
}

// The kit's defaults resource, read once per process: each case in a child.

class ScopedDefaultsTest : public ::testing::Test {
 protected:
  // In this style the child runs the test program afresh instead of continuing a copy of this
  // process, so defaults read earlier here can't reach it. The test body up to the statement runs
  // again in the child, including its writes to the folder.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  testing::TemporaryFolder folder;
};

// A missing resource is treated as a broken installation of the kit and ends the process. Only a
// resource that is present but unusable gives an empty object.
TEST_F(ScopedDefaultsTest, AKitWithoutTheResourceStops) {
  EXPECT_DEATH(
      {
        ::setenv("KIT_RESOURCES_PATH", folder.path().c_str(), 1);
        ScopedConfig::defaultValue();
      },
      "default-scoped-config.json is missing");
}

TEST_F(ScopedDefaultsTest, AMalformedResourceGivesAnEmptyObject) {
  folder.write("default-scoped-config.json", R"({"sample": )");
  // The comparison happens in the child and leaves it as the exit code, 0 for equal. The variable
  // has to be set before defaultValue() is first called there.
  EXPECT_EXIT(
      {
        ::setenv("KIT_RESOURCES_PATH", folder.path().c_str(), 1);
        std::_Exit(ScopedConfig::defaultValue().config() == JSON::emptyObject() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // Valid JSON this time, but not an object. It needs a child of its own, since the first child's
  // result is fixed for that process.
  folder.write("default-scoped-config.json", "[1]");
  EXPECT_EXIT(
      {
        ::setenv("KIT_RESOURCES_PATH", folder.path().c_str(), 1);
        std::_Exit(ScopedConfig::defaultValue().config() == JSON::emptyObject() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// Both reads have to happen in one child. The first finds 2 retries, then the file is replaced by
// "{}", and the second must still give something other than an empty object.
TEST_F(ScopedDefaultsTest, TheResourceIsReadOnce) {
  folder.write("default-scoped-config.json", R"({"sample": {"enabled": true, "max_retries": 2}})");
  EXPECT_EXIT(
      {
        ::setenv("KIT_RESOURCES_PATH", folder.path().c_str(), 1);
        const bool first = ScopedConfig::defaultValue()
                               .resolve<SampleConfig>("sample", DocumentScope{"id", {}, {}})
                               .maxRetries == 2;
        folder.write("default-scoped-config.json", "{}");
        const bool kept = ScopedConfig::defaultValue().config() != JSON::emptyObject();
        std::_Exit(first && kept ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// With the variable unset the kit finds its own resource. This runs in the test process itself, so
// a missing file would end the whole run and not just this test.
TEST(ScopedKitDefaultsTest, TheShippedResourceIsAnObject) {
  platform::testing::ScopedEnvironment environment;
  environment.set("KIT_RESOURCES_PATH", std::nullopt);
  EXPECT_NE(ScopedConfig::defaultValue().config().asObject(), nullptr);
}

}  // namespace
}  // namespace core
