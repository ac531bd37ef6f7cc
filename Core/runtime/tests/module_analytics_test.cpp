/*
 * Checks what analytics learns about a module, and how results are put into words without their
 * contents. Each table row sends one module and configuration through makeModuleInfo(), compared
 * as encoded JSON, and through backNavigationModule(), so both must agree on the name. A string
 * under "analyticsName" replaces the name of a hosted module in both, and an external module
 * ignores it. The last test stands apart and covers the text made from execution results.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Core/runtime/execution_result_description.h"
#include "Core/runtime/module_analytics.h"
#include "Core/runtime/output_outline.h"
#include "platform/coding/json_encoder.h"
#include "tests/support/row_name.h"

namespace core {
namespace {

struct ModuleAnalyticsRow {
  std::string name;
  portica::Module module;
  JSON configuration;
  eventline::ModuleInfo::Variant variant;
  nlohmann::json moduleInfo;
  // The raw value of the module, or nothing where back navigation has no name for it, as with an
  // external module.
  std::optional<std::string> backNavigationModule;
};

// GoogleTest finds this through the namespace of the row type, so it has to stay beside it.
// Without it a failing row would be printed as raw bytes.
void PrintTo(const ModuleAnalyticsRow& row, std::ostream* out) {
  *out << row.name;
}

class ModuleAnalyticsTest : public ::testing::TestWithParam<ModuleAnalyticsRow> {};

TEST_P(ModuleAnalyticsTest, DescribesTheModuleForItsEvents) {
  const auto& row = GetParam();
  const auto info = makeModuleInfo(row.module, row.variant, "step-1", row.configuration);
  // Parsing the encoded text again keeps key order and spacing out of the comparison.
  EXPECT_EQ(nlohmann::json::parse(platform::JSONEncoder().encodeToString(info)), row.moduleInfo);
  const auto module = backNavigationModule(row.module, row.configuration);
  EXPECT_EQ(module ? std::optional<std::string>(platform::rawValue(*module)) : std::nullopt,
            row.backNavigationModule);
}

// The name fills two fields, "name" and "workflowTaskDefinitionId", so an analytics name changes
// both: the module "face" with analyticsName "faceVideo" reports "faceVideo" twice.
nlohmann::json expectedInfo(const char* name, const char* variant, const char* distribution,
                            const char* version) {
  return {{"source", "Pralix"},
          {"name", name},
          {"variant", variant},
          {"distribution", distribution},
          {"version", version},
          {"workflowTaskId", "step-1"},
          {"workflowTaskDefinitionId", name}};
}

// The distribution follows the variant and not the kind of module: a hosted module run natively
// reports SwiftPackageManager, one run on the web ContentDeliveryNetwork. An external module has
// its address as name and an empty version.
INSTANTIATE_TEST_SUITE_P(
    Modules, ModuleAnalyticsTest,
    ::testing::Values(
        ModuleAnalyticsRow{"hosted native", portica::Module::hosted("document", "2"),
                           JSON::emptyObject(), eventline::ModuleInfo::Variant::native,
                           expectedInfo("document", "Native", "SwiftPackageManager", "2"),
                           "Document"},
        ModuleAnalyticsRow{
            "analytics name replaces the name", portica::Module::hosted("face", "1"),
            JSON::object({{"analyticsName", "faceVideo"}}), eventline::ModuleInfo::Variant::web,
            expectedInfo("faceVideo", "Web", "ContentDeliveryNetwork", "1"), "FaceVideo"},
        ModuleAnalyticsRow{
            "analytics name that is no string is ignored",
            portica::Module::hosted("facePhoto", "1"), JSON::object({{"analyticsName", 3}}),
            eventline::ModuleInfo::Variant::web,
            expectedInfo("facePhoto", "Web", "ContentDeliveryNetwork", "1"), "FacePhoto"},
        ModuleAnalyticsRow{
            "configuration that is no object is ignored", portica::Module::hosted("welcome", "1"),
            JSON("analyticsName"), eventline::ModuleInfo::Variant::web,
            expectedInfo("welcome", "Web", "ContentDeliveryNetwork", "1"), "Welcome"},
        ModuleAnalyticsRow{
            "external module", portica::Module::external("https://x.example.test"),
            JSON::object({{"analyticsName", "faceVideo"}}), eventline::ModuleInfo::Variant::web,
            expectedInfo("https://x.example.test", "Web", "ContentDeliveryNetwork", ""),
            std::nullopt}),
    kit::testing::RowName());

// Exact strings are compared, so a value that slipped into the text would fail the test. The
// object with "b" and "a" comes out as {a, b}, with neither the nested "pin" key nor any value,
// and an array shows its length alone.
TEST(ExecutionResultDescriptionTest, ShowsCasesAndTopLevelKeysOnly) {
  EXPECT_EQ(describe(ExecutionResult::skip()), "skip");
  EXPECT_EQ(describe(ExecutionResult::exit(ExecutionResult::ExitReason::requiredNfcNotCompleted)),
            "exit(requiredNfcNotCompleted)");
  EXPECT_EQ(describe(ExecutionResult::output(ExecutionResult::Output::data(
                JSON::object({{"b", JSON::object({{"pin", "1234"}})}, {"a", "secret"}}), {true}))),
            "output(data({a, b}, complete: true))");
  EXPECT_EQ(describe(ExecutionResult::output(
                ExecutionResult::Output::unsupported(JSON::array({"secret"})))),
            "output(unsupported(array(1)))");
  EXPECT_EQ(outputOutline(JSON("secret")), "string");
}

}  // namespace
}  // namespace core
