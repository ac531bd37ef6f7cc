/*
 * Carries a proof-of-address capture to and from JSON as a type text, a document type and a list
 * of sides.
 */
#include "public-api/proof_of_address_capture_result.h"

#include <utility>

#include "platform/coding/coding.h"

namespace portica {

ProofOfAddressCaptureResult::ProofOfAddressCaptureResult(ProofOfAddressType documentType,
                                                         std::vector<DocumentSide> sides)
    : type_("proofOfAddress"), documentType_(documentType), sides_(std::move(sides)) {}

void ProofOfAddressCaptureResult::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("type", type_);
  object.encode("documentType", documentType_);
  object.encode("sides", sides_);
}

ProofOfAddressCaptureResult ProofOfAddressCaptureResult::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  auto type = object.decode<std::string>("type");
  auto documentType = object.decode<ProofOfAddressType>("documentType");
  auto sides = object.decode<std::vector<DocumentSide>>("sides");
  // The constructor sets type_ to "proofOfAddress", so the text that was read has to be assigned
  // afterwards. Any other text in the input therefore survives reading and is written back
  // unchanged.
  ProofOfAddressCaptureResult result(documentType, std::move(sides));
  result.type_ = std::move(type);
  return result;
}

}  // namespace portica
