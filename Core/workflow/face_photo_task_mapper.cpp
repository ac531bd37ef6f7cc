/*
 * Decodes a face photo task's configuration directly into the module's type and leaves the
 * completion data to captureIDCompletionData. Failures in either direction reach the caller, as
 * nothing is caught here.
 */
#include "Core/workflow/face_photo_task_mapper.h"

#include "Core/foundation/json_coders.h"
#include "Core/workflow/capture_id_result.h"
#include "Core/workflow/task_mapper_makers.h"

namespace core {

FacePhotoTaskMapper::Config FacePhotoTaskMapper::configuration() const {
  return mapToCodable<Config>(task().config, platform::JSONEncoder(), snakeDecoder());
}

JSON FacePhotoTaskMapper::output(const JSON& moduleOutput) const {
  return captureIDCompletionData<covenary::FaceModuleOutput>(moduleOutput);
}

std::shared_ptr<const TaskMapper> makeFacePhotoTaskMapper(ApplicantTask task) {
  return std::make_shared<const FacePhotoTaskMapper>(std::move(task));
}

}  // namespace core
