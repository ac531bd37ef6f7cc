/*
 * Decodes a face motion task directly into the module's input and configuration types, and passes
 * the module's result to captureIDCompletionData for the completion data. Decoding failures are
 * not caught here.
 */
#include "Core/workflow/face_motion_task_mapper.h"

#include "Core/foundation/json_coders.h"
#include "Core/workflow/capture_id_result.h"
#include "Core/workflow/task_mapper_makers.h"

namespace core {

FaceMotionTaskMapper::Input FaceMotionTaskMapper::input() const {
  if (task().input.isEmptyArray()) return {};
  return mapToCodable<Input>(task().input, platform::JSONEncoder(), snakeDecoder());
}

FaceMotionTaskMapper::Config FaceMotionTaskMapper::configuration() const {
  auto config = mapToCodable<Config>(task().config, platform::JSONEncoder(), snakeDecoder());
  // Runs after decoding, so the task definition overrides whatever liveness type the configuration
  // names, or supplies it when there is none.
  if (task().taskDefId == "upload_face_motion_liveness") {
    config.livenessType = covenary::FaceMotionLivenessType::passive;
  }
  return config;
}

JSON FaceMotionTaskMapper::output(const JSON& moduleOutput) const {
  return captureIDCompletionData<covenary::FaceMotionModuleOutput>(moduleOutput);
}

std::shared_ptr<const TaskMapper> makeFaceMotionTaskMapper(ApplicantTask task) {
  return std::make_shared<const FaceMotionTaskMapper>(std::move(task));
}

}  // namespace core
