#pragma once
// Task mapper tables: tasks made from JSON text, and what a mapping gives
// written as text, so a table row reads and fails as JSON.

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <ostream>
#include <string>

#include "Core/foundation/error_description.h"
#include "Core/foundation/json.h"
#include "Core/workflow/applicant_task.h"
#include "platform/coding/coding_error.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"

namespace core::task_mapper_testing {

inline JSON jsonFromText(const std::string& text) {
  return platform::JSONDecoder().decode<JSON>(text);
}

inline ApplicantTask task(std::string taskDefId, const std::string& config = "{}",
                          const std::string& input = "[]", std::string id = "t1") {
  return {std::move(id), std::move(taskDefId), jsonFromText(config), jsonFromText(input)};
}

// A mapped value as sorted JSON text, or "fails: <kind>" for the decoding
// error a mapper throws.
inline std::string outcome(const std::function<JSON()>& map) {
  try {
    return platform::JSONEncoder().encodeToString(map());
  } catch (const platform::DecodingError&) {
    // The description starts with the error's kind: "typeMismatch(...)".
    const auto description = errorDescription(std::current_exception());
    return "fails: " + description.substr(0, description.find('('));
  }
}

// The expected outcome of a row: JSON text (normalised) or "fails: <kind>".
inline std::string expectedOutcome(const std::string& expected) {
  if (expected.rfind("fails: ", 0) == 0) return expected;
  return platform::JSONEncoder().encodeToString(jsonFromText(expected));
}

// One row of a mapper table: the task definition, what the mapper is given
// (the task's configuration, the task's input or the module's output, as JSON
// text) and the expected outcome. Tasks have the id "t1".
struct MappingRow {
  std::string name;
  std::string taskDefId;
  std::string given;
  std::string expected;
};

inline void PrintTo(const MappingRow& row, std::ostream* os) {
  *os << row.name;
}

// Each mapper's file instantiates these with its rows; the mapper is the one
// the registry picks for the task definition.
class TaskMapperConfigurationTest : public ::testing::TestWithParam<MappingRow> {};
class TaskMapperInputTest : public ::testing::TestWithParam<MappingRow> {};
class TaskMapperOutputTest : public ::testing::TestWithParam<MappingRow> {};

}  // namespace core::task_mapper_testing
