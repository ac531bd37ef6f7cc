// Retry tasks: the retry screen's reason and custom texts from the task's
// configuration, where one bad value drops the whole configuration, and {}
// as the completion data.

#include <typeinfo>

#include "Core/workflow/retry_task_mapper.h"
#include "Core/workflow/talven_task_mappers.h"
#include "Core/workflow/tests/task_mapper_test_support.h"
#include "tests/support/row_name.h"

namespace core::task_mapper_testing {
namespace {

// Task definition id under which the mapper is looked up, shared by all the rows below.
constexpr const char* kRetryTask = "retry";
// Expected both for an empty configuration and for one that was dropped. It has no
// customTranslations key at all, which is not the same as the empty object that a row with
// "customTranslations": {} keeps.
const std::string kRetryGeneric = R"({"reason": "generic_document_issue"})";

// Goes through the lookup by task definition instead of constructing the mapper directly, so it
// also covers the entry that leads from "retry" to this class.
TEST(RetryTaskMapperTest, RunsTheRetryScreenThroughTheManualBridge) {
  const auto mapper = TalvenTaskMappers().mapper(task(kRetryTask));
  // The dereference makes typeid look at the object's dynamic type. The match is exact: a class
  // derived from RetryTaskMapper would fail here.
  EXPECT_EQ(typeid(*mapper), typeid(RetryTaskMapper));
  EXPECT_EQ(mapper->module(), portica::Module::hosted("retry", "1"));
  // Manual mapping means the screen gets the mapper's own output. This is why the rows below spell
  // out the complete mapped configuration and not just the parts that differ from the task's.
  EXPECT_EQ(mapper->webBridgeVersion(), WebBridgeVersion::manuallyMapped);
}

// Each row gives a name, the task, its configuration and the mapped result, run by a parameterized
// test from the support header. Both key forms are read and camelCase is written, but the caller's
// own keys stay as they are: "screen_one" is not converted. A text set that is present gets all
// three texts, the absent ones as "". Decoding is all or nothing: in the row with "k" and "l", the
// number in "l" also costs the valid headline in "k" and the valid reason "expired_document". The
// order of the keys makes no difference to that.
INSTANTIATE_TEST_SUITE_P(
    Retry, TaskMapperConfigurationTest,
    ::testing::Values(
        MappingRow{"NullConfig", kRetryTask, "null", kRetryGeneric},
        MappingRow{"EmptyObject", kRetryTask, "{}", kRetryGeneric},
        MappingRow{"EmptyList", kRetryTask, "[]", kRetryGeneric},
        MappingRow{"ReasonAlone", kRetryTask, R"({"reason": "expired_document"})",
                   R"({"reason": "expired_document"})"},
        MappingRow{"NullReasonIsTheGenericOne", kRetryTask,
                   R"({"reason": null, "customTranslations": {}})",
                   R"({"reason": "generic_document_issue", "customTranslations": {}})"},
        MappingRow{"SnakeCaseTextsWithAHeadlineOnly", kRetryTask,
                   R"({"reason": "custom", "custom_translations":
                       {"screen_one": {"headline": "Try again"}}})",
                   R"({"reason": "custom", "customTranslations": {"screen_one":
                       {"headline": "Try again", "description": "", "buttonTitle": ""}}})"},
        MappingRow{"CamelCaseTextsWithAHeadlineOnly", kRetryTask,
                   R"({"reason": "custom", "customTranslations":
                       {"screen_one": {"headline": "Try again"}}})",
                   R"({"reason": "custom", "customTranslations": {"screen_one":
                       {"headline": "Try again", "description": "", "buttonTitle": ""}}})"},
        MappingRow{"AllThreeTextsEitherKeyForm", kRetryTask,
                   R"({"reason": "generic_selfie_issue", "customTranslations": {"k": {
                       "headline": "H", "description": "D", "button_title": "B"}}})",
                   R"({"reason": "generic_selfie_issue", "customTranslations": {"k":
                       {"headline": "H", "description": "D", "buttonTitle": "B"}}})"},
        MappingRow{"AnEmptyTextSetGivesThreeEmptyTexts", kRetryTask,
                   R"({"customTranslations": {"k": {}}})",
                   R"({"reason": "generic_document_issue", "customTranslations": {"k":
                       {"headline": "", "description": "", "buttonTitle": ""}}})"},
        MappingRow{"AnUnknownReasonDropsTheValidTexts", kRetryTask,
                   R"({"reason": "tired", "customTranslations": {"k": {"headline": "H"}}})",
                   kRetryGeneric},
        MappingRow{"AMiscasedReasonDropsEverything", kRetryTask,
                   R"({"reason": "Expired_Document"})", kRetryGeneric},
        MappingRow{"AReasonThatIsNoStringDropsTheTexts", kRetryTask,
                   R"({"reason": 3, "customTranslations": {"k": {"headline": "H"}}})",
                   kRetryGeneric},
        MappingRow{"AnUnknownReasonAfterTheTextsDropsThem", kRetryTask,
                   R"({"custom_translations": {"k": {"headline": "H"}}, "reason": "document"})",
                   kRetryGeneric},
        MappingRow{"ATextThatIsNoStringDropsTheReason", kRetryTask,
                   R"({"reason": "expired_document", "customTranslations":
                       {"k": {"headline": "H"}, "l": {"description": 3}}})",
                   kRetryGeneric},
        MappingRow{"TextsThatAreNoObjectOfObjectsDropTheReason", kRetryTask,
                   R"({"reason": "unaccepted_document", "customTranslations": ["k"]})",
                   kRetryGeneric}),
    kit::testing::RowName());

// The screen is driven by the configuration alone: {"attempt": 2} and null both give an empty
// object as input, so nothing from the task's input reaches the module.
INSTANTIATE_TEST_SUITE_P(Retry, TaskMapperInputTest,
                         ::testing::Values(MappingRow{"IgnoresTheTaskInput", kRetryTask,
                                                      R"({"attempt": 2})", "{}"},
                                           MappingRow{"NullInput", kRetryTask, "null", "{}"}),
                         kit::testing::RowName());

// Whatever the module hands back, be it null, an object or a list, the completion data is {}. An
// object such as {"retried": true} is not passed on, so a later step cannot rely on finding it.
INSTANTIATE_TEST_SUITE_P(
    Retry, TaskMapperOutputTest,
    ::testing::Values(MappingRow{"CompletesEmptyAfterNull", kRetryTask, "null", "{}"},
                      MappingRow{"CompletesEmptyAfterAnObject", kRetryTask, R"({"retried": true})",
                                 "{}"},
                      MappingRow{"CompletesEmptyAfterAList", kRetryTask, "[1]", "{}"}),
    kit::testing::RowName());

}  // namespace
}  // namespace core::task_mapper_testing
