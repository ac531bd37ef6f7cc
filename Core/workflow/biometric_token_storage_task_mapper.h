#pragma once
// Biometric-token storage tasks ("biometric_token_storage"): the hosted
// storage module receives the encrypted tokens that the service put in the
// task's input; the task is completed with {} whatever the module returns.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "Core/foundation/empty_payloads.h"
#include "Core/workflow/task_mapper.h"
#include "module-contracts/biometric_token_modules.h"
#include "platform/coding/coding_fields.h"

namespace core {

class BiometricTokenStorageTaskMapper final
    : public TypedTaskMapper<covenary::BiometricTokenStorageModuleInput, EmptyConfiguration> {
 public:
  // The task's input as the service sends it (either key form).
  struct TaskInput {
    struct Token {
      std::string type;
      std::string value;

      static constexpr auto codingFields() {
        return std::tuple{platform::field("type", &Token::type),
                          platform::field("value", &Token::value)};
      }
    };

    std::optional<std::vector<Token>> encryptedBiometricToken;

    static constexpr auto codingFields() {
      return std::tuple{
          platform::field("encryptedBiometricToken", &TaskInput::encryptedBiometricToken)};
    }
  };

  explicit BiometricTokenStorageTaskMapper(ApplicantTask task) : TypedTaskMapper(std::move(task)) {}

  portica::Module module() const override;
  WebBridgeVersion webBridgeVersion() const override { return WebBridgeVersion::manuallyMapped; }
  // The tokens of the module's one type, in order; tokens of another type are
  // left out. An empty array, null or no list gives no list. Fails when the
  // input does not decode, for a single bad token too.
  Input input() const override;
  Config configuration() const override { return {}; }
  JSON output(const JSON&) const override { return JSON::emptyObject(); }
};

}  // namespace core
