#pragma once
// One task of a workflow run: what the service asks the kit to do next. Its
// configuration and input are free-form JSON that the task's mapper reads;
// their keys are kept exactly as received.

#include <string>

#include "Core/foundation/json.h"
#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"

namespace core {

struct ApplicantTask {
  std::string id;
  // Selects the task's mapper.
  std::string taskDefId;
  // A JSON null is held as the null value.
  JSON config;
  JSON input;

  // Reads "id", "taskDefId", "config" and "input" in that order. A task
  // with an empty id or definition is malformed: the id names the task in
  // the completion's path, the definition chooses its module.
  static ApplicantTask decode(const platform::Decoder& decoder);
  void encode(platform::Encoder& encoder) const;
};

}  // namespace core
