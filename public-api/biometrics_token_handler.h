#pragma once
// The integrator's store of encrypted face-biometric tokens, asked on behalf
// of hosted modules.

#include <functional>
#include <string>

namespace portica {

class BiometricsTokenHandler {
 public:
  virtual ~BiometricsTokenHandler() = default;

  // Looks up the token for the customer and hands it to `completion`, on any
  // thread, once it is known. The lookup cannot fail.
  virtual void onTokenRequested(
      const std::string& customerUserHash,
      std::function<void(std::string encryptedBiometricToken)> completion) = 0;
  virtual void onTokenGenerated(const std::string& customerUserHash,
                                const std::string& encryptedBiometricToken) = 0;
};

}  // namespace portica
