#pragma once
// What the integrator hands over to start a run: a workflow run's or a
// classic run's parameters. Each kind also decodes itself with a static
// `decode`.

#include <string>

#include "platform/coding/coding_fwd.h"
#include "public-api/configuration.h"

namespace portica {

class SdkParameters {
 public:
  virtual ~SdkParameters() = default;

  virtual const std::string& sdkToken() const = 0;
  virtual const Configuration& configuration() const = 0;
  virtual void encode(platform::Encoder& encoder) const = 0;

 protected:
  SdkParameters() = default;
  SdkParameters(const SdkParameters&) = default;
  SdkParameters& operator=(const SdkParameters&) = default;
};

}  // namespace portica
