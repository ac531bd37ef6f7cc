#pragma once
// The parameters the shared container hands out before start-up registers
// the integrator's: an empty token and the default configuration. Coded as
// {"sdkToken": ..., "configuration": ...}, both keys required when read.

#include <string>

#include "platform/coding/coding_fwd.h"
#include "public-api/configuration.h"
#include "public-api/sdk_parameters.h"

namespace core {

class DummyParameters final : public portica::SdkParameters {
 public:
  DummyParameters() = default;
  DummyParameters(std::string sdkToken, portica::Configuration configuration)
      : sdkToken_(std::move(sdkToken)), configuration_(std::move(configuration)) {}

  const std::string& sdkToken() const override { return sdkToken_; }
  const portica::Configuration& configuration() const override { return configuration_; }
  void encode(platform::Encoder& encoder) const override;
  static DummyParameters decode(const platform::Decoder& decoder);

 private:
  std::string sdkToken_;
  portica::Configuration configuration_;
};

}  // namespace core
