/*
 * Stores a workflow run's token and configuration and carries them through JSON. The token is
 * required on reading and the configuration is not.
 */
#include "public-api/talven_parameters.h"

#include <utility>

#include "platform/coding/coding.h"

namespace portica {

TalvenParameters::TalvenParameters(std::string sdkToken, Configuration configuration)
    : sdkToken_(std::move(sdkToken)), configuration_(std::move(configuration)) {}

void TalvenParameters::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  // The token is written as plain text, so the encoded form is as sensitive as the token itself.
  object.encode("sdkToken", sdkToken_);
  object.encode("configuration", configuration_);
}

TalvenParameters TalvenParameters::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  auto sdkToken = object.decode<std::string>("sdkToken");
  // Kept as an optional so that the default configuration is built just when none was read.
  auto configuration = object.decodeIfPresent<Configuration>("configuration");
  return TalvenParameters(std::move(sdkToken),
                          configuration ? std::move(*configuration) : Configuration{});
}

}  // namespace portica
