/*
 * Encodes a document media result as a keyed object whose metadata is nested under its own key.
 */
#include "public-api/document_media_result.h"

#include <utility>

#include "platform/coding/coding.h"

namespace portica {

void DocumentMediaResult::DocumentMetadata::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("side", side);
  object.encode("type", type);
  object.encodeIfPresent("issuingCountry", issuingCountry);
}

DocumentMediaResult::DocumentMediaResult(std::string key, MediaFile mediaFile,
                                         DocumentMetadata documentMetadata)
    : key_(std::move(key)),
      mediaFile_(std::move(mediaFile)),
      documentMetadata_(std::move(documentMetadata)) {}

void DocumentMediaResult::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  // This tag is a literal, the same for every instance. It is separate from the metadata's "type",
  // which sits one level deeper inside "documentMetadata" and is whatever string the creator
  // passed.
  object.encode("type", "document");
  object.encode("key", key_);
  object.encode("mediaFile", mediaFile_);
  object.encode("documentMetadata", documentMetadata_);
}

}  // namespace portica
