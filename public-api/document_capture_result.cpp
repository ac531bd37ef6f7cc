/*
 * Holds the outcome of a document step and codes it as one keyed object. The constructor sets the
 * type tag itself; decoding goes through that constructor and then puts back the tag it read. The
 * country code and the chip data are optional in both directions, unlike the other three members.
 */
#include "public-api/document_capture_result.h"

#include <utility>

#include "platform/coding/coding.h"

namespace portica {

DocumentCaptureResult::DocumentCaptureResult(std::vector<DocumentSide> sides,
                                             DocumentType documentType,
                                             std::optional<std::string> countryCode,
                                             std::optional<NFC> nfc)
    : type_("document"),
      sides_(std::move(sides)),
      documentType_(documentType),
      countryCode_(std::move(countryCode)),
      nfc_(std::move(nfc)) {}

void DocumentCaptureResult::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("type", type_);
  object.encode("sides", sides_);
  object.encode("documentType", documentType_);
  object.encodeIfPresent("countryCode", countryCode_);
  object.encodeIfPresent("nfc", nfc_);
}

DocumentCaptureResult DocumentCaptureResult::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  auto type = object.decode<std::string>("type");
  auto sides = object.decode<std::vector<DocumentSide>>("sides");
  auto documentType = object.decode<DocumentType>("documentType");
  auto countryCode = object.decodeIfPresent<std::string>("countryCode");
  auto nfc = object.decodeIfPresent<NFC>("nfc");
  DocumentCaptureResult result(std::move(sides), documentType, std::move(countryCode), nfc);
  // Overwrites the constructor's "document". The text is not compared with it, so a result read
  // with another tag is encoded again with that same tag.
  result.type_ = std::move(type);
  return result;
}

}  // namespace portica
