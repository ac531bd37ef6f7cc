#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/coding/coding_fwd.h"
#include "public-api/configuration.h"
#include "public-api/sdk_parameters.h"
#include "public-api/step.h"

namespace portica {

// Parameters of a classic run, which carries its ordered list of steps.
class ClassicParameters final : public SdkParameters {
 public:
  // The steps are kept as given; the run checks them when it starts.
  ClassicParameters(std::string sdkToken, std::vector<std::shared_ptr<const Step>> steps,
                    Configuration configuration);

  const std::string& sdkToken() const override { return sdkToken_; }
  const Configuration& configuration() const override { return configuration_; }
  const std::vector<std::shared_ptr<const Step>>& steps() const { return steps_; }

  // "steps" holds one type-tagged step per element, always in nested form.
  void encode(platform::Encoder& encoder) const override;
  // A missing or null "configuration" reads as the default configuration.
  static ClassicParameters decode(const platform::Decoder& decoder);

 private:
  std::string sdkToken_;
  Configuration configuration_;
  std::vector<std::shared_ptr<const Step>> steps_;
};

}  // namespace portica
