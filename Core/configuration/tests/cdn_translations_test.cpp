// The content host's translations, served by the local service over
// loopback: the index, module files and every fault a file can have, with
// the message each is logged with; and the whole chain for fr_CA.

#include "Core/configuration/cdn_translation_provider.h"

#include <gtest/gtest.h>

#include <thread>

#include "Core/configuration/bundle_locator.h"
#include "Core/configuration/cdn_translation_error.h"
#include "Core/configuration/content_host.h"
#include "Core/configuration/i18n.h"
#include "Core/configuration/local_translation_provider.h"
#include "Core/configuration/overridden_translation_provider.h"
#include "Core/configuration/regionless_locale_fallback_translation_provider.h"
#include "Core/configuration/tests/configuration_test_support.h"
#include "platform/environment/tests/scoped_environment.h"
#include "platform/http/url_error.h"
#include "tools/sandbox-service/sandbox_service.h"

namespace core {
namespace {

using testing::RecordedLogs;
using testing::TemporaryFolder;

const std::string kIndexPath = "/capture/i18n/index.json";

// googletest builds a new fixture for each test, so the service, the recorded logs and the session
// start empty every time. A typical test scripts answers, builds a provider or factory, then reads
// the recorded requests and logs.
class ContentHostTest : public ::testing::Test {
 protected:
  void SetUp() override { service.start(); }
  void TearDown() override {
    // The fixture gives up its share of the session before the service stops. The factories and
    // providers of a test are locals, so their shares are already gone by then.
    session.reset();
    service.stop();
  }

  // Each call makes a new factory that has read no index yet, so a test that counts index reads
  // has to keep one factory. The session is taken as it is at the call; replacing it later does
  // not reach a factory already made.
  std::shared_ptr<CDNProviderFactory> factory() {
    return std::make_shared<CDNProviderFactory>(
        logs.logger(), std::make_shared<URLSessionTranslationDataFetcher>(session),
        service.baseURL());
  }

  // The texts of a provider made and initialised as the chain does.
  std::shared_ptr<TranslationProviding> initialised(const std::string& module, const char* locale) {
    // The provider is created directly, without asking whether the locale is supported. That keeps
    // the index out of the recorded requests.
    auto provider = factory()->create(module, CorvaneLocale(locale));
    // An empty stop token can never ask for a stop. A fault in the file does not leave this call
    // as an exception; it shows up in the logs and as missing texts.
    provider->initialise({});
    return provider;
  }

  // Keeps the order of arrival and any repeats, so comparing the whole list also proves that
  // nothing else was requested.
  std::vector<std::string> paths() const {
    std::vector<std::string> found;
    for (const auto& request : service.requests()) found.push_back(request.path);
    return found;
  }

  sandbox::SandboxService service;
  RecordedLogs logs{LoggerLabel::core};
  // The pointer is not const, only the session behind it, so a test can put in a session with
  // another configuration.
  std::shared_ptr<const platform::URLSession> session = std::make_shared<platform::URLSession>();
};

TEST_F(ContentHostTest, TheIndexTellsTheServedLocalesInAnySpelling) {
  // One factory serves all the calls below, because the index is kept per factory.
  const auto cdn = factory();
  EXPECT_TRUE(cdn->isLocaleSupported(CorvaneLocale("fr"), {}));
  EXPECT_TRUE(cdn->isLocaleSupported(CorvaneLocale("fr_CA"), {}));  // listed as fr-CA
  // "DE" normalises to "de" before it is compared with the index.
  EXPECT_TRUE(cdn->isLocaleSupported(CorvaneLocale("DE"), {}));
  EXPECT_FALSE(cdn->isLocaleSupported(CorvaneLocale("en_US"), {}));
  // Read once, kept for the run.
  EXPECT_EQ(service.requests(kIndexPath).size(), 1u);
  // A locale missing from the index is an ordinary answer, not a fault, so the false for en_US
  // logs nothing.
  EXPECT_TRUE(logs.records().empty());
}

TEST_F(ContentHostTest, AnUnreadableIndexIsFetchedAgainOnEveryCallUntilItIsRead) {
  // The scripted answers are used up one per request: first a failing status, then valid JSON of
  // the wrong shape (an object where a list is expected), then the service's own index.
  service.script("GET", kIndexPath,
                 {sandbox::ScriptedResponse(503), sandbox::ScriptedResponse(200, R"({"fr": 1})"),
                  sandbox::ScriptedResponse::builtInAnswer()});
  const auto cdn = factory();
  EXPECT_FALSE(cdn->isLocaleSupported(CorvaneLocale("fr"), {}));
  EXPECT_FALSE(cdn->isLocaleSupported(CorvaneLocale("fr"), {}));
  EXPECT_TRUE(cdn->isLocaleSupported(CorvaneLocale("fr"), {}));
  EXPECT_TRUE(cdn->isLocaleSupported(CorvaneLocale("de"), {}));
  // Four calls make three requests. The two failed reads leave nothing behind, the third is kept
  // and also answers the call for de.
  EXPECT_EQ(service.requests(kIndexPath).size(), 3u);
  const auto records = logs.records();
  // One record for each failed read; the assertion also guards the access to the first record
  // below.
  ASSERT_EQ(records.size(), 2u);
  for (const auto& record : records) {
    EXPECT_EQ(record.log, "Could not load supported languages from index.json");
    EXPECT_EQ(record.level, PrintableLog::Level::error);
    EXPECT_EQ(record.labels, std::vector<LoggerLabel>{LoggerLabel::core});
    EXPECT_TRUE(record.error);
  }
  try {
    // The first record belongs to the 503. An error of any other type would pass this handler and
    // fail the test.
    std::rethrow_exception(records[0].error);
  } catch (const CDNTranslationError& error) {
    EXPECT_EQ(error.kind(), CDNTranslationError::Kind::notFound);
  }
}

TEST_F(ContentHostTest, AModuleFileGivesItsTextsUnderTheirDottedPaths) {
  const auto french = initialised("common", "fr");
  EXPECT_EQ(french->getTranslation("common.generic.exit"), "Quitter");
  // Nested object names are joined with dots, here through five levels.
  EXPECT_EQ(french->getTranslation("common.permissions.primer.video.title"),
            "Autoriser l\u2019accès à la caméra");
  // This path names an object, not a text, so there is nothing to return.
  EXPECT_EQ(french->getTranslation("common.generic"), std::nullopt);
  // Keys are compared letter for letter, unlike locale identifiers.
  EXPECT_EQ(french->getTranslation("COMMON.generic.exit"), std::nullopt);
  EXPECT_EQ(paths(), std::vector<std::string>{"/capture/i18n/common/fr.min.json"});
  EXPECT_TRUE(logs.records().empty());
}

TEST_F(ContentHostTest, AnEmptyNameAtTheTopLeavesNoPrefix) {
  // A dot is added only after a prefix that is not empty. Under "" the name "a" stays "a", not
  // ".a"; under "b" the empty name still gets its dot and becomes "b.".
  service.script("GET", "/capture/i18n/document/de.min.json",
                 {sandbox::ScriptedResponse(200, R"({"": {"a": "x"}, "b": {"": "y"}})")});
  const auto provider = initialised("document", "de");
  EXPECT_EQ(provider->getTranslation("a"), "x");
  EXPECT_EQ(provider->getTranslation("b."), "y");
}

TEST_F(ContentHostTest, ModulesTheHostDoesNotServeRequestNothing) {
  const auto provider = initialised("unknownModule", "fr");
  // The host does have this text in its common file for fr, so the missing value shows that no
  // other module's file stands in.
  EXPECT_EQ(provider->getTranslation("common.generic.exit"), std::nullopt);
  EXPECT_TRUE(service.requests().empty());
  EXPECT_TRUE(logs.records().empty());
  initialised("motion", "fr");
  initialised("faceMotion", "fr");
  // The module name goes into the path with its case unchanged, as faceMotion shows.
  EXPECT_EQ(paths(), (std::vector<std::string>{"/capture/i18n/motion/fr.min.json",
                                               "/capture/i18n/faceMotion/fr.min.json"}));
}

// One fault: the answer the service gives, the message expected in the log and the type of error
// expected with it. The name becomes part of the test's name.
struct FaultRow {
  std::string name;
  sandbox::ScriptedResponse answer;
  std::string message;                            // with {url} for the file's address
  std::optional<CDNTranslationError::Kind> kind;  // else the parser's or transport's error
};

// The fixture already derives from the googletest base class, so only the parameter interface is
// added.
class ContentHostFaultTest : public ContentHostTest,
                             public ::testing::WithParamInterface<FaultRow> {};

TEST_P(ContentHostFaultTest, LeavesTheProviderEmptyAndLogsWhatHappened) {
  const auto& row = GetParam();
  const std::string path = "/capture/i18n/document/fr.min.json";
  service.script("GET", path, {row.answer});
  platform::URLSessionConfiguration configuration;
  // Far shorter than the ten seconds of the silent row, so that row ends by timeout and the suite
  // stays quick.
  configuration.timeoutIntervalForRequest = std::chrono::milliseconds(300);
  // This must come before the provider is made, because the factory copies the session pointer it
  // finds. Done later, the short timeout would have no effect.
  session = std::make_shared<platform::URLSession>(configuration);

  const auto provider = initialised("document", "fr");
  EXPECT_EQ(provider->getTranslation("document.title"), std::nullopt);
  const auto records = logs.records();
  // Exactly one record is expected. A fatal assertion is needed because the first record is read
  // below.
  ASSERT_EQ(records.size(), 1u);
  std::string message = row.message;
  // Only the first placeholder is replaced, five characters long. Rows without one, such as the
  // 404, keep their message as written.
  if (auto at = message.find("{url}"); at != std::string::npos) {
    message.replace(at, 5, service.baseURL() + path);
  }
  EXPECT_EQ(records[0].log, message);
  EXPECT_EQ(records[0].level, PrintableLog::Level::error);
  // Rethrowing a null exception pointer is undefined behaviour, so an absent error has to end the
  // test here.
  ASSERT_TRUE(records[0].error);
  try {
    std::rethrow_exception(records[0].error);
  } catch (const CDNTranslationError& error) {
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(row.kind.has_value()) << error.what();
    EXPECT_EQ(error.kind(), *row.kind);
  } catch (const std::exception& error) {
    // Reached by errors of the parser or the transport. A row that names a kind fails here, with
    // the text of the error it got instead.
    EXPECT_FALSE(row.kind.has_value()) << error.what();
  }
}

// The message tells the stages apart. A bad status names module, locale and status; JSON that is
// no object has a message of its own; a body that does not parse, a value that is no text and a
// timeout share the general one. In NumberDeepInside a single number at b.c.d fails the load,
// although "a" is a proper text.
INSTANTIATE_TEST_SUITE_P(
    Faults, ContentHostFaultTest,
    ::testing::Values(FaultRow{"Missing", sandbox::ScriptedResponse(404),
                               "No CDN translations for module document and locale fr, status 404",
                               CDNTranslationError::Kind::notFound},
                      FaultRow{"ServerError", sandbox::ScriptedResponse(500),
                               "No CDN translations for module document and locale fr, status 500",
                               CDNTranslationError::Kind::notFound},
                      FaultRow{"NotJSON", sandbox::ScriptedResponse(200, "<html>"),
                               "Failed to load CDN translations from {url}", std::nullopt},
                      FaultRow{"TopLevelArray", sandbox::ScriptedResponse(200, R"(["a"])"),
                               "CDN translations at {url} are not a JSON object",
                               CDNTranslationError::Kind::wrongJsonFormat},
                      FaultRow{
                          "NumberDeepInside",
                          sandbox::ScriptedResponse(200, R"({"a": "x", "b": {"c": {"d": 1}}})"),
                          "Failed to load CDN translations from {url}",
                          CDNTranslationError::Kind::wrongJsonType},
                      FaultRow{"Null", sandbox::ScriptedResponse(200, R"({"a": null})"),
                               "Failed to load CDN translations from {url}",
                               CDNTranslationError::Kind::wrongJsonType},
                      FaultRow{"Boolean", sandbox::ScriptedResponse(200, R"({"a": true})"),
                               "Failed to load CDN translations from {url}",
                               CDNTranslationError::Kind::wrongJsonType},
                      FaultRow{"Array", sandbox::ScriptedResponse(200, R"({"a": ["x"]})"),
                               "Failed to load CDN translations from {url}",
                               CDNTranslationError::Kind::wrongJsonType},
                      FaultRow{"SilentUntilTheIdleTimeout",
                               sandbox::ScriptedResponse(200, "{}", std::chrono::seconds(10)),
                               "Failed to load CDN translations from {url}", std::nullopt}),
    kit::testing::RowName());

TEST_F(ContentHostTest, AnEmptyFileIsNoFault) {
  service.script("GET", "/capture/i18n/document/fr.min.json",
                 {sandbox::ScriptedResponse(200, "{}")});
  // An object without members is still a valid file, so it gives no texts and logs nothing.
  initialised("document", "fr");
  EXPECT_TRUE(logs.records().empty());
}

TEST_F(ContentHostTest, WithoutAnAddressNothingIsRequestedAndTheFaultIsLogged) {
  const CDNProviderFactory cdn(
      logs.logger(), std::make_shared<URLSessionTranslationDataFetcher>(session), std::nullopt);
  // Without an address the index cannot be read, which counts as not supported and is logged like
  // any other failed read.
  EXPECT_FALSE(cdn.isLocaleSupported(CorvaneLocale("fr"), {}));
  // The message for the module file then shows the bare path, as there is no host to put in front.
  cdn.create("common", CorvaneLocale("fr"))->initialise({});
  EXPECT_EQ(logs.messages(),
            (std::vector<std::string>{"Could not load supported languages from index.json",
                                      "Could not build a CDN translations URL from "
                                      "/capture/i18n/common/fr.min.json"}));
  EXPECT_TRUE(service.requests().empty());
}

TEST_F(ContentHostTest, OutsideNamesNeverLeaveTheTranslationsFolder) {
  // "../x" as the language: no file is asked for.
  initialised("common", "../x");
  // The language goes into the file name unescaped, so the address contains ".." and is turned
  // down before a request is made.
  EXPECT_EQ(logs.messages(),
            std::vector<std::string>{"Could not build a CDN translations URL from " +
                                     service.baseURL() + "/capture/i18n/common/../x.min.json"});
  try {
    std::rethrow_exception(logs.records()[0].error);
  } catch (const CDNTranslationError& error) {
    // The kind differs from that of a missing file, so a refused address can be told from a 404.
    EXPECT_EQ(error.kind(), CDNTranslationError::Kind::incorrectURL);
  }
  // "../x" as a module name is no module the host serves.
  initialised("../x", "fr");
  // "../x" in the index is only compared, never requested.
  service.script("GET", kIndexPath, {sandbox::ScriptedResponse(200, R"(["../x", "fr"])")});
  const auto cdn = factory();
  // "../X" normalises to "../x", which the scripted index lists, so the locale counts as
  // supported.
  EXPECT_TRUE(cdn->isLocaleSupported(CorvaneLocale("../X"), {}));
  // Being listed in the index does not help: the address is still refused when the file is loaded.
  cdn->create("common", CorvaneLocale("../X"))->initialise({});
  for (const auto& path : paths()) EXPECT_TRUE(path.starts_with("/capture/i18n/")) << path;
  // The prefix check alone would accept a path with ".." further on. The exact list shows that
  // none of the three loads above sent a request.
  EXPECT_EQ(paths(), std::vector<std::string>{kIndexPath});
}

TEST_F(ContentHostTest, TheLocalServiceServesOnlyFilesOfItsFolder) {
  TemporaryFolder folder;
  folder.write("translations/index.json", R"(["fr"])");
  folder.write("secret.json", R"({"a": "secret"})");
  // The served folder is the subfolder, so secret.json lies right beside it, one step up.
  service.setTranslationsFolder((folder.path() / "translations").string());
  const auto get = [&](const std::string& path) {
    // Sends a real request and gives back only the status. The address is dereferenced unchecked,
    // so the path must form a valid URL.
    return session->data(*platform::URL::fromString(service.baseURL() + path)).second.statusCode;
  };
  // Shows that the folder is being served, so the 404 answers below cannot come from a wrong
  // folder.
  EXPECT_EQ(get("/capture/i18n/index.json"), 200);
  // %2E stands for a dot and %2F for a slash. Once decoded, each of the three paths leads to
  // secret.json; the last climbs two steps because it starts in common.
  EXPECT_EQ(get("/capture/i18n/%2E%2E/secret.json"), 404);
  EXPECT_EQ(get("/capture/i18n/..%2Fsecret.json"), 404);
  EXPECT_EQ(get("/capture/i18n/common/..%2F..%2Fsecret.json"), 404);
}

TEST(ContentHostAddressTest, IsASettingOfAnHTTPSHostOrThisMachine) {
  platform::testing::ScopedEnvironment environment;
  // Sets the variable and reads the address again. The differing results below also show that the
  // setting is not kept from the first read.
  const auto address = [&](std::optional<std::string> value) {
    environment.set("KIT_CONTENT_HOST_URL", std::move(value));
    return contentHostAddress();
  };
  EXPECT_EQ(address(std::nullopt), std::nullopt);
  // The closing slash is dropped, because the paths appended to the address begin with one.
  EXPECT_EQ(address("https://content.example/"), "https://content.example");
  // Plain http is accepted for the loopback address but refused for the other host below.
  EXPECT_EQ(address("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
  EXPECT_EQ(address("http://content.example"), std::nullopt);
  // A query would end up in front of the appended path, so such an address is refused.
  EXPECT_EQ(address("https://content.example?x"), std::nullopt);
  EXPECT_EQ(address("content.example"), std::nullopt);
}

// The whole chain, as start-up registers it, for fr_CA.
TEST_F(ContentHostTest, TheChainForFrenchCanadianTakesEachSourceInTurn) {
  TemporaryFolder folder;
  platform::testing::ScopedEnvironment environment;
  // The test writes nothing under "app", so the main bundle adds no texts of its own.
  environment.set("KIT_MAIN_BUNDLE_PATH", (folder.path() / "app").string());
  environment.set("KIT_RESOURCES_PATH", (folder.path() / "resources").string());
  // The kit's French texts of the document module only.
  folder.write(
      "resources/UmbrixTranslations_TranslationsDocumentFr.bundle/fr.lproj/Localizable.json",
      R"json({"document_title": "Document (bundle)", "common_generic_cancel": "Annuler (bundle)"})json");
  service.script(
      "GET", "/capture/i18n/common/fr_CA.min.json",
      {sandbox::ScriptedResponse(
          200,
          R"json({"common": {"generic": {"exit": "Sortir (host)", "back": "Retour (host)"}}})json")});

  // The two locales share one key, so the test can tell the regional override from the one of the
  // plain language.
  const TranslationOverrides overrides{
      {"fr_CA", {{"common.generic.exit", "Sortir (override fr_CA)"}}},
      {"fr",
       {{"common.generic.exit", "Quitter (override fr)"},
        {"common.generic.cancel", "Annuler (override fr)"}}}};
  // The order of the sources is their precedence: overrides, bundles, host. The first two are
  // wrapped to fall back from fr_CA to fr; the host is not, so it is asked for fr_CA files only.
  I18N i18n(
      {std::make_shared<RegionlessLocaleFallbackTranslationProviderFactory>(
           std::make_shared<OverriddenTranslationProviderFactory>(overrides)),
       std::make_shared<RegionlessLocaleFallbackTranslationProviderFactory>(
           std::make_shared<LocalTranslationProviderFactory>(std::make_shared<BundleLocator>())),
       factory()},
      std::make_shared<SupportedCorvaneLocalesProvider>(
          CorvaneLocale("en_US"), CorvaneLocale("fr-CA"), defaultSDKLocale(),
          std::make_shared<testing::FixedPreferredLocalizations>(std::vector<std::string>{}),
          std::vector<CorvaneLocale>{}),
      defaultSDKLocale());
  // Every text below depends on this locale, so the test stops if another one was chosen.
  ASSERT_EQ(i18n.displayedLocale({}).identifier(), "fr_CA");

  const auto common = i18n.moduleTranslations("common", {});
  EXPECT_EQ(common->getTranslation("common.generic.exit"), "Sortir (override fr_CA)");
  // The fr_CA overrides lack this key, so the override for fr answers.
  EXPECT_EQ(common->getTranslation("common.generic.cancel"), "Annuler (override fr)");
  // No bundle holds the common module's French texts: the host answers.
  EXPECT_EQ(common->getTranslation("common.generic.back"), "Retour (host)");
  // A key found in no source is shown as itself.
  EXPECT_EQ(common->getTranslation("common.footer.branding"), "common.footer.branding");

  const auto document = i18n.moduleTranslations("document", {});
  // The bundle has a text for this key too, but the overrides come first.
  EXPECT_EQ(document->getTranslation("common.generic.cancel"), "Annuler (override fr)");
  // The bundle's keys use underscores, so document.title is looked up as document_title.
  EXPECT_EQ(document->getTranslation("document.title"), "Document (bundle)");
  // A found bundle answers every key: the host is never reached.
  EXPECT_EQ(document->getTranslation("document.missing"), "document_missing");
  // The host has no French Canadian document texts; start-up goes on.
  EXPECT_EQ(logs.messages(),
            std::vector<std::string>{
                "No CDN translations for module document and locale fr_CA, status 404"});
}

TEST_F(ContentHostTest, OverlappingFirstCallsShareTheIndexSafely) {
  const auto cdn = factory();
  I18N i18n({cdn},
            std::make_shared<SupportedCorvaneLocalesProvider>(
                CorvaneLocale("en_US"), CorvaneLocale("de"), defaultSDKLocale(),
                std::make_shared<testing::FixedPreferredLocalizations>(std::vector<std::string>{}),
                std::vector<CorvaneLocale>{}),
            defaultSDKLocale());
  std::vector<std::string> results(6);
  {
    // The threads join when this vector is destroyed at the end of the block, so the results are
    // complete before they are read.
    std::vector<std::jthread> callers;
    for (std::size_t i = 0; i < results.size(); ++i) {
      // The index is captured by value because the loop goes on changing it. Each thread writes to
      // its own slot, so the results need no lock.
      callers.emplace_back([&, i] {
        if (i % 3 == 0) results[i] = i18n.displayedLocale({}).identifier();
        if (i % 3 == 1)
          results[i] = i18n.moduleTranslations("common", {})->getTranslation("common.generic.exit");
        if (i % 3 == 2)
          results[i] = cdn->isLocaleSupported(CorvaneLocale("fr"), {}) ? "fr" : "none";
      });
    }
  }
  for (std::size_t i = 0; i < results.size(); ++i) {
    // Slots 0 and 3 hold the displayed locale, 1 and 4 a German text, 2 and 5 the direct answer
    // for fr.
    EXPECT_EQ(results[i], (std::vector<std::string>{"de", "Beenden", "fr"})[i % 3]);
  }
  // First calls that overlap may each read the index before one result is kept, so the test sets
  // an upper limit instead of expecting one request.
  EXPECT_LE(service.requests(kIndexPath).size(), results.size());
  EXPECT_TRUE(logs.records().empty());
}

}  // namespace
}  // namespace core
