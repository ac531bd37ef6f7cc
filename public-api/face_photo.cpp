/*
 * Builds the selfie step and passes its coding to the shared step helpers. Decoding uses the
 * private constructor, so the module that was read is kept instead of the hosted one.
 */
#include "public-api/face_photo.h"

#include <utility>

#include "platform/coding/coding.h"
#include "public-api/step_coding.h"

namespace portica {

// Only an absent key gets the default; an empty string is kept as the key.
FacePhoto::FacePhoto(std::optional<std::string> key, FacePhotoOptions options)
    : FacePhoto(Module::hosted("facePhoto", "1"), key ? std::move(*key) : "facePhoto", options) {}

FacePhoto::FacePhoto(Module module, std::string key, FacePhotoOptions options)
    : module_(std::move(module)), key_(std::move(key)), options_(options) {}

void FacePhoto::encode(platform::Encoder& encoder) const {
  detail::encodeStep(encoder, module_, options_, key_);
}

// Without "options" the step takes the defaults of a fresh capture.
FacePhoto FacePhoto::decode(const platform::Decoder& decoder) {
  auto step = detail::decodeStep(decoder, FacePhotoOptions{true});
  return FacePhoto(std::move(step.module), std::move(step.key), step.options);
}

}  // namespace portica
