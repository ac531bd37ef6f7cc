#pragma once
// What a proof-of-address capture produced: the document type and its sides.

#include <string>
#include <vector>

#include "platform/coding/coding_fwd.h"
#include "public-api/capture_result.h"
#include "public-api/document_side.h"
#include "public-api/proof_of_address_type.h"

namespace portica {

class ProofOfAddressCaptureResult final : public CaptureResult {
 public:
  // `type` is "proofOfAddress".
  ProofOfAddressCaptureResult(ProofOfAddressType documentType, std::vector<DocumentSide> sides);

  const std::string& type() const override { return type_; }
  ProofOfAddressType documentType() const { return documentType_; }
  const std::vector<DocumentSide>& sides() const { return sides_; }

  void encode(platform::Encoder& encoder) const override;
  // Keeps the "type" text as read.
  static ProofOfAddressCaptureResult decode(const platform::Decoder& decoder);

 private:
  std::string type_;
  ProofOfAddressType documentType_;
  std::vector<DocumentSide> sides_;
};

}  // namespace portica
