#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "platform/coding/coding_fields.h"

namespace portica {

// The integrator's pins: hashes of the public keys the verification
// service's servers may present. With pins set, any other server is refused.
struct CertificatePinning {
  std::vector<std::string> publicKeyHashes;

  bool operator==(const CertificatePinning&) const = default;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("publicKeyHashes", &CertificatePinning::publicKeyHashes)};
  }
};

}  // namespace portica
