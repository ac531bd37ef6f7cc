#pragma once
// Makers of the mappers with a task definition of their own. Each is defined
// beside its mapper, so the registry names them all without including them.

#include <memory>

#include "Core/workflow/applicant_task.h"
#include "Core/workflow/task_mapper.h"

namespace core {

std::shared_ptr<const TaskMapper> makeFacePhotoTaskMapper(ApplicantTask task);
std::shared_ptr<const TaskMapper> makeFaceMotionTaskMapper(ApplicantTask task);
std::shared_ptr<const TaskMapper> makeDocumentTaskMapper(ApplicantTask task);
std::shared_ptr<const TaskMapper> makeBiometricTokenStorageTaskMapper(ApplicantTask task);
std::shared_ptr<const TaskMapper> makeBiometricTokenRetrievalTaskMapper(ApplicantTask task);
std::shared_ptr<const TaskMapper> makeRetryTaskMapper(ApplicantTask task);

}  // namespace core
