#pragma once
// Contracts of the biometric-token storage and retrieval modules. Each module
// has a family of its own, so the same shapes repeat under both names.
//
// The retrieval module's output has no structure of its own: it is a JSON
// array, coded as std::vector<BiometricTokenRetrievalModuleOutputElement>.

#include <tuple>

#include "module-contracts/encrypted_biometric_token.h"
#include "platform/coding/raw_value.h"

namespace covenary {

#define COVENARY_BIOMETRIC_TOKEN_TYPE_CASES(X) \
  X(encryptedBiometricToken, "encrypted_biometric_token")

enum class BiometricTokenRetrievalType { COVENARY_BIOMETRIC_TOKEN_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(BiometricTokenRetrievalType, COVENARY_BIOMETRIC_TOKEN_TYPE_CASES)

enum class BiometricTokenStorageType { COVENARY_BIOMETRIC_TOKEN_TYPE_CASES(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(BiometricTokenStorageType, COVENARY_BIOMETRIC_TOKEN_TYPE_CASES)

using BiometricTokenRetrievalModuleOutputElement =
    EncryptedBiometricTokenShape<struct BiometricTokenRetrievalModuleOutputElementTag,
                                 BiometricTokenRetrievalType>;
using BiometricTokenRetrievalEncryptedBiometricToken =
    EncryptedBiometricTokenShape<struct BiometricTokenRetrievalEncryptedBiometricTokenTag,
                                 BiometricTokenRetrievalType>;
using BiometricTokenRetrievalEncryptedBiometricTokenType =
    EncryptedBiometricTokenShape<struct BiometricTokenRetrievalEncryptedBiometricTokenTypeTag,
                                 BiometricTokenRetrievalType>;
using BiometricTokenStorageEncryptedBiometricToken =
    EncryptedBiometricTokenShape<struct BiometricTokenStorageEncryptedBiometricTokenTag,
                                 BiometricTokenStorageType>;
using BiometricTokenStorageEncryptedBiometricTokenType =
    EncryptedBiometricTokenShape<struct BiometricTokenStorageEncryptedBiometricTokenTypeTag,
                                 BiometricTokenStorageType>;

using BiometricTokenStorageModuleInput =
    EncryptedBiometricTokenListShape<BiometricTokenStorageEncryptedBiometricToken>;
using BiometricTokenRetrievalBiometricTokenStorageModuleInput =
    EncryptedBiometricTokenListShape<BiometricTokenRetrievalEncryptedBiometricToken>;

struct BiometricTokenStorageModuleOutput {
  static constexpr auto codingFields() { return std::tuple{}; }
};

struct BiometricTokenRetrievalModuleInput {
  static constexpr auto codingFields() { return std::tuple{}; }
};

}  // namespace covenary
