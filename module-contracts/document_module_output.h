#pragma once
// What the document module hands back: the document, its captured sides and
// what is needed to read its NFC chip.

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "module-contracts/document_sides.h"
#include "platform/coding/coding_fields.h"

namespace covenary {

struct DocumentNFC {
  std::optional<std::vector<double>> aaChallenge;
  std::optional<std::string> can;
  std::optional<double> canLength;
  std::optional<bool> hasPin;
  std::string key;
  std::optional<double> pinLength;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("aaChallenge", &DocumentNFC::aaChallenge),
                      platform::field("can", &DocumentNFC::can),
                      platform::field("canLength", &DocumentNFC::canLength),
                      platform::field("hasPin", &DocumentNFC::hasPin),
                      platform::field("key", &DocumentNFC::key),
                      platform::field("pinLength", &DocumentNFC::pinLength)};
  }
};

struct DocumentModuleOutput {
  // A free string, not one of the configuration's document types.
  std::string documentType;
  std::optional<std::string> documentVersion;
  std::string issuingCountry;
  std::optional<DocumentNFC> nfc;
  DocumentSides sides;

  static constexpr auto codingFields() {
    using C = DocumentModuleOutput;
    return std::tuple{platform::field("documentType", &C::documentType),
                      platform::field("documentVersion", &C::documentVersion),
                      platform::field("issuingCountry", &C::issuingCountry),
                      platform::field("nfc", &C::nfc), platform::field("sides", &C::sides)};
  }
};

}  // namespace covenary
