#pragma once
// What the proof-of-address module is given when it starts.

#include <optional>
#include <string>
#include <tuple>

#include "module-contracts/proof_of_address_type.h"
#include "platform/coding/coding_fields.h"

namespace covenary {

struct ProofOfAddressModuleInput {
  std::optional<std::string> preferredUserCountry;
  // The enumeration, so an unknown kind fails the whole input.
  std::optional<ProofOfAddressType> preferredUserDocumentType;

  static constexpr auto codingFields() {
    using C = ProofOfAddressModuleInput;
    return std::tuple{platform::field("preferredUserCountry", &C::preferredUserCountry),
                      platform::field("preferredUserDocumentType", &C::preferredUserDocumentType)};
  }
};

}  // namespace covenary
