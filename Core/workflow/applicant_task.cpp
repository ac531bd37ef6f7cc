/*
 * Converts a task between its coded object and the struct. On reading, both text members pass
 * through one emptiness check; writing checks nothing, so a task built in code with an empty id
 * can be written but not read back.
 */
#include "Core/workflow/applicant_task.h"

namespace core {

namespace {

std::string nonEmptyString(const platform::KeyedDecodingContainer& object, const char* key) {
  auto text = object.decode<std::string>(key);
  if (text.empty()) {
    // The object's coding path goes into the error to show where the task stood.
    throw platform::DecodingError::dataCorrupted(
        {object.codingPath(), std::string("A task's \"") + key + "\" is empty.", nullptr});
  }
  return text;
}

}  // namespace

ApplicantTask ApplicantTask::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  // Braced initialisation reads the members in order.
  return ApplicantTask{nonEmptyString(object, "id"), nonEmptyString(object, "taskDefId"),
                       object.decode<JSON>("config"), object.decode<JSON>("input")};
}

void ApplicantTask::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("id", id);
  object.encode("taskDefId", taskDefId);
  object.encode("config", config);
  object.encode("input", input);
}

}  // namespace core
