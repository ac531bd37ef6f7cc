/*
 * Stores a face video's key and media file and writes them as one object, with the tag as a fixed
 * string rather than a field.
 */
#include "public-api/face_video_media_result.h"

#include <utility>

#include "platform/coding/coding.h"

namespace portica {

FaceVideoMediaResult::FaceVideoMediaResult(std::string key, MediaFile mediaFile)
    : key_(std::move(key)), mediaFile_(std::move(mediaFile)) {}

void FaceVideoMediaResult::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("type", "faceVideo");
  object.encode("key", key_);
  object.encode("mediaFile", mediaFile_);
}

}  // namespace portica
