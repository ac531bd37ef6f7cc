/*
 * Writes and reads the object that the three face results share. Being plain functions, they keep
 * the container calls out of the template, whose header includes only the forward declarations of
 * the coding types.
 */
#include "public-api/face_capture_results.h"

#include "platform/coding/coding.h"

namespace portica::detail {

void encodeFaceCaptureResult(platform::Encoder& encoder, const std::string& type,
                             const platform::UUID& id) {
  auto object = encoder.container();
  object.encode("type", type);
  object.encode("id", id);
}

std::pair<std::string, platform::UUID> decodeFaceCaptureResult(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  auto type = object.decode<std::string>("type");
  return {std::move(type), object.decode<platform::UUID>("id")};
}

}  // namespace portica::detail
