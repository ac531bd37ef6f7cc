/*
 * Builds the face-video step and passes its coding to the shared step helpers. Decoding uses the
 * private constructor, so the module that was read is kept instead of the hosted one.
 */
#include "public-api/face_video.h"

#include <utility>

#include "platform/coding/coding.h"
#include "public-api/step_coding.h"

namespace portica {

FaceVideo::FaceVideo(std::optional<std::string> key, FaceVideoOptions options)
    : FaceVideo(Module::hosted("faceVideo", "1"), key ? std::move(*key) : "faceVideo", options) {}

FaceVideo::FaceVideo(Module module, std::string key, FaceVideoOptions options)
    : module_(std::move(module)), key_(std::move(key)), options_(options) {}

void FaceVideo::encode(platform::Encoder& encoder) const {
  detail::encodeStep(encoder, module_, options_, key_);
}

// Without "options" the step takes the defaults of a fresh capture.
FaceVideo FaceVideo::decode(const platform::Decoder& decoder) {
  // By position: showIntro on, recordAudio off, showConfirmation on. Reordering the struct's
  // fields would silently change these.
  auto step = detail::decodeStep(decoder, FaceVideoOptions{true, false, true});
  return FaceVideo(std::move(step.module), std::move(step.key), step.options);
}

}  // namespace portica
