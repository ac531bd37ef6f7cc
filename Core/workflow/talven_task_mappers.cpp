/*
 * Looks up a task's definition identifier in a fixed table of maker functions and falls back to
 * the identity mapper.
 */
#include "Core/workflow/talven_task_mappers.h"

#include <string_view>

#include "Core/workflow/identity_task_mapper.h"
#include "Core/workflow/task_mapper_makers.h"

namespace core {

namespace {

struct Entry {
  std::string_view taskDefinitionId;
  std::shared_ptr<const TaskMapper> (*make)(ApplicantTask);
};

// Several identifiers may share a maker, as the three face motion ones do. Each identifier appears
// once, so the order of rows does not affect the result.
constexpr Entry kEntries[] = {
    {"biometric_token_storage", &makeBiometricTokenStorageTaskMapper},
    {"biometric_token_retrieval", &makeBiometricTokenRetrievalTaskMapper},
    {"retry", &makeRetryTaskMapper},
    {"upload_face_photo", &makeFacePhotoTaskMapper},
    {"upload_face_motion", &makeFaceMotionTaskMapper},
    {"upload_face_motion_auth", &makeFaceMotionTaskMapper},
    {"upload_face_motion_liveness", &makeFaceMotionTaskMapper},
    {"upload_document_photo", &makeDocumentTaskMapper},
};

}  // namespace

std::shared_ptr<const TaskMapper> TalvenTaskMappers::mapper(const ApplicantTask& task) const {
  for (const auto& entry : kEntries) {
    // The maker takes its own copy of the task.
    if (entry.taskDefinitionId == task.taskDefId) return entry.make(task);
  }
  return std::make_shared<const IdentityTaskMapper>(task);
}

}  // namespace core
