// The displayed locale and the texts of each module: candidate locales, the
// choice among the sources, the cache of module texts and the language
// information reported with analytics.

#include "Core/configuration/i18n.h"

#include <gtest/gtest.h>

#include <thread>

#include "Core/configuration/displayed_locale_store.h"
#include "Core/configuration/language_info_helper.h"
#include "Core/configuration/localization_info_provider.h"
#include "Core/configuration/tests/configuration_test_support.h"
#include "platform/coding/json_encoder.h"
#include "platform/environment/process_info.h"
#include "platform/environment/tests/scoped_environment.h"

namespace core {
namespace {

using testing::FixedPreferredLocalizations;
using testing::ScriptedTranslationFactory;
using Texts = std::map<std::string, std::map<std::string, std::string>>;

// Turns locales into plain strings, so that a failed comparison prints something readable.
std::vector<std::string> identifiers(const std::vector<CorvaneLocale>& locales) {
  std::vector<std::string> found;
  for (const auto& locale : locales) found.push_back(locale.identifier());
  return found;
}

// Builds the candidate list from the integrator's locale, the application's languages and the
// device's locale, in that order of weight. An empty allowed list restricts nothing. The device's
// locale matters only when the application names no language, so its default stays out of most
// rows.
std::shared_ptr<SupportedCorvaneLocalesProvider> candidates(
    std::optional<std::string> integrator, std::vector<std::string> applicationLocalizations,
    std::vector<std::string> allowed = {}, std::string device = "it_IT") {
  std::vector<CorvaneLocale> allowedLocales;
  for (const auto& language : allowed) allowedLocales.emplace_back(language);
  return std::make_shared<SupportedCorvaneLocalesProvider>(
      CorvaneLocale(device),
      integrator ? std::optional<CorvaneLocale>(CorvaneLocale(*integrator)) : std::nullopt,
      defaultSDKLocale(),
      std::make_shared<FixedPreferredLocalizations>(std::move(applicationLocalizations)),
      std::move(allowedLocales));
}

// One case: the inputs, the candidates they should lead to and the locale finally shown.
struct DisplayedLocaleRow {
  std::string name;
  std::optional<std::string> integrator;
  std::vector<std::string> application;
  std::vector<std::string> allowed;
  std::vector<std::string> served;  // by the one source
  std::vector<std::string> expectedCandidates;
  std::string expectedDisplayed;
};

class DisplayedLocaleTest : public ::testing::TestWithParam<DisplayedLocaleRow> {};

TEST_P(DisplayedLocaleTest, IsTheFirstCandidateASourceServes) {
  const auto& row = GetParam();
  Texts texts;
  // An empty set of texts is enough, because the source only has to say that it serves the locale.
  for (const auto& locale : row.served) texts[locale] = {};
  const auto provider = candidates(row.integrator, row.application, row.allowed);
  // Checking the candidates separately shows whether a wrong result comes from the list or from
  // the choice.
  EXPECT_EQ(identifiers(provider->supportedCorvaneLocales()), row.expectedCandidates);
  I18N i18n({std::make_shared<ScriptedTranslationFactory>(texts)}, provider, defaultSDKLocale());
  EXPECT_EQ(i18n.displayedLocale({}).identifier(), row.expectedDisplayed);
}

// Each locale is followed by its bare language, and repeats are kept: fr-CA with application
// language de gives fr_CA, fr, de, de, en_US. The allowed list compares whole identifiers, so "fr"
// admits fr but drops fr_CA, even where a source serves fr_CA. It filters the default too, and the
// candidates may end up empty; the default is then shown all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayedLocaleTest,
    ::testing::Values(
        DisplayedLocaleRow{"LanguageOfTheIntegratorsLocale",
                           "fr-CA",
                           {"de"},
                           {},
                           {"fr"},
                           {"fr_CA", "fr", "de", "de", "en_US"},
                           "fr"},
        DisplayedLocaleRow{"NothingAllowedLeftGivesTheDefault",
                           "fr",
                           {"en"},
                           {"de"},
                           {"de", "en_US"},
                           {},
                           "en_US"},
        DisplayedLocaleRow{
            "OnlyAllowedCandidates", "fr", {"de"}, {"de"}, {"de"}, {"de", "de"}, "de"},
        DisplayedLocaleRow{
            "AnAllowedLanguageAdmitsNoRegion", "fr_CA", {}, {"fr"}, {"fr_CA", "fr"}, {"fr"}, "fr"},
        DisplayedLocaleRow{"NoApplicationLocalizationTakesTheDevice",
                           {},
                           {},
                           {},
                           {"it"},
                           {"it_IT", "it", "en_US"},
                           "it"},
        DisplayedLocaleRow{
            "TheDefaultEvenWhenNobodyServesIt", {}, {"ja"}, {}, {}, {"ja", "ja", "en_US"}, "en_US"},
        DisplayedLocaleRow{"IntegratorBeatsApplication",
                           "pt-br",
                           {"de"},
                           {},
                           {"de", "pt_BR"},
                           {"pt_BR", "pt", "de", "de", "en_US"},
                           "pt_BR"}),
    kit::testing::RowName());

TEST(I18NTest, SourcesAreAskedInOrderAndTheChoiceIsKept) {
  auto first = std::make_shared<ScriptedTranslationFactory>(Texts{{"de", {}}});
  auto second = std::make_shared<ScriptedTranslationFactory>(Texts{{"fr", {}}});
  I18N i18n({first, second}, candidates("fr_CA", {"de"}), defaultSDKLocale());
  EXPECT_EQ(i18n.displayedLocale({}).identifier(), "fr");
  // Each candidate is put to both sources before the next one is tried. The first source serves de
  // but is not asked for it, because the second already accepts fr.
  EXPECT_EQ(first->asked(), (std::vector<std::string>{"fr_CA", "fr"}));
  EXPECT_EQ(second->asked(), (std::vector<std::string>{"fr_CA", "fr"}));
  EXPECT_EQ(i18n.displayedLocale({}).identifier(), "fr");
  // The second call is answered from the kept choice, so the count stays at two.
  EXPECT_EQ(first->asked().size(), 2u);
}

TEST(I18NTest, WithoutSourcesTheDefaultShowsEveryKeyItself) {
  I18N i18n({}, candidates("fr", {"de"}), defaultSDKLocale());
  EXPECT_EQ(i18n.displayedLocale({}).identifier(), "en_US");
  const auto common = i18n.moduleTranslations("common", {});
  // Without sources there are still module texts to work with, only with an empty list of
  // providers.
  EXPECT_TRUE(common->providers().empty());
  EXPECT_EQ(common->getTranslation("common.generic.exit"), "common.generic.exit");
}

TEST(I18NTest, AModulesTextsComeFromTheSourcesServingTheDisplayedLocaleAndAreKept) {
  auto overrides = std::make_shared<ScriptedTranslationFactory>(Texts{{"fr", {{"a", "override"}}}});
  auto unrelated = std::make_shared<ScriptedTranslationFactory>(Texts{{"de", {{"a", "de"}}}});
  auto bundle = std::make_shared<ScriptedTranslationFactory>(
      Texts{{"fr", {{"a", "bundle"}, {"b", "bundle"}}}});
  I18N i18n({overrides, unrelated, bundle}, candidates("fr", {}), defaultSDKLocale());
  const auto document = i18n.moduleTranslations("document", {});
  // The source for de does not serve fr and is left out, so two of the three remain.
  EXPECT_EQ(document->providers().size(), 2u);
  EXPECT_EQ(document->getTranslation("a"), "override");
  // The first provider lacks "b", so the question goes on to the next; for "a" the earlier one
  // wins.
  EXPECT_EQ(document->getTranslation("b"), "bundle");
  // Compares pointers: the second call returns the very same object.
  EXPECT_EQ(i18n.moduleTranslations("document", {}), document);
  // One entry after two calls confirms that the provider was not made again.
  EXPECT_EQ(overrides->created(), (std::vector<std::string>{"document/fr"}));
  EXPECT_TRUE(unrelated->created().empty());
}

TEST(I18NTest, AFailingInitialisationFailsEachCall) {
  auto failing = std::make_shared<ScriptedTranslationFactory>(Texts{{"fr", {}}}, true);
  auto later = std::make_shared<ScriptedTranslationFactory>(Texts{{"fr", {}}});
  I18N i18n({failing, later}, candidates("fr", {}), defaultSDKLocale());
  // The exception of the source reaches the caller instead of being turned into missing texts.
  EXPECT_THROW(i18n.moduleTranslations("common", {}), std::runtime_error);
  EXPECT_THROW(i18n.moduleTranslations("common", {}), std::runtime_error);
  // The failed attempt is not kept, so the second call creates the provider anew.
  EXPECT_EQ(failing->created().size(), 2u);
  // The failure ends the call at the first source, so the later one is not reached.
  EXPECT_TRUE(later->created().empty());
}

TEST(I18NTest, OverlappingFirstCallsAgreeOnTheLocaleAndTheModuleTexts) {
  auto source = std::make_shared<ScriptedTranslationFactory>(Texts{{"fr", {{"a", "fr"}}}});
  I18N i18n({source}, candidates("fr_CA", {"de"}), defaultSDKLocale());
  // Filled with an empty identifier that no result can equal, so a slot left unwritten would fail
  // the check.
  std::vector<CorvaneLocale> locales(8, CorvaneLocale(""));
  std::vector<std::shared_ptr<ModuleTranslations>> modules(8);
  {
    std::vector<std::jthread> callers;
    for (std::size_t i = 0; i < 8; ++i) {
      callers.emplace_back([&, i] {
        if (i % 2 == 0) {
          locales[i] = i18n.displayedLocale({});
        } else {
          // Odd callers ask for the texts first, so the locale is also chosen from within that
          // call and not only directly.
          modules[i] = i18n.moduleTranslations("common", {});
          locales[i] = i18n.displayedLocale({});
        }
      });
    }
  }
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(locales[i].identifier(), "fr");
    if (i % 2 == 1) {
      // Slots 1, 3, 5 and 7 must hold the same object, whichever thread built it first.
      EXPECT_EQ(modules[i], modules[1]);
    }
  }
  // A later call gets that object too, so the threads agreed on the one that was kept.
  EXPECT_EQ(i18n.moduleTranslations("common", {}), modules[1]);
}

// Language information.

std::string writtenInformation(const eventline::LanguageInformation& information) {
  platform::JSONEncoder encoder;
  // Sorted members give the text a fixed order, so it can be compared as a whole.
  encoder.outputFormatting = platform::OutputFormatting::sortedKeys;
  return encoder.encode(information).toString();
}

TEST(LanguageInfoHelperTest, ReportsTheGivenLanguageTheDisplayedLocaleAndTheOverrides) {
  auto store = std::make_shared<DisplayedLocaleStore>();
  portica::Localisation localisation;
  // Reported just as given: the expected text has "fr-ca", while the displayed locale is
  // normalised to "it_IT".
  localisation.language = "fr-ca";
  localisation.overrides = std::map<std::string, std::map<std::string, std::string>>{
      {"fr-CA", {{"a", "b"}}}, {"de", {}}};
  const LanguageInfoHelper helper(localisation, store, CorvaneLocale("it-IT"));
  // Before start-up stores the displayed locale, the fallback stands in.
  EXPECT_EQ(writtenInformation(helper.languageInformation()),
            R"({"clientConfiguredLocaleCode":"fr-ca","customerOverrideLocaleCodes":["de","fr-CA"],)"
            R"("displayedLocaleCode":"it_IT","usingCustomTranslations":true})");
  // The helper was built before this call, so it must read the store each time it is asked.
  store->setLocale(CorvaneLocale("fr_CA"));
  EXPECT_NE(
      writtenInformation(helper.languageInformation()).find(R"("displayedLocaleCode":"fr_CA")"),
      std::string::npos);
}

TEST(LanguageInfoHelperTest, AnEmptyOverridesMapIsNoCustomTranslation) {
  auto store = std::make_shared<DisplayedLocaleStore>();
  portica::Localisation localisation;
  // Makes a map that is present but empty. The list of override locales is then written as empty,
  // and no custom translation is reported.
  localisation.overrides.emplace();
  EXPECT_EQ(writtenInformation(
                LanguageInfoHelper(localisation, store, defaultSDKLocale()).languageInformation()),
            R"({"customerOverrideLocaleCodes":[],"displayedLocaleCode":"en_US",)"
            R"("usingCustomTranslations":false})");
  // Without a localisation the list is left out of the text altogether, unlike the empty list
  // above.
  EXPECT_EQ(writtenInformation(
                LanguageInfoHelper(std::nullopt, store, defaultSDKLocale()).languageInformation()),
            R"({"displayedLocaleCode":"en_US","usingCustomTranslations":false})");
}

TEST(LocalizationInfoProviderTest, GivesTheUsersLanguagesOnEveryRead) {
  platform::testing::ScopedEnvironment environment;
  environment.set("LANGUAGE", "pt_BR:pt");
  // Both variables are set, so the result does not depend on the machine that runs the test.
  environment.set("LC_ALL", "pt_BR.UTF-8");
  const LocalizationInfoProvider provider;
  EXPECT_EQ(provider.preferredLanguages(), (std::vector<std::string>{"pt_BR", "pt"}));
  environment.set("LANGUAGE", "de");
  // The same provider sees the new value. The language of LC_ALL follows the list and is not
  // repeated: before, pt_BR was already in it, now it comes after de.
  EXPECT_EQ(provider.preferredLanguages(), (std::vector<std::string>{"de", "pt_BR"}));
}

TEST(DeviceLocaleTest, IsTheSystemsCurrentLocaleNormalised) {
  platform::testing::ScopedEnvironment environment;
  // LC_ALL outranks LC_MESSAGES, so it has to be unset for the next setting to count.
  environment.set("LC_ALL", std::nullopt);
  environment.set("LC_MESSAGES", "fr_CA.UTF-8");
  // The encoding after the dot is not part of the identifier.
  EXPECT_EQ(deviceLocale().identifier(), "fr_CA");
  environment.set("LC_MESSAGES", "C");
  environment.set("LANG", std::nullopt);
  // "C" names no language, so the result is en_US.
  EXPECT_EQ(deviceLocale().identifier(), "en_US");
}

}  // namespace
}  // namespace core
