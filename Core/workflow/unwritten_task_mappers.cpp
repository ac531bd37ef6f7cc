// Stand-ins for the biometric-token and retry mappers until they land in
// their own files, which replace this one: such tasks run as identity tasks.

#include "Core/workflow/identity_task_mapper.h"
#include "Core/workflow/task_mapper_makers.h"

namespace core {

std::shared_ptr<const TaskMapper> makeBiometricTokenStorageTaskMapper(ApplicantTask task) {
  return std::make_shared<const IdentityTaskMapper>(std::move(task));
}

std::shared_ptr<const TaskMapper> makeBiometricTokenRetrievalTaskMapper(ApplicantTask task) {
  return std::make_shared<const IdentityTaskMapper>(std::move(task));
}

std::shared_ptr<const TaskMapper> makeRetryTaskMapper(ApplicantTask task) {
  return std::make_shared<const IdentityTaskMapper>(std::move(task));
}

}  // namespace core
