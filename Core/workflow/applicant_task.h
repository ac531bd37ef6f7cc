#pragma once
// One task of a workflow run: what the service asks the kit to do next. Its
// configuration and input are free-form JSON that the task's mapper reads;
// their keys are kept exactly as received.

#include <string>
#include <tuple>

#include "Core/foundation/json.h"
#include "platform/coding/coding_fields.h"

namespace core {

struct ApplicantTask {
  std::string id;
  // Selects the task's mapper.
  std::string taskDefId;
  // A JSON null is held as the null value.
  JSON config;
  JSON input;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("id", &ApplicantTask::id),
                      platform::field("taskDefId", &ApplicantTask::taskDefId),
                      platform::field("config", &ApplicantTask::config),
                      platform::field("input", &ApplicantTask::input)};
  }
};

}  // namespace core
