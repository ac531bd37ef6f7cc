// The chain of translation sources: the integrator's texts, the region-less
// fallback, the kit's bundles on real folders, and the content host served by
// the local service over loopback.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

#include "Core/configuration/bundle_locator.h"
#include "Core/configuration/cdn_translation_provider.h"
#include "Core/configuration/i18n.h"
#include "Core/configuration/local_translation_provider.h"
#include "Core/configuration/module_translations.h"
#include "Core/configuration/overridden_translation_provider.h"
#include "Core/configuration/regionless_locale_fallback_translation_provider.h"
#include "Core/configuration/tests/configuration_test_support.h"
#include "Core/configuration/translation_provider_registry.h"
#include "platform/environment/tests/scoped_environment.h"
#include "tools/sandbox-service/sandbox_service.h"
#include "translation-keys/common_translations.h"

namespace core {
namespace {

using testing::ScriptedTranslationFactory;
using testing::TemporaryFolder;

// Builds a provider the way a chain would and initialises it before handing it out, so a test can
// read texts straight away. The empty stop token has no stop state and never asks for a stop; an
// exception from initialise goes through to the calling test.
std::shared_ptr<TranslationProviding> providerOf(const TranslationProviderFactory& factory,
                                                 const std::string& module, const char* locale) {
  auto provider = factory.create(module, CorvaneLocale(locale));
  provider->initialise({});
  return provider;
}

// Both sources hold "a", so its answer depends on their order alone. "b" is missing from the
// first, whose empty answer passes the question on to the second. When the list runs out, the key
// comes back unchanged, dots included.
TEST(ModuleTranslationsTest, TheFirstAnswerWinsAndAKeyNobodyHasShowsItself) {
  ScriptedTranslationFactory first({{"fr", {{"a", "first a"}}}});
  ScriptedTranslationFactory second({{"fr", {{"a", "second a"}, {"b", "second b"}}}});
  const ModuleTranslations translations(
      {providerOf(first, "common", "fr"), providerOf(second, "common", "fr")});
  EXPECT_EQ(translations.getTranslation("a"), "first a");
  EXPECT_EQ(translations.getTranslation("b"), "second b");
  EXPECT_EQ(translations.getTranslation("common.missing"), "common.missing");
  // An empty chain takes the same path as a key that no source has: the caller gets a visible key,
  // not an error.
  EXPECT_EQ(ModuleTranslations({}).getTranslation("common.generic.exit"), "common.generic.exit");
}

TEST(TranslationProviderRegistryTest, KeepsFactoriesInOrderAndTwiceWhenRegisteredTwice) {
  TranslationProviderRegistry registry;
  // The two factories have equal, empty content. Only their addresses tell them apart, which is
  // what comparing shared pointers looks at.
  auto a = std::make_shared<ScriptedTranslationFactory>(
      std::map<std::string, std::map<std::string, std::string>>{});
  auto b = std::make_shared<ScriptedTranslationFactory>(
      std::map<std::string, std::map<std::string, std::string>>{});
  registry.registerFactory(a);
  registry.registerFactory(b);
  registry.registerFactory(a);
  EXPECT_EQ(registry.factories,
            (std::vector<std::shared_ptr<TranslationProviderFactory>>{a, b, a}));
}

// The integrator's texts.

const TranslationOverrides kOverrides{
    {"fr", {{"common.generic.exit", "Quitter (fr)"}, {"common.generic.cancel", "Annuler (fr)"}}},
    {"fr-ca", {{"common.generic.exit", "Quitter (fr_CA)"}}},
    {"de_DE", {{"permissions.primer.video.title", "Ohne ersten Teil"}}}};

// The table's keys and the locale asked for are both normalised before they are compared, so the
// entry written "fr-ca" answers for "FR_ca".
TEST(OverriddenTranslationsTest, ServeTheirLanguagesWhateverTheSpelling) {
  const OverriddenTranslationProviderFactory factory(kOverrides);
  EXPECT_TRUE(factory.isLocaleSupported(CorvaneLocale("FR_ca"), {}));
  EXPECT_TRUE(factory.isLocaleSupported(CorvaneLocale("de-de"), {}));
  // Normalising changes the spelling but drops nothing: an entry for de_DE does not serve plain
  // de.
  EXPECT_FALSE(factory.isLocaleSupported(CorvaneLocale("de"), {}));
  EXPECT_FALSE(OverriddenTranslationProviderFactory({}).isLocaleSupported(CorvaneLocale("fr"), {}));

  const auto provider = providerOf(factory, "document", "fr_CA");
  // The module plays no part: keys are whole dotted keys.
  EXPECT_EQ(provider->getTranslation("common.generic.exit"), "Quitter (fr_CA)");
  // The fr entry does have a cancel text, yet an fr_CA provider does not borrow it. Going from a
  // region to its language is left to the region-less wrapper.
  EXPECT_EQ(provider->getTranslation("common.generic.cancel"), std::nullopt);
  // An override is found only under the exact key it was written with. This one was entered
  // without its leading "common", and the lookup does not add or strip that segment.
  EXPECT_EQ(providerOf(factory, "common", "de_DE")
                ->getTranslation("common.permissions.primer.video.title"),
            std::nullopt);
}

// Both spellings end up as one language. The merge works key by key: "a" is in both and takes the
// en_GB text, while "b" survives from en-GB although the other entry lacks it.
TEST(OverriddenTranslationsTest, LanguagesThatNormaliseAlikeAreMerged) {
  const OverriddenTranslationProviderFactory factory(
      {{"en-GB", {{"a", "from en-GB"}, {"b", "only en-GB"}}}, {"en_GB", {{"a", "from en_GB"}}}});
  const auto provider = providerOf(factory, "common", "en_GB");
  EXPECT_EQ(provider->getTranslation("a"), "from en_GB");
  EXPECT_EQ(provider->getTranslation("b"), "only en-GB");
}

// The region-less fallback.

struct RegionlessRow {
  std::string name;
  // The identifier handed to the factory, as an application would show it.
  std::string displayed;
  bool supported;
};

class RegionlessSupportTest : public ::testing::TestWithParam<RegionlessRow> {};

// The wrapped source serves exactly fr and pt_BR. A locale counts as supported when it is served
// itself or when its bare language is: fr_CA is not served, so fr is asked and says yes; pt_PT
// leads to pt, which is not served, so the answer is no.
TEST_P(RegionlessSupportTest, AsksForTheLanguageAloneWhenTheLocaleIsNotServed) {
  const RegionlessLocaleFallbackTranslationProviderFactory factory(
      std::make_shared<OverriddenTranslationProviderFactory>(
          TranslationOverrides{{"fr", {{"k", "fr"}}}, {"pt_BR", {{"k", "pt_BR"}}}}));
  EXPECT_EQ(factory.isLocaleSupported(CorvaneLocale(GetParam().displayed), {}),
            GetParam().supported);
}

// The fallback only goes from the specific to the general, so pt does not find pt_BR, and pt_PT
// does not reach its sibling. A script is dropped just as a region is: fr_Latn leads to fr.
INSTANTIATE_TEST_SUITE_P(Locales, RegionlessSupportTest,
                         ::testing::Values(RegionlessRow{"RegionOfAServedLanguage", "fr_CA", true},
                                           RegionlessRow{"TheLanguageItself", "fr", true},
                                           RegionlessRow{"LanguageOfAServedRegion", "pt", false},
                                           RegionlessRow{"AnotherRegion", "pt_PT", false},
                                           RegionlessRow{"ScriptOfAServedLanguage", "fr_Latn",
                                                         true},
                                           RegionlessRow{"NoLanguageCode", "419", false}),
                         kit::testing::RowName());

// The fallback is decided for each key, not once for the locale: "a" is in both and comes from
// fr_CA, "b" only exists in fr, and "c" is in neither and stays empty so that a later source can
// answer. To the outside the pair appears as the full locale.
TEST(RegionlessFallbackTest, AnswersFromTheFullLocaleThenFromItsLanguage) {
  const RegionlessLocaleFallbackTranslationProviderFactory factory(
      std::make_shared<ScriptedTranslationFactory>(
          std::map<std::string, std::map<std::string, std::string>>{
              {"fr_CA", {{"a", "fr_CA a"}}}, {"fr", {{"a", "fr a"}, {"b", "fr b"}}}}));
  const auto provider = providerOf(factory, "common", "fr_CA");
  EXPECT_EQ(provider->module(), "common");
  EXPECT_EQ(provider->locale(), CorvaneLocale("fr_CA"));
  EXPECT_EQ(provider->getTranslation("a"), "fr_CA a");
  EXPECT_EQ(provider->getTranslation("b"), "fr b");
  EXPECT_EQ(provider->getTranslation("c"), std::nullopt);
  // A bare language has nothing left to drop. An empty result, not the same locale again, tells
  // the caller that there is no second locale to ask.
  EXPECT_EQ(
      RegionlessLocaleFallbackTranslationProviderFactory::regionlessLocale(CorvaneLocale("fr")),
      std::nullopt);
}

// A provider whose initialisation fails at once or waits to be stopped.
class ControlledProvider : public TranslationProviding {
 public:
  // succeed returns at once, fail throws at once, and waitForStop blocks until its token is
  // stopped and then throws as well.
  enum class Behaviour { succeed, fail, waitForStop };
  ControlledProvider(const char* locale, Behaviour behaviour)
      : locale_(locale), behaviour_(behaviour) {}

  const std::string& module() const override { return module_; }
  const CorvaneLocale& locale() const override { return locale_; }
  // Each error message begins with the locale, so a test that runs two of these providers can tell
  // whose failure it received.
  void initialise(std::stop_token stopToken) override {
    if (behaviour_ == Behaviour::fail) throw std::runtime_error(locale_.identifier() + " failed");
    if (behaviour_ == Behaviour::waitForStop) {
      std::mutex mutex;
      // Nothing ever notifies this variable. The wait that takes a stop token is woken by the stop
      // request itself, and returns immediately if the request came before the wait began. As the
      // predicate is always false, a stray wake-up does not end the wait.
      std::condition_variable_any stopped;
      std::unique_lock lock(mutex);
      // The time is a guard against hanging, never a measure.
      stopped.wait_for(lock, stopToken, std::chrono::seconds(20), [] { return false; });
      // Recorded after the wait and before the throw. It is true when a stop ended the wait and
      // false when the time ran out; the exception is the same in both cases, so only this flag
      // separates them.
      sawStopRequest = stopToken.stop_requested();
      throw std::runtime_error(locale_.identifier() + " was stopped");
    }
  }
  std::optional<std::string> getTranslation(const std::string&) const override {
    return std::nullopt;
  }

  // Atomic because initialise may run on another thread than the test that reads the flag.
  std::atomic<bool> sawStopRequest{false};

 private:
  std::string module_ = "common";
  CorvaneLocale locale_;
  Behaviour behaviour_;
};

using Behaviour = ControlledProvider::Behaviour;

// Passes only if both initialisations run at the same time. Were the full locale run first, its
// failure would keep the other from starting; were the region-less one first, it would sit out its
// whole wait without seeing a stop.
TEST(RegionlessFallbackTest, AFailingFullLocaleStopsTheRegionlessOneAndIsReported) {
  auto full = std::make_shared<ControlledProvider>("fr_CA", Behaviour::fail);
  auto regionless = std::make_shared<ControlledProvider>("fr", Behaviour::waitForStop);
  RegionlessLocaleFallbackTranslationProvider provider(full, regionless);
  try {
    // The caller's token is empty, so the stop that the region-less provider sees has to come from
    // the fallback provider itself.
    provider.initialise({});
    FAIL() << "the full locale's failure must be passed on";
  } catch (const std::runtime_error& error) {
    // Both providers throw here. The one reported must be the cause, not the "fr was stopped" that
    // follows from it.
    EXPECT_STREQ(error.what(), "fr_CA failed");
  }
  // Reading the flag right after the call also requires that initialise waits for the region-less
  // work to end before it throws.
  EXPECT_TRUE(regionless->sawStopRequest);
}

// A working full locale does not hide a failure of its fallback: the pair is initialised only when
// both are.
TEST(RegionlessFallbackTest, TheRegionlessFailureIsReportedWhenTheFullLocaleSucceeds) {
  RegionlessLocaleFallbackTranslationProvider provider(
      std::make_shared<ControlledProvider>("fr_CA", Behaviour::succeed),
      std::make_shared<ControlledProvider>("fr", Behaviour::fail));
  EXPECT_THROW(provider.initialise({}), std::runtime_error);
  RegionlessLocaleFallbackTranslationProvider fine(
      std::make_shared<ControlledProvider>("fr_CA", Behaviour::succeed),
      std::make_shared<ControlledProvider>("fr", Behaviour::succeed));
  EXPECT_NO_THROW(fine.initialise({}));
}

// The full locale succeeds and so gives no reason to stop the other. The stop can only come from
// the caller's token, passed on to the region-less initialisation.
TEST(RegionlessFallbackTest, TheCallersStopReachesTheRegionlessInitialisation) {
  auto regionless = std::make_shared<ControlledProvider>("fr", Behaviour::waitForStop);
  RegionlessLocaleFallbackTranslationProvider provider(
      std::make_shared<ControlledProvider>("fr_CA", Behaviour::succeed), regionless);
  std::stop_source stop;
  // The request may arrive before or after initialise starts waiting; both orders give the same
  // result because a stop request stays set. The thread is declared after the stop source, so it
  // is joined before the source is destroyed.
  std::jthread stopper([&] { stop.request_stop(); });
  EXPECT_THROW(provider.initialise(stop.get_token()), std::runtime_error);
  EXPECT_TRUE(regionless->sawStopRequest);
}

// The kit's bundles, on real folders.

class BundleTranslationsTest : public ::testing::Test {
 protected:
  // Points both places the locator searches at folders inside the temporary one, and creates them
  // empty so that a test starts with no bundle at all.
  void SetUp() override {
    environment.set("KIT_MAIN_BUNDLE_PATH", (folder.path() / "app").string());
    environment.set("KIT_RESOURCES_PATH", (folder.path() / "resources").string());
    std::filesystem::create_directories(folder.path() / "app");
    std::filesystem::create_directories(folder.path() / "resources");
  }

  // Writes one language's table into a bundle. The language becomes the folder name exactly as
  // given, so "pt-BR" makes pt-BR.lproj; where picks "resources" or "app".
  void table(const std::string& bundle, const std::string& language, const std::string& json,
             const std::string& where = "resources") {
    folder.write(where + "/" + bundle + "/" + language + ".lproj/Localizable.json", json);
  }

  // Declared before the environment, so it is destroyed after it: the variables stop pointing here
  // before the folder object goes.
  TemporaryFolder folder;
  platform::testing::ScopedEnvironment environment;
  // Built with the fixture, before SetUp sets the variables. The tests therefore rely on the
  // locator reading the paths when it is asked, not when it is constructed.
  std::shared_ptr<BundleLocator> locator = std::make_shared<BundleLocator>();
};

// Each step adds a bundle that outranks the one found before, so the expectations climb the search
// order from its last place to its first. One locator is used throughout, so an earlier result
// must not be remembered.
TEST_F(BundleTranslationsTest, SearchesModuleBundlesThenTheFullOneInResourcesThenTheApplication) {
  const auto found = [&](const std::string& language, std::vector<std::string> modules) {
    auto bundle = locator->getTranslationsBundle(language, modules);
    return bundle ? std::filesystem::relative(bundle->bundlePath(), folder.path()).string()
                  : std::string("none");
  };
  EXPECT_EQ(found("en", {"common"}), "none");
  table("UmbrixTranslations_TranslationsFull.bundle", "en", "{}", "app");
  EXPECT_EQ(found("en", {"common"}), "app/UmbrixTranslations_TranslationsFull.bundle");
  // A bundle's name joins module and locale, each with a capital first letter and the rest in
  // lower case: "common" and "fr_CA" give CommonFr_ca. Within one place such a bundle comes before
  // the full one.
  table("UmbrixTranslations_TranslationsCommonFr_ca.bundle", "fr", "{}", "app");
  EXPECT_EQ(found("fr_CA", {"common"}), "app/UmbrixTranslations_TranslationsCommonFr_ca.bundle");
  // The place outweighs the name: the full bundle in resources beats the application's own module
  // bundle. It is chosen although it holds only an en table, so finding a bundle does not promise
  // the language asked for.
  table("UmbrixTranslations_TranslationsFull.bundle", "en", "{}");
  EXPECT_EQ(found("fr_CA", {"common"}), "resources/UmbrixTranslations_TranslationsFull.bundle");
  // No bundle for "common" exists in resources, so the next module in the list is tried before the
  // full bundle. "facePhoto" becomes Facephoto.
  table("UmbrixTranslations_TranslationsFacephotoFr_ca.bundle", "fr", "{}");
  EXPECT_EQ(found("fr_CA", {"common", "facePhoto"}),
            "resources/UmbrixTranslations_TranslationsFacephotoFr_ca.bundle");
}

TEST_F(BundleTranslationsTest, AFoundBundleAnswersEveryKeyAndNoBundleAnswersNone) {
  const CorvaneLocale english("en_US");
  // Used without being initialised. The same provider finds nothing at first and answers once the
  // table is written, so it looks for its bundle at each question.
  const LocalTranslationProvider provider("common", english, locator);
  EXPECT_EQ(provider.getTranslation("common.generic.exit"), std::nullopt);
  table("UmbrixTranslations_TranslationsFull.bundle", "en", R"({"common_generic_exit": "Exit"})");
  EXPECT_EQ(provider.getTranslation("common.generic.exit"), "Exit");
  // With a bundle present, a key missing from its table comes back with underscores, not as an
  // empty answer. In a chain where the first answer wins, sources placed after this one are then
  // not asked.
  EXPECT_EQ(provider.getTranslation("common.generic.cancel"), "common_generic_cancel");
}

// Support depends on the languages the bundle lists, not on a bundle being found. The folder pt-BR
// matches pt_BR, whereas en_US is refused although en is there, because this factory does not drop
// the region itself.
TEST_F(BundleTranslationsTest, ALocaleIsServedWhenTheBundleListsIt) {
  const LocalTranslationProviderFactory factory(locator);
  EXPECT_FALSE(factory.isLocaleSupported(CorvaneLocale("en"), {}));
  table("UmbrixTranslations_TranslationsFull.bundle", "en", "{}");
  table("UmbrixTranslations_TranslationsFull.bundle", "pt-BR", "{}");
  EXPECT_TRUE(factory.isLocaleSupported(CorvaneLocale("en"), {}));
  EXPECT_TRUE(factory.isLocaleSupported(CorvaneLocale("pt_BR"), {}));
  EXPECT_FALSE(factory.isLocaleSupported(CorvaneLocale("en_US"), {}));
  EXPECT_FALSE(factory.isLocaleSupported(CorvaneLocale("fr"), {}));
}

// The user's language is German and a German table exists, so a lookup that followed the user's
// settings would give "Beenden". The fr_CA provider must read the fr table instead.
TEST_F(BundleTranslationsTest, TheBundleOfTheLanguageIsReadWhateverTheUsersLanguage) {
  // LANGUAGE would take precedence over LC_ALL in the usual order, so an inherited value could
  // change which language the user appears to have.
  environment.set("LANGUAGE", std::nullopt);
  environment.set("LC_ALL", "de_DE.UTF-8");
  table("UmbrixTranslations_TranslationsFull.bundle", "fr",
        R"({"common_generic_exit": "Quitter"})");
  table("UmbrixTranslations_TranslationsFull.bundle", "de",
        R"({"common_generic_exit": "Beenden"})");
  EXPECT_EQ(LocalTranslationProvider("common", CorvaneLocale("fr_CA"), locator)
                .getTranslation("common.generic.exit"),
            "Quitter");
}

// The folders really exist and hold a readable table, so an empty result shows that the name was
// refused, not that the file was missing. The language and the module are tried separately, since
// both become part of the path.
TEST_F(BundleTranslationsTest, NamesThatWouldLeaveTheFolderOpenNothing) {
  // "../x" as a language or a module would name these folders.
  folder.write(
      "resources/UmbrixTranslations_TranslationsCommon../x.bundle/en.lproj/Localizable.json",
      R"({"common_generic_exit": "Escaped"})");
  folder.write(
      "resources/UmbrixTranslations_Translations../escape/xEn.bundle/en.lproj/Localizable.json",
      R"({"common_generic_exit": "Escaped"})");
  EXPECT_EQ(locator->getTranslationsBundle("../x", std::vector<std::string>{"common"}),
            std::nullopt);
  EXPECT_EQ(locator->getTranslationsBundle("en", std::vector<std::string>{"../escape/x"}),
            std::nullopt);
  // A refused name looks like a missing bundle to the provider: it gives no answer, not the
  // underscored key, so the next source still gets its turn.
  EXPECT_EQ(LocalTranslationProvider("common", CorvaneLocale("../x"), locator)
                .getTranslation("common.generic.exit"),
            std::nullopt);
  EXPECT_FALSE(
      LocalTranslationProviderFactory(locator).isLocaleSupported(CorvaneLocale("../x"), {}));
}

TEST(KitTranslationsTest, TheShippedEnglishTableHoldsThePrimerTexts) {
  platform::testing::ScopedEnvironment environment;
  // Cleared so that a path set in the surrounding environment cannot replace the kit's own
  // resources.
  environment.set("KIT_RESOURCES_PATH", std::nullopt);
  const auto translations = std::make_shared<ModuleTranslations>(
      std::vector<std::shared_ptr<TranslationProviding>>{std::make_shared<LocalTranslationProvider>(
          "common", CorvaneLocale("en_US"), std::make_shared<BundleLocator>())});
  const auto primer = lingoset::CommonTranslations::create(translations)->permissions()->primer();
  EXPECT_EQ(primer->audio()->title(), "Allow microphone access");
  EXPECT_EQ(primer->video()->button_enable(), "Enable camera");
  // The apostrophe is the typographic one, so a table written with the plain character would not
  // match.
  EXPECT_EQ(primer->video_audio()->body(),
            "We can\u2019t verify your identity without your camera and microphone.");
  // Every primer text the kit shows is there, none shows its key.
  for (const auto& node :
       {primer->audio()->title(), primer->audio()->subtitle(), primer->audio()->body(),
        primer->audio()->button_enable(), primer->video()->title(), primer->video()->subtitle(),
        primer->video()->body(), primer->video()->button_enable(), primer->video_audio()->title(),
        primer->video_audio()->subtitle(), primer->video_audio()->body(),
        primer->video_audio()->button_enable()}) {
    // A key absent from the table is returned with underscores, in the form common_generic_exit,
    // so this prefix in a text gives away a missing entry.
    EXPECT_EQ(node.find("common_"), std::string::npos) << node;
  }
  const auto generic = lingoset::CommonTranslations::create(translations)->generic();
  EXPECT_EQ(generic->exit(), "Exit");
}

}  // namespace
}  // namespace core
