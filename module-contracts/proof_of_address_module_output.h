#pragma once
// What the proof-of-address module hands back.

#include <string>
#include <tuple>

#include "module-contracts/proof_of_address_sides.h"
#include "platform/coding/coding_fields.h"

namespace covenary {

struct ProofOfAddressModuleOutput {
  ProofOfAddressSides sides;
  // A free string, not the document-kind enumeration.
  std::string type;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("sides", &ProofOfAddressModuleOutput::sides),
                      platform::field("type", &ProofOfAddressModuleOutput::type)};
  }
};

}  // namespace covenary
