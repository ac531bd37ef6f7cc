#pragma once

#include <string>

#include "platform/coding/coding_fwd.h"
#include "public-api/media_file.h"
#include "public-api/media_result.h"

namespace portica {

// A captured face photo. Written with the tag "type": "facePhoto".
class FacePhotoMediaResult final : public MediaResult {
 public:
  FacePhotoMediaResult(std::string key, MediaFile mediaFile);

  const std::string& key() const override { return key_; }
  const MediaFile& mediaFile() const override { return mediaFile_; }

  void encode(platform::Encoder& encoder) const override;

 private:
  std::string key_;
  MediaFile mediaFile_;
};

}  // namespace portica
