/*
 * Runs the hosted retrieval module and completes the task with its output, which is decoded into
 * typed tokens and then encoded again.
 */
#include "Core/workflow/biometric_token_retrieval_task_mapper.h"

#include <vector>

#include "Core/foundation/json_coders.h"
#include "Core/workflow/task_mapper_makers.h"
#include "module-contracts/biometric_token_modules.h"

namespace core {

portica::Module BiometricTokenRetrievalTaskMapper::module() const {
  return hostedModule(covenary::CaptureModule::biometricTokenRetrieval);
}

JSON BiometricTokenRetrievalTaskMapper::output(const JSON& moduleOutput) const {
  // Decoding into the typed list is the check: output of another shape throws here and does not
  // complete the task.
  const auto tokens =
      mapToCodable<std::vector<covenary::BiometricTokenRetrievalModuleOutputElement>>(
          moduleOutput, platform::JSONEncoder(), snakeDecoder());
  return mapToJSON(tokens, platform::JSONEncoder(), platform::JSONDecoder());
}

std::shared_ptr<const TaskMapper> makeBiometricTokenRetrievalTaskMapper(ApplicantTask task) {
  return std::make_shared<const BiometricTokenRetrievalTaskMapper>(std::move(task));
}

}  // namespace core
