/*
 * Builds the face-motion step and passes its coding to the shared step helpers. Decoding uses the
 * private constructor, so the module that was read is kept instead of the hosted one.
 */
#include "public-api/face_motion.h"

#include <utility>

#include "platform/coding/coding.h"
#include "public-api/step_coding.h"

namespace portica {

FaceMotion::FaceMotion(std::optional<std::string> key, FaceMotionOptions options)
    : FaceMotion(Module::hosted("faceMotion", "1"), key ? std::move(*key) : "faceMotion", options) {
}

FaceMotion::FaceMotion(Module module, std::string key, FaceMotionOptions options)
    : module_(std::move(module)), key_(std::move(key)), options_(options) {}

void FaceMotion::encode(platform::Encoder& encoder) const {
  detail::encodeStep(encoder, module_, options_, key_);
}

// Without "options" the step takes the defaults of a fresh capture.
FaceMotion FaceMotion::decode(const platform::Decoder& decoder) {
  // The values fill showIntro and recordAudio by position, so they must follow the struct's order.
  auto step = detail::decodeStep(decoder, FaceMotionOptions{true, false});
  return FaceMotion(std::move(step.module), std::move(step.key), step.options);
}

}  // namespace portica
