// What the workflow navigator gets from a task's mapper: the module's
// configuration and input as JSON, and the completion data of an output.
// The rows are in each mapper's own test file.

#include "Core/workflow/talven_task_mappers.h"
#include "Core/workflow/tests/task_mapper_test_support.h"

namespace core::task_mapper_testing {
namespace {

TEST_P(TaskMapperConfigurationTest, GivesTheModuleConfiguration) {
  const auto& row = GetParam();
  const auto mapper = TalvenTaskMappers().mapper(task(row.taskDefId, row.given));
  EXPECT_EQ(outcome([&] { return mapper->configurationJSON(); }), expectedOutcome(row.expected));
}

TEST_P(TaskMapperInputTest, GivesTheModuleInput) {
  const auto& row = GetParam();
  const auto mapper = TalvenTaskMappers().mapper(task(row.taskDefId, "{}", row.given));
  EXPECT_EQ(outcome([&] { return mapper->inputJSON(); }), expectedOutcome(row.expected));
}

TEST_P(TaskMapperOutputTest, GivesTheCompletionData) {
  const auto& row = GetParam();
  const auto mapper = TalvenTaskMappers().mapper(task(row.taskDefId));
  const auto moduleOutput = jsonFromText(row.given);
  EXPECT_EQ(outcome([&] { return mapper->output(moduleOutput); }), expectedOutcome(row.expected));
}

}  // namespace
}  // namespace core::task_mapper_testing
