/*
 * Stores a face photo's key and media file and writes them as one object, with the tag as a fixed
 * string rather than a field.
 */
#include "public-api/face_photo_media_result.h"

#include <utility>

#include "platform/coding/coding.h"

namespace portica {

FacePhotoMediaResult::FacePhotoMediaResult(std::string key, MediaFile mediaFile)
    : key_(std::move(key)), mediaFile_(std::move(mediaFile)) {}

void FacePhotoMediaResult::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("type", "facePhoto");
  object.encode("key", key_);
  object.encode("mediaFile", mediaFile_);
}

}  // namespace portica
