/*
 * Pairs a media file with its key and with metadata about the document it shows. The members are
 * set at construction and exposed only through const accessors, and the class can be encoded but
 * declares no decode.
 */
#pragma once

#include <optional>
#include <string>

#include "platform/coding/coding_fwd.h"
#include "public-api/media_file.h"
#include "public-api/media_result.h"

namespace portica {

// A captured document image or video. Written with the tag "type": "document".
class DocumentMediaResult final : public MediaResult {
 public:
  struct DocumentMetadata {
    // Side and type are free strings here, not enum values, so this struct does not restrict them.
    std::string side;
    std::string type;
    std::optional<std::string> issuingCountry;

    void encode(platform::Encoder& encoder) const;
  };

  DocumentMediaResult(std::string key, MediaFile mediaFile, DocumentMetadata documentMetadata);

  const std::string& key() const override { return key_; }
  const MediaFile& mediaFile() const override { return mediaFile_; }
  const DocumentMetadata& documentMetadata() const { return documentMetadata_; }

  void encode(platform::Encoder& encoder) const override;

 private:
  std::string key_;
  MediaFile mediaFile_;
  DocumentMetadata documentMetadata_;
};

}  // namespace portica
