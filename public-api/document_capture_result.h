#pragma once
// What a document step captured: its sides, the document type, the issuing
// country and the chip read when there was one.

#include <optional>
#include <string>
#include <vector>

#include "platform/coding/coding_fwd.h"
#include "public-api/capture_result.h"
#include "public-api/document_side.h"
#include "public-api/document_type.h"
#include "public-api/nfc.h"

namespace portica {

class DocumentCaptureResult final : public CaptureResult {
 public:
  // `type` is "document".
  DocumentCaptureResult(std::vector<DocumentSide> sides, DocumentType documentType,
                        std::optional<std::string> countryCode, std::optional<NFC> nfc);

  const std::string& type() const override { return type_; }
  const std::vector<DocumentSide>& sides() const { return sides_; }
  DocumentType documentType() const { return documentType_; }
  const std::optional<std::string>& countryCode() const { return countryCode_; }
  const std::optional<NFC>& nfc() const { return nfc_; }

  void encode(platform::Encoder& encoder) const override;
  // Keeps the "type" text as read.
  static DocumentCaptureResult decode(const platform::Decoder& decoder);

 private:
  std::string type_;
  std::vector<DocumentSide> sides_;
  DocumentType documentType_;
  std::optional<std::string> countryCode_;
  std::optional<NFC> nfc_;
};

}  // namespace portica
