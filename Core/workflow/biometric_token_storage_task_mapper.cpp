/*
 * Hands the hosted storage module the encrypted tokens found in the task's input, rebuilt in the
 * module contract's own types.
 */
#include "Core/workflow/biometric_token_storage_task_mapper.h"

#include "Core/foundation/json_coders.h"
#include "Core/workflow/task_mapper_makers.h"

namespace core {

portica::Module BiometricTokenStorageTaskMapper::module() const {
  return hostedModule(covenary::CaptureModule::biometricTokenStorage);
}

BiometricTokenStorageTaskMapper::Input BiometricTokenStorageTaskMapper::input() const {
  // The service sends [] for a task without input.
  if (task().input.isEmptyArray()) return {};
  // Decoding as an optional lets a JSON null come out as no value, which is then treated like an
  // absent list.
  const auto taskInput =
      mapToCodable<std::optional<TaskInput>>(task().input, platform::JSONEncoder(), snakeDecoder());
  if (!taskInput || !taskInput->encryptedBiometricToken) return {};
  using covenary::BiometricTokenStorageType;
  std::vector<covenary::BiometricTokenStorageEncryptedBiometricToken> tokens;
  // Of the types known, other, known, the first and third tokens remain. If none is known the list
  // is present but empty, unlike the early returns.
  for (const auto& token : *taskInput->encryptedBiometricToken) {
    if (token.type != platform::rawValue(BiometricTokenStorageType::encryptedBiometricToken)) {
      continue;
    }
    tokens.push_back({BiometricTokenStorageType::encryptedBiometricToken, token.value});
  }
  return {std::move(tokens)};
}

std::shared_ptr<const TaskMapper> makeBiometricTokenStorageTaskMapper(ApplicantTask task) {
  return std::make_shared<const BiometricTokenStorageTaskMapper>(std::move(task));
}

}  // namespace core
