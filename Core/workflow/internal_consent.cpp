/*
 * Builds the consent step with its fixed module and key, and writes and reads it as a keyed
 * object.
 */
#include "Core/workflow/internal_consent.h"

#include "module-contracts/capture_module.h"
#include "platform/coding/coding.h"

namespace core {

namespace {

// Made once on first use, so the returned reference stays valid for both the module and the key.
const std::string& consentName() {
  static const std::string name(platform::rawValue(covenary::CaptureModule::consent));
  return name;
}

}  // namespace

InternalConsent::InternalConsent()
    : module_(portica::Module::hosted(consentName(), "1")), key_(consentName()) {}

void InternalConsent::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("module", module_);
  object.encode("options", options_);
  object.encode("key", key_);
}

InternalConsent InternalConsent::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  // Starts from the fixed values, but all three are then replaced by what was read, without
  // comparing them.
  InternalConsent consent;
  consent.module_ = object.decode<portica::Module>("module");
  consent.options_ = object.decode<portica::EmptyOptions>("options");
  consent.key_ = object.decode<std::string>("key");
  return consent;
}

}  // namespace core
