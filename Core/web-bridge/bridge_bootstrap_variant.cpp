/*
 * Encodes the page's bootstrap payload and start input with one shared set of encoder options, so
 * both texts are laid out alike.
 */
#include "Core/web-bridge/bridge_bootstrap_variant.h"

#include "Core/analytics/key_case.h"
#include "platform/coding/json_encoder.h"

namespace core {

namespace {

platform::JSONEncoder bridgeEncoder() {
  platform::JSONEncoder encoder;
  encoder.outputFormatting =
      platform::OutputFormatting::prettyPrinted | platform::OutputFormatting::sortedKeys;
  return encoder;
}

}  // namespace

std::string bootstrapPayloadJSON(const BridgeBootstrapVariant& bootstrap) {
  return std::visit([](const auto& payload) { return bridgeEncoder().encodeToString(payload); },
                    bootstrap);
}

std::string startInputJSON(const JSON& input) {
  // The keys are mapped before encoding, so the sorting applies to the camel-cased names, not to
  // the ones received.
  return bridgeEncoder().encodeToString(
      input.mappingKeys([](const std::string& key) { return camelCased(key); }));
}

}  // namespace core
