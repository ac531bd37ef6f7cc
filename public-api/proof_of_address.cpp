/*
 * Builds the proof-of-address step and passes its JSON form to the helpers shared by the step
 * kinds, which need just the module, options and key.
 */
#include "public-api/proof_of_address.h"

#include <utility>

#include "platform/coding/coding.h"
#include "public-api/step_coding.h"

namespace portica {

// An absent key takes the default, while an empty string counts as a key and is kept.
ProofOfAddress::ProofOfAddress(std::optional<std::string> key)
    : ProofOfAddress(Module::hosted("proofOfAddress", "1"),
                     key ? std::move(*key) : "proofOfAddress", ProofOfAddressOptions{}) {}

ProofOfAddress::ProofOfAddress(Module module, std::string key, ProofOfAddressOptions options)
    : module_(std::move(module)), options_(std::move(options)), key_(std::move(key)) {}

void ProofOfAddress::encode(platform::Encoder& encoder) const {
  detail::encodeStep(encoder, module_, options_, key_);
}

ProofOfAddress ProofOfAddress::decode(const platform::Decoder& decoder) {
  // The default options passed here are used when the JSON has no "options".
  auto step = detail::decodeStep(decoder, ProofOfAddressOptions{});
  return ProofOfAddress(std::move(step.module), std::move(step.key), std::move(step.options));
}

}  // namespace portica
