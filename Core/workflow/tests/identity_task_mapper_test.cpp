// Identity tasks: configuration and input as the service sent them, with the
// capture module's name added as "analyticsName"; the output unchanged.

#include "Core/workflow/tests/task_mapper_test_support.h"
#include "tests/support/row_name.h"

namespace core::task_mapper_testing {
namespace {

// The name is added only when the configuration is an object, its "capture_module" is an object
// and "module" in it is a string. If a step of that path does not hold, the configuration comes
// back unchanged and without an error, as with the module 5 or a plain "poa". When the path holds,
// an existing "analyticsName" is overwritten, so "old" becomes "new". Only the top level is
// searched: an object inside a list gets no name. Nothing is removed, so "version" and "x" remain.
INSTANTIATE_TEST_SUITE_P(
    Identity, TaskMapperConfigurationTest,
    ::testing::Values(
        MappingRow{"NamesTheCaptureModule", "nfc_check",
                   R"({"capture_module": {"module": "poa"}, "x": 1})",
                   R"({"capture_module": {"module": "poa"}, "x": 1, "analyticsName": "poa"})"},
        MappingRow{"ReplacesAnAnalyticsName", "nfc_check",
                   R"({"analyticsName": "old", "capture_module": {"module": "new"}})",
                   R"({"analyticsName": "new", "capture_module": {"module": "new"}})"},
        MappingRow{"KeepsOtherCaptureModuleMembers", "nfc_check",
                   R"({"capture_module": {"module": "poa", "version": 2}})",
                   R"({"capture_module": {"module": "poa", "version": 2},
                       "analyticsName": "poa"})"},
        MappingRow{"ModuleThatIsNoString", "nfc_check", R"({"capture_module": {"module": 5}})",
                   R"({"capture_module": {"module": 5}})"},
        MappingRow{"CaptureModuleThatIsAString", "nfc_check", R"({"capture_module": "poa"})",
                   R"({"capture_module": "poa"})"},
        MappingRow{"EmptyCaptureModule", "nfc_check", R"({"capture_module": {}})",
                   R"({"capture_module": {}})"},
        MappingRow{"CaptureModuleWithoutModule", "nfc_check",
                   R"({"capture_module": {"name": "poa"}})",
                   R"({"capture_module": {"name": "poa"}})"},
        // Keys are data here: a camel-case key is not the capture module.
        MappingRow{"CamelCaseKeyIsNotRead", "nfc_check", R"({"captureModule": {"module": "poa"}})",
                   R"({"captureModule": {"module": "poa"}})"},
        MappingRow{"Null", "nfc_check", "null", "null"},
        MappingRow{"EmptyList", "nfc_check", "[]", "[]"},
        MappingRow{"EmptyObject", "nfc_check", "{}", "{}"},
        MappingRow{"List", "nfc_check", R"([{"capture_module": {"module": "poa"}}])",
                   R"([{"capture_module": {"module": "poa"}}])"},
        MappingRow{"EmptyDefinition", "", R"({"capture_module": {"module": "poa"}})",
                   R"({"capture_module": {"module": "poa"}, "analyticsName": "poa"})"}),
    kit::testing::RowName());

// No task id or name is added, in contrast to document tasks. Both key styles have to come through
// as written, at every depth, and the nested null must stay a null member instead of being
// dropped. Null and plain text are valid input here.
INSTANTIATE_TEST_SUITE_P(
    Identity, TaskMapperInputTest,
    ::testing::Values(MappingRow{"ObjectUnchanged", "nfc_check",
                                 R"({"snake_key": [1, {"deep_key": null}], "camelKey": "v"})",
                                 R"({"snake_key": [1, {"deep_key": null}], "camelKey": "v"})"},
                      MappingRow{"Null", "nfc_check", "null", "null"},
                      MappingRow{"EmptyList", "nfc_check", "[]", "[]"},
                      MappingRow{"Text", "nfc_check", R"("text")", R"("text")"}),
    kit::testing::RowName());

// The "analyticsName" in this output is ordinary data and keeps its value "x", because the naming
// step applies to the configuration alone. The fraction 2.5 and the mixed list of a number and a
// boolean check that values keep their JSON types on the way through.
INSTANTIATE_TEST_SUITE_P(
    Identity, TaskMapperOutputTest,
    ::testing::Values(MappingRow{"ObjectUnchanged", "nfc_check",
                                 R"({"analyticsName": "x", "media_ids": ["a", "b"], "n": 2.5})",
                                 R"({"analyticsName": "x", "media_ids": ["a", "b"], "n": 2.5})"},
                      MappingRow{"Null", "nfc_check", "null", "null"},
                      MappingRow{"List", "nfc_check", "[1, true]", "[1, true]"}),
    kit::testing::RowName());

}  // namespace
}  // namespace core::task_mapper_testing
