/*
 * Builds the parameters of a classic run and converts them to and from a keyed object. Each step
 * is wrapped in AnyStep on the way out and unwrapped on the way in, so the member list holds plain
 * Step pointers.
 */
#include "public-api/classic_parameters.h"

#include <utility>

#include "platform/coding/coding.h"
#include "public-api/any_step.h"

namespace portica {

ClassicParameters::ClassicParameters(std::string sdkToken,
                                     std::vector<std::shared_ptr<const Step>> steps,
                                     Configuration configuration)
    : sdkToken_(std::move(sdkToken)),
      configuration_(std::move(configuration)),
      steps_(std::move(steps)) {}

void ClassicParameters::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("sdkToken", sdkToken_);
  object.encode("configuration", configuration_);
  auto list = object.nestedUnkeyedContainer("steps");
  for (const auto& step : steps_) list.encode(AnyStep{step});
}

ClassicParameters ClassicParameters::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  auto sdkToken = object.decode<std::string>("sdkToken");
  auto configuration = object.decodeIfPresent<Configuration>("configuration");
  std::vector<std::shared_ptr<const Step>> steps;
  // The decoded vector is a temporary that lives until the loop ends, so each pointer can be moved
  // out of its wrapper. Pushing in loop order keeps the sequence of the steps.
  for (auto& step : object.decode<std::vector<AnyStep>>("steps")) {
    steps.push_back(std::move(step.wrapped));
  }
  return ClassicParameters(std::move(sdkToken), std::move(steps),
                           configuration ? std::move(*configuration) : Configuration{});
}

}  // namespace portica
