/*
 * Pins the JSON contract of the retry and welcome configurations: the text a value is written as,
 * and the error a bad text gives. Each of the two functions builds a table of named rows, and the
 * shared ContractCoding suite runs once per row. A row starts from a configuration or from JSON
 * text and names the text or error expected. One separate test decodes a retry configuration and
 * looks at its members directly, without a row.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "module-contracts/retry_module.h"
#include "module-contracts/tests/contract_case.h"
#include "module-contracts/welcome_module.h"
#include "tests/support/row_name.h"

namespace covenary {
namespace {

using coding_test::ContractCase;
using coding_test::ContractCoding;
using coding_test::encodes;
using coding_test::fails;
using coding_test::roundTrips;
using coding_test::writesBack;

using Translations = std::map<std::string, RetryCustomTranslation>;

// Configurations are filled by position: translations first, then the reason. Inside a translation
// the order is buttonTitle, description, headline, so {"Try again", "", "Blurry photo"} has an
// empty description. All three are texts, so swapping two members in the struct would still
// compile and only the expected JSON here would show it.
std::vector<ContractCase> retryCases() {
  using Configuration = RetryModuleConfiguration;
  // An expected error is its kind followed by the path to the member, with dots between levels, as
  // in customTranslations.en.headline. A missing member gives keyNotFound, while a null where text
  // is required gives valueNotFound. An unknown reason is dataCorrupted, and the match is exact:
  // "GenericSelfieIssue" fails where "generic_selfie_issue" passes.
  return {
      encodes("expiredDocumentWithoutTexts",
              Configuration{std::nullopt, RetryReason::expiredDocument},
              R"({"reason":"expired_document"})"),
      encodes("customTexts",
              Configuration{Translations{{"en", {"Try again", "", "Blurry photo"}},
                                         {"fr", {"Réessayer", "Photo floue", "Oups"}}},
                            RetryReason::custom},
              R"({"customTranslations":{"en":{"buttonTitle":"Try again","description":"",)"
              R"("headline":"Blurry photo"},"fr":{"buttonTitle":"Réessayer",)"
              R"("description":"Photo floue","headline":"Oups"}},"reason":"custom"})"),
      encodes("emptyTranslationsAreKept", Configuration{Translations{}, RetryReason::custom},
              R"({"customTranslations":{},"reason":"custom"})"),
      roundTrips<Configuration>("selfieIssue", R"({"reason":"generic_selfie_issue"})"),
      roundTrips<Configuration>("proofOfAddressIssue",
                                R"({"reason":"generic_proof_of_address_issue"})"),
      fails<Configuration>("selfieIssueInPascalCase", R"({"reason":"GenericSelfieIssue"})",
                           "dataCorrupted reason"),
      fails<Configuration>("faceIssueOfTheOtherVocabulary", R"({"reason":"GenericFaceIssue"})",
                           "dataCorrupted reason"),
      fails<Configuration>("withoutReason", R"({"customTranslations":{}})", "keyNotFound reason"),
      fails<Configuration>("translationWithoutHeadline",
                           R"({"customTranslations":{"en":{"buttonTitle":"b",)"
                           R"("description":"d"}},"reason":"custom"})",
                           "keyNotFound customTranslations.en.headline"),
      fails<Configuration>("translationWithNullDescription",
                           R"({"customTranslations":{"en":{"buttonTitle":"b",)"
                           R"("description":null,"headline":"h"}},"reason":"custom"})",
                           "valueNotFound customTranslations.en.description"),
  };
}

// The same suite is instantiated again for the welcome rows, so the two prefixes must differ.
INSTANTIATE_TEST_SUITE_P(Retry, ContractCoding, ::testing::ValuesIn(retryCases()),
                         kit::testing::RowName());

// The five values go by position: descriptions, modules, nextButton, title, variant. An unset one
// is left out of the JSON, so a default configuration is written as {}.
std::vector<ContractCase> welcomeCases() {
  using Configuration = WelcomeModuleConfiguration;
  using Modules = std::vector<CaptureModule>;
  // An empty list and an absent one are different: "modules":[] survives a round trip, whereas
  // null reads as absent and is written back as {}. List positions in error paths count from zero,
  // so the unknown second module is reported at modules[1].
  return {
      encodes("everyField",
              Configuration{std::vector<std::string>{"Line one", "Line two"},
                            Modules{CaptureModule::document, CaptureModule::faceMotion}, "Start",
                            "Welcome", WelcomeVariant::classic},
              R"({"descriptions":["Line one","Line two"],"modules":["document","faceMotion"],)"
              R"("nextButton":"Start","title":"Welcome","variant":"classic"})"),
      encodes("workflowWelcome",
              Configuration{std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            WelcomeVariant::talven},
              R"({"variant":"talven"})"),
      encodes(
          "classicWelcome",
          Configuration{std::nullopt, Modules{CaptureModule::document, CaptureModule::facePhoto},
                        std::nullopt, std::nullopt, WelcomeVariant::classic},
          R"({"modules":["document","facePhoto"],"variant":"classic"})"),
      encodes("nothing", Configuration{}, "{}"),
      roundTrips<Configuration>("emptyModulesAreKept", R"({"modules":[]})"),
      writesBack<Configuration>("nullsAreAbsent", R"({"modules":null,"title":null})", "{}"),
      fails<Configuration>("oneUnknownModule", R"({"modules":["document","selfie"]})",
                           "dataCorrupted modules[1]"),
      fails<Configuration>("variantCapitalised", R"({"variant":"Classic"})",
                           "dataCorrupted variant"),
      fails<Configuration>("titleAsNumber", R"({"title":1})", "typeMismatch title"),
  };
}

INSTANTIATE_TEST_SUITE_P(Welcome, ContractCoding, ::testing::ValuesIn(welcomeCases()),
                         kit::testing::RowName());

TEST(RetryModuleConfigurationTest, EmptyTextStaysAText) {
  const auto configuration = platform::JSONDecoder{}.decode<RetryModuleConfiguration>(
      R"({"customTranslations":{"en":{"buttonTitle":"b","description":"","headline":"h"}},)"
      R"("reason":"custom"})");
  // Stops the test here when the translations are absent, since the next line dereferences the
  // optional.
  ASSERT_TRUE(configuration.customTranslations.has_value());
  const auto& english = configuration.customTranslations->at("en");
  // Empty text is a valid description, unlike a missing or null text.
  EXPECT_EQ(english.description, "");
  EXPECT_EQ(english.buttonTitle, "b");
  EXPECT_EQ(english.headline, "h");
}

}  // namespace
}  // namespace covenary
