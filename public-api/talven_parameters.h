#pragma once

#include <string>

#include "platform/coding/coding_fwd.h"
#include "public-api/configuration.h"
#include "public-api/sdk_parameters.h"

namespace portica {

// Parameters of a workflow run, whose steps come from the server.
class TalvenParameters final : public SdkParameters {
 public:
  TalvenParameters(std::string sdkToken, Configuration configuration);

  const std::string& sdkToken() const override { return sdkToken_; }
  const Configuration& configuration() const override { return configuration_; }

  void encode(platform::Encoder& encoder) const override;
  // A missing or null "configuration" reads as the default configuration.
  static TalvenParameters decode(const platform::Decoder& decoder);

 private:
  std::string sdkToken_;
  Configuration configuration_;
};

}  // namespace portica
