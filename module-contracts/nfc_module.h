#pragma once
// Contracts of the NFC module, which reads the chip of a captured document.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "module-contracts/key_field.h"
#include "platform/coding/coding_fields.h"
#include "platform/coding/raw_value.h"

namespace covenary {

// The flag that makes the read mandatory goes on the wire as "required".
#define COVENARY_NFC_MODULE_INPUT_KEYS(X) \
  X(aaChallenge)                          \
  X(canLength)                            \
  X(documentType)                         \
  X(documentVersion)                      \
  X(hasPin)                               \
  X(issuingCountry)                       \
  X(key)                                  \
  X(pinLength)                            \
  X(nfcModuleInputRequired, "required")

// Reached as NfcNFCModuleInput::CodingKeys.
enum class NfcNFCModuleInputCodingKeys { COVENARY_NFC_MODULE_INPUT_KEYS(PLATFORM_ENUM_CASE) };
PLATFORM_RAW_VALUES(NfcNFCModuleInputCodingKeys, COVENARY_NFC_MODULE_INPUT_KEYS)

struct NfcNFCModuleInput {
  using CodingKeys = NfcNFCModuleInputCodingKeys;

  std::optional<std::vector<double>> aaChallenge;
  // Only the length of the CAN travels, never the CAN itself.
  std::optional<double> canLength;
  std::string documentType;
  std::optional<std::string> documentVersion;
  std::optional<bool> hasPin;
  std::string issuingCountry;
  // The chip access key handed over by the document module.
  std::string key;
  std::optional<double> pinLength;
  bool nfcModuleInputRequired;

  static constexpr auto codingFields() {
    using C = NfcNFCModuleInput;
    using K = CodingKeys;
    return std::tuple{keyField(K::aaChallenge, &C::aaChallenge),
                      keyField(K::canLength, &C::canLength),
                      keyField(K::documentType, &C::documentType),
                      keyField(K::documentVersion, &C::documentVersion),
                      keyField(K::hasPin, &C::hasPin),
                      keyField(K::issuingCountry, &C::issuingCountry),
                      keyField(K::key, &C::key),
                      keyField(K::pinLength, &C::pinLength),
                      keyField(K::nfcModuleInputRequired, &C::nfcModuleInputRequired)};
  }
};

struct NfcNFCModuleOutput {
  std::string id;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("id", &NfcNFCModuleOutput::id)};
  }
};

}  // namespace covenary
