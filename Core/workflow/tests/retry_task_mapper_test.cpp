// Retry tasks: the retry screen's configuration from the task's
// configuration, where any bad value drops the whole configuration.

#include <gtest/gtest.h>

#include <string>

#include "Core/foundation/tests/json_parsing.h"
#include "Core/workflow/talven_task_mappers.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

std::shared_ptr<const TaskMapper> retryMapper(const std::string& config) {
  return TalvenTaskMappers().mapper(ApplicantTask{"task-7", "retry", test_support::parse(config),
                                                  test_support::parse(R"({"attempt": 2})")});
}

const std::string kRetryGeneric = R"({"reason": "generic_document_issue"})";

struct RetryConfigRow {
  std::string name;
  std::string taskConfig;
  std::string moduleConfig;
};

class RetryTaskMapperConfigTest : public ::testing::TestWithParam<RetryConfigRow> {};

TEST_P(RetryTaskMapperConfigTest, GivesTheReasonAndTheCustomTexts) {
  EXPECT_EQ(retryMapper(GetParam().taskConfig)->configurationJSON(),
            test_support::parse(GetParam().moduleConfig));
}

INSTANTIATE_TEST_SUITE_P(
    Configs, RetryTaskMapperConfigTest,
    ::testing::Values(
        RetryConfigRow{"NullConfig", "null", kRetryGeneric},
        RetryConfigRow{"EmptyObject", "{}", kRetryGeneric},
        RetryConfigRow{"EmptyArray", "[]", kRetryGeneric},
        RetryConfigRow{"ReasonAlone", R"({"reason": "expired_document"})",
                       R"({"reason": "expired_document"})"},
        RetryConfigRow{"NullReasonIsTheGenericOne", R"({"reason": null, "customTranslations": {}})",
                       R"({"reason": "generic_document_issue", "customTranslations": {}})"},
        RetryConfigRow{"SnakeCaseTranslationsWithAHeadlineOnly",
                       R"({"reason": "custom", "custom_translations":
                           {"screen_one": {"headline": "Try again"}}})",
                       R"({"reason": "custom", "customTranslations": {"screen_one":
                           {"headline": "Try again", "description": "", "buttonTitle": ""}}})"},
        RetryConfigRow{"CamelCaseTranslationsWithAHeadlineOnly",
                       R"({"reason": "custom", "customTranslations":
                           {"screen_one": {"headline": "Try again"}}})",
                       R"({"reason": "custom", "customTranslations": {"screen_one":
                           {"headline": "Try again", "description": "", "buttonTitle": ""}}})"},
        RetryConfigRow{"AllThreeTextsEitherKeyForm",
                       R"({"reason": "generic_selfie_issue", "customTranslations": {"k": {
                           "headline": "H", "description": "D", "button_title": "B"}}})",
                       R"({"reason": "generic_selfie_issue", "customTranslations": {"k":
                           {"headline": "H", "description": "D", "buttonTitle": "B"}}})"},
        RetryConfigRow{"AnEmptyTextSetGivesThreeEmptyTexts", R"({"customTranslations": {"k": {}}})",
                       R"({"reason": "generic_document_issue", "customTranslations": {"k":
                           {"headline": "", "description": "", "buttonTitle": ""}}})"},
        RetryConfigRow{"AnUnknownReasonDropsTheValidTexts",
                       R"({"reason": "tired", "customTranslations": {"k": {"headline": "H"}}})",
                       kRetryGeneric},
        RetryConfigRow{"AMiscasedReasonDropsEverything", R"({"reason": "Expired_Document"})",
                       kRetryGeneric},
        RetryConfigRow{"ATextThatIsNoStringDropsTheReason",
                       R"({"reason": "expired_document", "customTranslations":
                           {"k": {"headline": "H"}, "l": {"description": 3}}})",
                       kRetryGeneric},
        RetryConfigRow{"TranslationsThatAreNoObjectOfObjectsDropTheReason",
                       R"({"reason": "unaccepted_document", "customTranslations": ["k"]})",
                       kRetryGeneric}),
    kit::testing::RowName());

TEST(RetryTaskMapperTest, RunsTheRetryScreenAndCompletesWithAnEmptyObject) {
  const auto mapper = retryMapper(R"({"reason": "expired_document"})");
  EXPECT_EQ(mapper->module(), portica::Module::hosted("retry", "1"));
  EXPECT_EQ(mapper->webBridgeVersion(), WebBridgeVersion::manuallyMapped);
  EXPECT_EQ(mapper->inputJSON(), JSON::emptyObject());
  for (const auto* output : {"null", "{}", R"({"retried": true})", "[1]"}) {
    EXPECT_EQ(mapper->output(test_support::parse(output)), JSON::emptyObject()) << output;
  }
}

}  // namespace
}  // namespace core
