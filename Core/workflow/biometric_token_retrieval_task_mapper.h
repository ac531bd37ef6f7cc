#pragma once
// Biometric-token retrieval tasks ("biometric_token_retrieval"): the hosted
// retrieval module runs without configuration or input, and the tokens it
// returns complete the task as [{"type": ..., "value": ...}], in its order.

#include "Core/foundation/empty_payloads.h"
#include "Core/workflow/task_mapper.h"

namespace core {

class BiometricTokenRetrievalTaskMapper final
    : public TypedTaskMapper<EmptyInput, EmptyConfiguration> {
 public:
  explicit BiometricTokenRetrievalTaskMapper(ApplicantTask task)
      : TypedTaskMapper(std::move(task)) {}

  portica::Module module() const override;
  WebBridgeVersion webBridgeVersion() const override { return WebBridgeVersion::manuallyMapped; }
  Input input() const override { return {}; }
  Config configuration() const override { return {}; }
  // Fails unless the output is a list of tokens of the module's one type,
  // each with a string value.
  JSON output(const JSON& moduleOutput) const override;
};

}  // namespace core
