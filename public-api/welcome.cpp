/*
 * Builds the welcome step and passes it to and from its coded form through the step helpers in
 * detail, which handle module, options and key together.
 */
#include "public-api/welcome.h"

#include <utility>

#include "public-api/step_coding.h"

namespace portica {

Welcome::Welcome() : Welcome(Module::hosted("welcome", "1"), "welcome") {}

Welcome::Welcome(Module module, std::string key)
    : module_(std::move(module)), key_(std::move(key)) {}

void Welcome::encode(platform::Encoder& encoder) const {
  detail::encodeStep(encoder, module_, options_, key_);
}

Welcome Welcome::decode(const platform::Decoder& decoder) {
  auto step = detail::decodeStep(decoder, EmptyOptions{});
  // Only module and key are taken over; options_ stays default-constructed.
  return Welcome(std::move(step.module), std::move(step.key));
}

}  // namespace portica
