#pragma once
// Encrypted biometric tokens as the face motion and biometric-token modules
// carry them: an opaque string tagged with its type, and lists of such pairs.
// Several contract types share each shape; the tag keeps them distinct.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/coding/coding_fields.h"

namespace covenary {

template <class Tag, class Type>
struct EncryptedBiometricTokenShape {
  Type type;
  // The encrypted token; never inspected here.
  std::string value;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("type", &EncryptedBiometricTokenShape::type),
                      platform::field("value", &EncryptedBiometricTokenShape::value)};
  }
};

// An absent list and an empty list are different values.
template <class Token>
struct EncryptedBiometricTokenListShape {
  std::optional<std::vector<Token>> encryptedBiometricToken;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("encryptedBiometricToken",
                                      &EncryptedBiometricTokenListShape::encryptedBiometricToken)};
  }
};

}  // namespace covenary
