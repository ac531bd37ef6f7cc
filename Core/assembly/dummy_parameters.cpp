/*
 * Writes and reads the token and configuration under the same two keys, so decode rebuilds what
 * encode wrote.
 */
#include "Core/assembly/dummy_parameters.h"

#include "platform/coding/coding.h"

namespace core {

void DummyParameters::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("sdkToken", sdkToken_);
  object.encode("configuration", configuration_);
}

DummyParameters DummyParameters::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  auto sdkToken = object.decode<std::string>("sdkToken");
  auto configuration = object.decode<portica::Configuration>("configuration");
  // Moves both locals, which are not used again, into the new object.
  return DummyParameters(std::move(sdkToken), std::move(configuration));
}

}  // namespace core
