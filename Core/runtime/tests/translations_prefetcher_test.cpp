// The prefetcher of a step's texts: the module's (or its replacement's), then
// the common ones, failing with the first failure.

#include "Core/runtime/translations_prefetcher.h"

#include <gtest/gtest.h>

#include "Core/configuration/tests/configuration_test_support.h"
#include "Core/runtime/instruction.h"

namespace core {
namespace {

using testing::FixedPreferredLocalizations;
using testing::ScriptedTranslationFactory;
using Texts = std::map<std::string, std::map<std::string, std::string>>;

// Sources that serve French, which the integrator asks for.
I18N frenchI18N(std::vector<std::shared_ptr<TranslationProviderFactory>> sources) {
  // French is the locale asked for, against an Italian one beside it and two empty lists, so the
  // names the sources note end in "/fr".
  return I18N(std::move(sources),
              std::make_shared<SupportedCorvaneLocalesProvider>(
                  CorvaneLocale("it_IT"), std::optional<CorvaneLocale>(CorvaneLocale("fr")),
                  defaultSDKLocale(),
                  std::make_shared<FixedPreferredLocalizations>(std::vector<std::string>{}),
                  std::vector<CorvaneLocale>{}),
              defaultSDKLocale());
}

Instruction prefetchedDocumentStep() {
  return Instruction(covenary::CaptureModule::document, JSON::null(), nullptr,
                     WebBridgeVersion::manuallyMapped);
}

TEST(TranslationsPrefetcherTest, AFailingInitialisationFailsThePrefetcher) {
  auto failing = std::make_shared<ScriptedTranslationFactory>(Texts{{"fr", {}}}, true);
  // Would load without trouble, so an empty created() below shows that the first source's failure
  // stopped the loading before its turn.
  auto later = std::make_shared<ScriptedTranslationFactory>(Texts{{"fr", {}}});
  auto i18n = frenchI18N({failing, later});
  // Loading happens in the constructor, so a prefetcher that exists has its texts.
  EXPECT_THROW(TranslationsPrefetcher(i18n, prefetchedDocumentStep(), std::nullopt),
               std::runtime_error);
  EXPECT_TRUE(later->created().empty());
}

TEST(TranslationsPrefetcherTest, LoadsTheReplacementModuleThenCommon) {
  auto source = std::make_shared<ScriptedTranslationFactory>(Texts{{"fr", {}}});
  auto i18n = frenchI18N({source});
  const auto documentStep = prefetchedDocumentStep();
  const TranslationsPrefetcher replaced(i18n, documentStep, std::string("faceMotion"));
  const TranslationsPrefetcher plain(i18n, documentStep, std::nullopt);
  // The first prefetcher creates "faceMotion" and then "common"; the second adds just "document",
  // as the common texts are already there. That makes three entries instead of four.
  EXPECT_EQ(source->created(),
            (std::vector<std::string>{"faceMotion/fr", "common/fr", "document/fr"}));
  // Asking the translation source directly for the replacement gives the same texts the prefetcher
  // holds.
  EXPECT_EQ(replaced.moduleTranslations(), i18n.moduleTranslations("faceMotion", {}));
  EXPECT_EQ(plain.commonTranslations(), replaced.commonTranslations());
}

}  // namespace
}  // namespace core
