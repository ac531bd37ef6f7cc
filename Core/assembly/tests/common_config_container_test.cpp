// The common container's own services: which of them live for a run, for the
// process or for one resolution; the readings of the registered
// configuration; the translations and locales it wires; and the defaults
// that stop the process.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Core/assembly/common_container.h"
#include "Core/assembly/flow_scope.h"
#include "Core/configuration/cdn_translation_provider.h"
#include "Core/configuration/tests/configuration_test_support.h"
#include "Core/network/session_configuration.h"
#include "Core/network/tests/network_test_support.h"
#include "Core/workflow/nfc_scoped_config.h"
#include "platform/environment/tests/scoped_environment.h"
#include "public-api/classic_parameters.h"
#include "tests/support/row_name.h"
#include "tests/support/temporary_directory.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core::common_config_test {

using core::testing::jsonOf;
using core::testing::textOf;
using platform::di::ContainerManager;

// Registers on a key by its name and value type alone, as the shared
// container and host applications do: the manager finds registrations by
// that pair, whichever container declares the factory.
class KeyRegistrar : public platform::di::Container {
 public:
  using Container::Container;
  // T has to match the value type of the factory being replaced, because the key text and the type
  // together select the registration. The same key with another type would register something the
  // container's own factory never looks up.
  template <class T>
  void registerOn(const std::string& key, std::function<T()> closure) const {
    makeFactory<T>(key, nullptr).registerClosure(std::move(closure));
  }
};

// Only the decoded subject is replaced; the raw token text stays as makeToken built it. Passing
// std::nullopt gives a token without a run identifier, which is the state most fixtures here start
// from.
SDKToken tokenWithSubject(std::optional<std::string> subject) {
  SDKToken token = core::testing::makeToken("http://127.0.0.1:9");
  token.jwtToken.workflowRunId = std::move(subject);
  return token;
}

// Containers built on one manager share its registrations and cached services, so a second
// container on the same manager stands for the same run until the run scope is reset. The defaults
// give a run with a plain configuration and a token without a subject.
std::shared_ptr<CommonContainer> makeContainer(const std::shared_ptr<ContainerManager>& manager,
                                               portica::Configuration configuration = {},
                                               SDKToken token = tokenWithSubject(std::nullopt)) {
  // The parameters copy the raw token here, before the token itself is moved into the container
  // below. Swapping the two steps would read from a moved-from token.
  auto parameters = std::make_shared<const portica::ClassicParameters>(
      token.rawToken, std::vector<std::shared_ptr<const portica::Step>>{},
      std::move(configuration));
  return std::make_shared<CommonContainer>(manager, std::move(token), std::move(parameters), false,
                                           false, nullptr, nullptr);
}

// With std::nullopt the configuration says nothing about localisation at all, which differs from a
// localisation that is present but names no language. The locale rows cover both.
portica::Configuration localised(std::optional<portica::Localisation> localisation) {
  portica::Configuration configuration;
  configuration.localisation = std::move(localisation);
  return configuration;
}

class CommonConfigContainerTest : public ::testing::Test {
 protected:
  // Removes both variables for every test, so that values from the surrounding shell cannot
  // redirect resources or the content host. The container member already exists at this point;
  // that is early enough because the content host is read when its factory is resolved, not when
  // the container is built.
  CommonConfigContainerTest() {
    environment.set("KIT_RESOURCES_PATH", std::nullopt);
    environment.set("KIT_CONTENT_HOST_URL", std::nullopt);
  }

  // The closure holds its own copy of the value, so the caller's JSON may go away. Calling this
  // again replaces the earlier registration, which one of the tests below relies on to change the
  // configuration in the middle of a run.
  void registerConfiguration(const JSON& configuration) const {
    container->sdkConfigurationJSON().registerClosure([configuration] { return configuration; });
  }

  // Loggers record here; the labels asked for are kept in order.
  void registerLogger() {
    // Every label gets the same recording logger, so the label list is the only place that tells
    // which logger a service asked for. The closure keeps a plain pointer to the fixture and may
    // run only while the fixture exists.
    container->logger().registerClosure([this](LoggerLabel label) {
      loggerLabels.push_back(label);
      return std::shared_ptr<const Logging>(logs.logger());
    });
  }

  platform::testing::ScopedEnvironment environment;
  // Declared before the container because members are initialised in declaration order and the
  // container's initialiser reads the manager.
  std::shared_ptr<ContainerManager> manager = std::make_shared<ContainerManager>();
  std::shared_ptr<CommonContainer> container = makeContainer(manager);
  core::testing::RecordedLogs logs{LoggerLabel::core};
  std::vector<LoggerLabel> loggerLabels;
};

// --- Scopes ---

enum class Lifetime { run, process, resolution };

struct ScopeRow {
  std::string name;
  // The pointer type is erased so that services of unrelated types fit in one table. The tests
  // need nothing but identity, and comparing the erased pointers compares addresses.
  std::function<std::shared_ptr<const void>(const CommonContainer&)> resolve;
  Lifetime lifetime;
};

// The value a factory member of the container resolves to.
template <auto member>
std::shared_ptr<const void> resolved(const CommonContainer& container) {
  // The first call yields the factory and the second resolves it, so each use of this function is
  // one full resolution through the container.
  return (container.*member)()();
}

// GoogleTest finds this overload by argument-dependent lookup and prints the row's name in
// messages. Without it the row, which holds a function object, would be shown as raw bytes.
void PrintTo(const ScopeRow& row, std::ostream* out) {
  *out << row.name;
}

class CommonConfigScopeTest : public CommonConfigContainerTest,
                              public ::testing::WithParamInterface<ScopeRow> {
 protected:
  // Supplies what the listed services may ask for while they are built. The configuration matters
  // most: its default stops the process, so resolving the scoped configuration repository without
  // this registration would end the test program instead of failing one row.
  void SetUp() override {
    registerConfiguration(JSON::emptyObject());
    registerLogger();
    container->pralixNetworking().registerClosure([this] {
      return std::shared_ptr<const PralixNetworking>(core::testing::makePralixNetworkClient(
          tokenWithSubject(std::nullopt), sleeper.sleeper()));
    });
  }

  // Records waits instead of sleeping. It belongs to the fixture because the networking closure
  // reaches it through the fixture each time a client is built.
  core::testing::RecordingSleeper sleeper;
};

// Resolves the same service four times: twice from one container, once from a second container of
// the same run and once after the run scope is emptied. The row's lifetime then decides which of
// those results must be the same object.
TEST_P(CommonConfigScopeTest, KeepsEachServiceForItsLifetime) {
  const auto& row = GetParam();
  // All four results stay held until the comparisons are done. If the first were released early, a
  // new object could be placed at its address and pass for the old one.
  const auto first = row.resolve(*container);
  const auto again = row.resolve(*container);
  // Another container of the same run shares the manager and its caches.
  const auto sameRun = row.resolve(*makeContainer(manager));
  // Empties only the run scope. A full reset would also drop the process-wide services, and the
  // process row could no longer tell the two lifetimes apart.
  manager->reset(flow());
  const auto nextRun = row.resolve(*makeContainer(manager));

  ASSERT_NE(first, nullptr);
  // A run service must match within the run and differ after the reset. For a process service the
  // match after the reset is the stricter check, so the same-run result is not compared. A
  // per-resolution service must differ even when the same container is asked twice.
  switch (row.lifetime) {
    case Lifetime::run:
      EXPECT_EQ(again, first);
      EXPECT_EQ(sameRun, first);
      EXPECT_NE(nextRun, first);
      break;
    case Lifetime::process:
      EXPECT_EQ(again, first);
      EXPECT_EQ(nextRun, first);
      break;
    case Lifetime::resolution:
      EXPECT_NE(again, first);
      EXPECT_NE(sameRun, first);
      break;
  }
}

// Only workflowTaskIdStore outlives a run in this table, and only supportedLanguageCodesProvider
// is built anew on each resolution. The other rows must be dropped by the reset, or state from one
// run would be seen by the next.
INSTANTIATE_TEST_SUITE_P(
    Keys, CommonConfigScopeTest,
    ::testing::Values(ScopeRow{"sdkConfigRepository",
                               resolved<&CommonContainer::sdkConfigRepository>, Lifetime::run},
                      ScopeRow{"scopedConfigRepository",
                               resolved<&CommonContainer::scopedConfigRepository>, Lifetime::run},
                      ScopeRow{"translationsRegistry",
                               resolved<&CommonContainer::translationsRegistry>, Lifetime::run},
                      ScopeRow{"cdnTranslationProviderFactory",
                               resolved<&CommonContainer::cdnTranslationProviderFactory>,
                               Lifetime::run},
                      ScopeRow{"i18n", resolved<&CommonContainer::i18n>, Lifetime::run},
                      ScopeRow{"displayedLocaleStore",
                               resolved<&CommonContainer::displayedLocaleStore>, Lifetime::run},
                      ScopeRow{"workflowIdentifierCache",
                               resolved<&CommonContainer::workflowIdentifierCache>, Lifetime::run},
                      ScopeRow{"workflowTaskIdStore",
                               resolved<&CommonContainer::workflowTaskIdStore>, Lifetime::process},
                      ScopeRow{"supportedLanguageCodesProvider",
                               resolved<&CommonContainer::supportedLanguageCodesProvider>,
                               Lifetime::resolution}),
    kit::testing::RowName());

// The identifier cache is the counterpart here: both stores are filled before the reset, and only
// the cache may come back empty. Without it, a reset that cleared nothing would pass as well.
TEST_F(CommonConfigContainerTest, TheTaskIdStoreKeepsItsValueIntoTheNextRun) {
  container->workflowTaskIdStore()()->set("task-7");
  container->workflowIdentifierCache()()->setWorkflowId("workflow-1");
  manager->reset(flow());

  // The same manager is passed on, since it holds the process-wide cache. A container on a new
  // manager would start with an empty store and show nothing about lifetimes.
  const auto nextRun = makeContainer(manager);
  EXPECT_EQ(nextRun->workflowTaskIdStore()()->currentTaskId(), "task-7");
  EXPECT_EQ(nextRun->workflowIdentifierCache()()->workflowId(), std::nullopt);
}

// Nothing is registered beforehand, so these services also have to resolve without the
// configuration, whose own default stops the process.
TEST_F(CommonConfigContainerTest, FreshServicesHoldNothing) {
  EXPECT_EQ(container->sdkOverrides()(), std::nullopt);
  EXPECT_TRUE(container->translationsRegistry()()->factories.empty());
  EXPECT_EQ(container->displayedLocaleStore()()->locale(), std::nullopt);
  EXPECT_EQ(container->workflowTaskIdStore()()->currentTaskId(), std::nullopt);
  EXPECT_EQ(container->workflowIdentifierCache()()->workflowId(), std::nullopt);
}

// --- Run values ---

TEST_F(CommonConfigContainerTest, WorkflowRunIdIsTheTokensSubject) {
  // Both containers use one manager with no reset in between. The second answer must therefore
  // come from the second container's own token and not from a subject kept since the first.
  EXPECT_EQ(makeContainer(manager, {}, tokenWithSubject("run-1"))->workflowRunId(), "run-1");
  EXPECT_EQ(makeContainer(manager, {}, tokenWithSubject(std::nullopt))->workflowRunId(),
            std::nullopt);
}

// The fixture's container was built with a token that has no subject, so the run identifier
// checked at the end can come only from the registration. It also shows that workflowRunId goes
// through the token factory instead of reading the constructor's token directly.
TEST_F(CommonConfigContainerTest, ATokenRegisteredOnTheSharedKeyAnswersTheTokenFactory) {
  const SDKToken registered = tokenWithSubject("run-from-start-up");
  // The registrar is a different container on the same manager and is gone after this statement.
  // The registration stays, because the manager keeps it under the key and value type.
  KeyRegistrar(manager).registerOn<SDKToken>("sdkToken", [registered] { return registered; });

  EXPECT_EQ(container->sdkToken()().rawToken, registered.rawToken);
  EXPECT_EQ(container->workflowRunId(), "run-from-start-up");
}

// --- The registered configuration ---

struct ResponseRow {
  std::string name;
  JSON configuration;
  SDKConfigResponse expected;
};

void PrintTo(const ResponseRow& row, std::ostream* out) {
  *out << row.name;
}

// Starts from the default so that each field the JSON leaves out is expected to keep its default
// value. Indexing moduleOverrides creates the entry for the document module, as reading the JSON
// does.
SDKConfigResponse configuredResponse() {
  SDKConfigResponse response = SDKConfigResponse::defaultValue();
  response.sdkFeatures.enableRequireApplicantConsents = false;
  response.sdkFeatures.disableBehaviouralAnalytics = true;
  response.moduleOverrides["document"].shouldUseWeb = SDKConfigResponse::WebModuleOverride{true};
  return response;
}

class CommonConfigResponseTest : public CommonConfigContainerTest,
                                 public ::testing::WithParamInterface<ResponseRow> {};

// The reading has to return a value for every row: input of the wrong shape falls back to the
// default and raises no error that a caller would have to handle.
TEST_P(CommonConfigResponseTest, ReadsTheRegisteredConfiguration) {
  registerConfiguration(GetParam().configuration);
  EXPECT_EQ(container->sdkConfigResponse(), GetParam().expected);
}

// The fallback covers a wrong root, sections of a wrong type and a value that cannot be written as
// JSON, since JSON has no form for NaN. The array row holds a valid section inside it, so only the
// root's kind can be the cause. The last row adds experimental_features, which the response type
// does not carry and which must not disturb the other sections.
INSTANTIATE_TEST_SUITE_P(
    Configurations, CommonConfigResponseTest,
    ::testing::Values(
        ResponseRow{"JSONNullGivesTheDefault", JSON::null(), SDKConfigResponse::defaultValue()},
        ResponseRow{"AnArrayGivesTheDefault", jsonOf(R"([{"sdk_features": {}}])"),
                    SDKConfigResponse::defaultValue()},
        ResponseRow{"AStringGivesTheDefault", JSON("configuration"),
                    SDKConfigResponse::defaultValue()},
        ResponseRow{"SectionsOfAnotherShapeGiveTheDefault",
                    jsonOf(R"({"sdk_features": "on", "module_overrides": [1]})"),
                    SDKConfigResponse::defaultValue()},
        ResponseRow{"ANumberThatCannotBeWrittenGivesTheDefault",
                    JSON::object({{"sdk_features", JSON::object({{"x", std::nan("")}})}}),
                    SDKConfigResponse::defaultValue()},
        ResponseRow{"TheServicesConfiguration",
                    jsonOf(R"({"sdk_features": {"enable_require_applicant_consents": false,
                                                "disable_behavioural_analytics": true},
                               "module_overrides": {"document": {"should_use_web":
                                                                 {"enabled": true}}},
                               "experimental_features": {"x": 1}})"),
                    configuredResponse()}),
    kit::testing::RowName());

// Both readings use one container with no reset in between. A response cached after the first
// reading would still be the default at the second and fail the comparison.
TEST_F(CommonConfigContainerTest, EveryReadingTakesTheConfigurationRegisteredThen) {
  registerConfiguration(JSON::null());
  EXPECT_EQ(container->sdkConfigResponse(), SDKConfigResponse::defaultValue());
  registerConfiguration(jsonOf(R"({"sdk_features": {"enable_require_applicant_consents": false,
                                                    "disable_behavioural_analytics": true},
                                   "module_overrides": {"document": {"should_use_web":
                                                                     {"enabled": true}}}})"));
  EXPECT_EQ(container->sdkConfigResponse(), configuredResponse());
}

// Both expectations are JSON text, so a row can tell an empty object from a JSON null, which a
// plain flag for presence could not.
struct FlagsRow {
  std::string name;
  std::string configuration;
  std::string experimentalFeatures;
  // The flags of the module "document".
  std::string documentFeatures;
};

void PrintTo(const FlagsRow& row, std::ostream* out) {
  *out << row.name;
}

class CommonConfigFeatureFlagsTest : public CommonConfigContainerTest,
                                     public ::testing::WithParamInterface<FlagsRow> {};

// Expected and actual values are both turned into text by the same helper after parsing, so
// spacing in the rows does not matter while the kind and content of the value do.
TEST_P(CommonConfigFeatureFlagsTest, AreTheTopLevelMemberElseAnEmptyObject) {
  registerConfiguration(jsonOf(GetParam().configuration));
  EXPECT_EQ(textOf(container->sdkConfigurationExperimentalFeatureFlagsJSON()),
            textOf(jsonOf(GetParam().experimentalFeatures)));
  EXPECT_EQ(textOf(container->sdkConfigurationModuleFeatureFlagsJSON("document")),
            textOf(jsonOf(GetParam().documentFeatures)));
}

// The fallback applies to an absent member, not to an unusable one. A configuration without
// experimental_features reads as {}, whereas one with "experimental_features": null reads as null,
// and a string or array is handed on as it is. The last row has a document object nested under
// experimental_features, and the module lookup still gives {} because it does not search below the
// top level.
INSTANTIATE_TEST_SUITE_P(
    Configurations, CommonConfigFeatureFlagsTest,
    ::testing::Values(
        FlagsRow{"JSONNull", "null", "{}", "{}"},
        FlagsRow{"AnArray", R"([{"document": {}}])", "{}", "{}"},
        FlagsRow{"NoSuchMembers", R"({"sdk_features": {}})", "{}", "{}"},
        FlagsRow{"NullMembersStayNull", R"({"experimental_features": null, "document": null})",
                 "null", "null"},
        FlagsRow{"MembersOfAnyKind", R"({"experimental_features": [1, 2], "document": "on"})",
                 "[1, 2]", R"("on")"},
        FlagsRow{"ObjectMembers",
                 R"({"experimental_features": {"fast": true}, "document": {"nfc": false}})",
                 R"({"fast": true})", R"({"nfc": false})"},
        FlagsRow{"AModuleIsLookedUpAtTheTopLevelOnly",
                 R"({"experimental_features": {"document": {"nfc": false}}})",
                 R"({"document": {"nfc": false}})", "{}"}),
    kit::testing::RowName());

// A scope made up for the test. codingFields pairs the coded name with the member, which lets the
// repository handle a type it has never seen.
struct NFCReadingScopeOfTest {
  std::string documentType;
  static constexpr auto codingFields() {
    return std::tuple{platform::field("documentType", &NFCReadingScopeOfTest::documentType)};
  }
};

// The registered snake-case key max_retries must reach the field maxRetries, so 5 in the JSON
// gives 5 in the result. The label list also fixes that the repository asks for exactly one
// logger, under the scopedConfig label.
TEST_F(CommonConfigContainerTest, TheScopedConfigurationMergesTheRegisteredOne) {
  registerLogger();
  registerConfiguration(jsonOf(R"({"nfc": {"max_retries": 5}})"));
  const auto repository = container->scopedConfigRepository()();
  EXPECT_EQ(repository->scopedConfig<NFCScopedConfig>(NFCReadingScopeOfTest{"passport"}).maxRetries,
            5);
  EXPECT_EQ(loggerLabels, std::vector<LoggerLabel>{LoggerLabel::scopedConfig});
}

TEST_F(CommonConfigContainerTest, AConfigurationThatCannotBeWrittenLeavesTheScopedDefaults) {
  registerLogger();
  // NaN sits inside an otherwise valid section, so the configuration exists as a value but cannot
  // be written out as JSON text.
  registerConfiguration(JSON::object({{"nfc", JSON::object({{"max_retries", std::nan("")}})}}));
  const auto repository = container->scopedConfigRepository()();
  EXPECT_EQ(repository->scopedConfig<NFCScopedConfig>(NFCReadingScopeOfTest{"passport"}),
            NFCScopedConfig::defaultValue());
  // The fallback is silent: falling back to the defaults must not leave a log record, although a
  // logger is registered and could receive one.
  EXPECT_TRUE(logs.records().empty());
}

// --- Translations and locales ---

TEST_F(CommonConfigContainerTest, I18nTakesTheRegistryAsItIsAtItsFirstResolution) {
  // Replaces the fixture's container by one whose integrator asks for German, on the same manager.
  // The late factory has German texts, so the result would visibly change if it were consulted.
  container = makeContainer(manager, localised(portica::Localisation{"de", {}, {}}));
  const auto early = std::make_shared<core::testing::ScriptedTranslationFactory>(
      std::map<std::string, std::map<std::string, std::string>>{});
  const auto late = std::make_shared<core::testing::ScriptedTranslationFactory>(
      std::map<std::string, std::map<std::string, std::string>>{{"de", {{"title", "Titel"}}}});
  const auto registry = container->translationsRegistry()();
  registry->registerFactory(early);
  // This resolution has to fall between the two registrations. The early factory offers no
  // language and the late one offers German; as i18n uses only what was registered by now, German
  // finds no source and the displayed locale falls back to en_US.
  const auto i18n = container->i18n()();
  registry->registerFactory(late);

  // The late source would serve the integrator's language.
  EXPECT_EQ(i18n->displayedLocale({}).identifier(), "en_US");
  // Asking the container again returns the same object within the run, so a factory registered
  // late is not picked up by resolving i18n a second time.
  EXPECT_EQ(container->i18n()(), i18n);
  // Shows that en_US was reached by consulting the registry. Without this check, an i18n that
  // ignored every registered factory would give the same locale.
  EXPECT_FALSE(early->asked().empty());
  EXPECT_TRUE(late->asked().empty());
}

// The localisation is the input; the two members after it are the identifiers expected from the
// provider, already in normalised form.
struct LocalesRow {
  std::string name;
  std::optional<portica::Localisation> localisation;
  std::optional<std::string> integratorLocale;
  std::vector<std::string> allowedLocales;
};

void PrintTo(const LocalesRow& row, std::ostream* out) {
  *out << row.name;
}

class CommonConfigLocalesTest : public CommonConfigContainerTest,
                                public ::testing::WithParamInterface<LocalesRow> {
 protected:
  void SetUp() override {
    // LC_ALL takes precedence over the other locale variables, so the machine's own language
    // settings cannot change the result. The encoding suffix is not part of the locale:
    // pt_PT.UTF-8 must be read as pt_PT.
    environment.set("LC_ALL", "pt_PT.UTF-8");
    // The main bundle's resources are the kit's resources folder.
    mainBundle.write("resources/nl.lproj/Localizable.json", "{}");
    // The bundle contains one language folder, nl.lproj, so the preferred localisations can only
    // be nl. Dutch appears in no row and is not the device language, which keeps this source
    // distinct from the others.
    environment.set("KIT_MAIN_BUNDLE_PATH", mainBundle.path().string());
    environment.set("KIT_RESOURCES_PATH", (mainBundle.path() / "resources").string());
  }

  core::testing::TemporaryFolder mainBundle;
};

TEST_P(CommonConfigLocalesTest, ComeFromTheLocalisationTheDeviceAndTheMainBundle) {
  const auto& row = GetParam();
  const auto resolved =
      makeContainer(manager, localised(row.localisation))->supportedLanguageCodesProvider()();
  // The factory returns a more general type, so the cast is needed to reach the provider's inputs.
  // It yields a plain pointer that is valid only while the resolved object above is held, and the
  // assertion stops the test before a null pointer is used.
  const auto* provider = dynamic_cast<const SupportedCorvaneLocalesProvider*>(resolved.get());
  ASSERT_NE(provider, nullptr);

  std::optional<std::string> integratorLocale;
  // Absence is carried over as an empty optional and not as an empty text, so a row can require
  // that there is no integrator locale at all.
  if (provider->integratorLocale) integratorLocale = provider->integratorLocale->identifier();
  std::vector<std::string> allowedLocales;
  for (const auto& locale : provider->allowedLocales) allowedLocales.push_back(locale.identifier());
  EXPECT_EQ(integratorLocale, row.integratorLocale);
  EXPECT_EQ(allowedLocales, row.allowedLocales);
  EXPECT_EQ(provider->deviceLocale.identifier(), "pt_PT");
  EXPECT_EQ(provider->defaultSDKLocale.identifier(), "en_US");
  ASSERT_NE(provider->preferredLocalizationsProvider, nullptr);
  EXPECT_EQ(provider->preferredLocalizationsProvider->preferredLocalizations(),
            std::vector<std::string>{"nl"});
}

// Normalising lowers the language, raises the region and joins them with an underscore: FR-ca
// becomes fr_CA. The code zz-yy becomes zz_YY and stays first in the list, so allowed languages
// are neither checked against known ones nor sorted. Without a localisation the list is empty and
// the integrator locale is absent.
INSTANTIATE_TEST_SUITE_P(
    Localisations, CommonConfigLocalesTest,
    ::testing::Values(
        LocalesRow{"TwoAllowedLanguagesNormalisedInOrder",
                   portica::Localisation{"FR-ca", std::vector<std::string>{"zz-yy", "EN-gb"}, {}},
                   "fr_CA",
                   {"zz_YY", "en_GB"}},
        LocalesRow{"NoLanguageGivesNoIntegratorLocale",
                   portica::Localisation{std::nullopt, std::vector<std::string>{"de"}, {}},
                   std::nullopt,
                   {"de"}},
        LocalesRow{"NoLocalisationGivesNeither", std::nullopt, std::nullopt, {}}),
    kit::testing::RowName());

TEST_F(CommonConfigContainerTest, TheContentHostFactoryAsksTheConfiguredHost) {
  sandbox::SandboxService service;
  service.start();
  // Set before the factory's first resolution, because the factory is kept for the run. The
  // service is started first so that its address can be used here.
  environment.set("KIT_CONTENT_HOST_URL", service.baseURL());
  registerLogger();

  const auto factory = container->cdnTranslationProviderFactory()();
  EXPECT_NE(dynamic_cast<const CDNProviderFactory*>(factory.get()), nullptr);
  // This question is what makes the factory fetch the translations index; the check after it
  // requires that one request, and no more, reached the service.
  EXPECT_TRUE(factory->isLocaleSupported(CorvaneLocale("fr"), {}));
  EXPECT_EQ(service.requests("/capture/i18n/index.json").size(), 1u);
  EXPECT_EQ(loggerLabels, std::vector<LoggerLabel>{LoggerLabel::core});
  service.stop();
}

TEST_F(CommonConfigContainerTest, TheConfigurationRepositoryLoadsThroughTheRegisteredClient) {
  sandbox::SandboxService service;
  service.setSDKConfiguration(R"({"experimental_features": {"fast": true}})");
  service.start();
  core::testing::RecordingSleeper sleeper;
  // The closure refers to the local service and sleeper, while the container belongs to the
  // fixture and outlives them. The client must therefore be resolved only within this test's body.
  container->pralixNetworking().registerClosure([&] {
    return std::shared_ptr<const PralixNetworking>(core::testing::makePralixNetworkClient(
        core::testing::makeToken(service.baseURL()), sleeper.sleeper()));
  });

  EXPECT_EQ(textOf(container->sdkConfigRepository()()->loadSDKConfiguration()),
            textOf(jsonOf(R"({"experimental_features": {"fast": true}})")));
  service.stop();
}

// One optional flag covers three cases: empty for a run without pins, true for the certificate's
// own pin and false for a pin that does not match it.
struct ContentHostPinsRow {
  std::string name;
  // None: the run has no pins.
  std::optional<bool> rightPin;
  bool served;
};

void PrintTo(const ContentHostPinsRow& row, std::ostream* out) {
  *out << row.name;
}

// The content host is the run's API host, served over TLS with a
// certificate the sessions trust as their authority.
class CommonConfigContentHostPinsTest : public CommonConfigContainerTest,
                                        public ::testing::WithParamInterface<ContentHostPinsRow> {
 protected:
  // The certificate must exist before the service starts with it, and the content host is set to
  // the running service's address. The token made later uses the same address, which makes the
  // content host the API host that the pins apply to.
  void SetUp() override {
    certificate = sandbox::SandboxCertificate::make(directory.path().string());
    service.startTLS(certificate);
    environment.set("KIT_CONTENT_HOST_URL", service.baseURL());
  }
  void TearDown() override { service.stop(); }

  // Declared first so that it is destroyed last: the certificate's files stay in place until the
  // service has gone.
  kit::testing::TemporaryDirectory directory;
  sandbox::SandboxCertificate certificate;
  sandbox::SandboxService service;
};

TEST_P(CommonConfigContentHostPinsTest, TheTranslationsIndexKeepsTheRunsPins) {
  const auto& row = GetParam();
  portica::Configuration configuration;
  // Tests whether the row has a value, not whether that value is true. A row holding false still
  // configures pinning, with a pin that cannot match.
  if (row.rightPin) {
    configuration.certificatePinning = portica::CertificatePinning{
        {*row.rightPin ? certificate.publicKeyPin
                       : "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="}};
  }
  container = makeContainer(manager, configuration, core::testing::makeToken(service.baseURL()));
  // Keeps the pins and hosts the container computed and only adds the test certificate as
  // authority. Without that, the TLS handshake would be refused in every row and the outcome would
  // say nothing about pins.
  container->sessionConfiguration().registerClosure(
      [file = certificate.certificateFile](SessionPins pins) {
        auto sessionConfiguration = core::sessionConfiguration(pins.publicKeyHashes, pins.hosts);
        sessionConfiguration.trustedCertificateAuthorityFile = file;
        return sessionConfiguration;
      });
  registerLogger();

  // A refused connection shows up as an unsupported locale, not as an exception. The request count
  // then confirms the cause: with a wrong pin nothing reaches the service.
  EXPECT_EQ(
      container->cdnTranslationProviderFactory()()->isLocaleSupported(CorvaneLocale("fr"), {}),
      row.served);
  EXPECT_EQ(service.requests("/capture/i18n/index.json").size(), row.served ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Pins, CommonConfigContentHostPinsTest,
                         ::testing::Values(ContentHostPinsRow{"NoPins", std::nullopt, true},
                                           ContentHostPinsRow{"TheRightPin", true, true},
                                           ContentHostPinsRow{"AWrongPin", false, false}),
                         kit::testing::RowName());

// --- Defaults that stop the process ---

using CommonConfigContainerDeathTest = CommonConfigContainerTest;

TEST_F(CommonConfigContainerDeathTest, ReadingTheConfigurationBeforeStartUpRegisteredOne) {
  // In this style GoogleTest starts the test program again for each death check instead of only
  // forking it, which suits a process that may have other threads running. The child repeats the
  // test up to the statement, so the logger registration happens there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  registerLogger();
  // No configuration is registered in this test, so each reading ends in the same default and the
  // same message. The derived readings are listed one by one because their fallback to defaults
  // covers a malformed configuration, not one that was never registered.
  EXPECT_DEATH(container->sdkConfigurationJSON()(), "SDK Configuration not loaded");
  EXPECT_DEATH(container->sdkConfigResponse(), "SDK Configuration not loaded");
  EXPECT_DEATH(container->sdkConfigurationExperimentalFeatureFlagsJSON(),
               "SDK Configuration not loaded");
  EXPECT_DEATH(container->sdkConfigurationModuleFeatureFlagsJSON("document"),
               "SDK Configuration not loaded");
  // Here resolving the repository is already enough to stop the process; no scoped configuration
  // has to be requested from it.
  EXPECT_DEATH(container->scopedConfigRepository()(), "SDK Configuration not loaded");
}

}  // namespace core::common_config_test
