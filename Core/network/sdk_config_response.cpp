/*
 * Turns the configuration JSON into typed settings and also reads single members of it untyped.
 * The typed way writes the JSON to text, decodes that with the snake-case decoder, and starts from
 * defaults that each readable section replaces. The untyped readers look names up as they stand,
 * without key conversion, which is why one asks for `experimental_features` while the decoders use
 * camel-case keys.
 */
#include "Core/network/sdk_config_response.h"

#include "Core/foundation/json_coders.h"
#include "platform/coding/decoder.h"
#include "platform/coding/encoder.h"
#include "platform/coding/json_encoder.h"

namespace core {

// The fallbacks repeat the member defaults of the struct and must stay equal to them. A section
// holding only `disable_essential_analytics: true` gives true for that switch and for the consents
// switch, and false for the other two.
SDKConfigResponse::SdkFeatures SDKConfigResponse::SdkFeatures::decode(
    const platform::Decoder& decoder) {
  const auto object = decoder.container();
  SdkFeatures features;
  features.enableRequireApplicantConsents =
      object.decodeIfPresent<bool>("enableRequireApplicantConsents").value_or(true);
  features.disableBehaviouralAnalytics =
      object.decodeIfPresent<bool>("disableBehaviouralAnalytics").value_or(false);
  features.disableEssentialAnalytics =
      object.decodeIfPresent<bool>("disableEssentialAnalytics").value_or(false);
  features.useCustomizedApiRequests =
      object.decodeIfPresent<bool>("useCustomizedApiRequests").value_or(false);
  return features;
}

// Writes all four switches, defaults included, under the keys decode() reads; a key renamed here
// must change there too.
void SDKConfigResponse::SdkFeatures::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("enableRequireApplicantConsents", enableRequireApplicantConsents);
  object.encode("disableBehaviouralAnalytics", disableBehaviouralAnalytics);
  object.encode("disableEssentialAnalytics", disableEssentialAnalytics);
  object.encode("useCustomizedApiRequests", useCustomizedApiRequests);
}

// Built once at first use; callers get a copy, which decode() then changes freely.
SDKConfigResponse SDKConfigResponse::defaultValue() {
  static const SDKConfigResponse shared{SdkFeatures::defaultValue(), {}};
  return shared;
}

SDKConfigResponse SDKConfigResponse::decode(const platform::Decoder& decoder) {
  // Outside the try blocks, so an error here fails the whole decode and is left to the caller,
  // such as sdkConfigResponse().
  const auto object = decoder.container();
  SDKConfigResponse response = defaultValue();
  // Lenient by section: a bad section costs that section only.
  try {
    // Assigned only after the whole section has decoded, so a failure midway leaves the defaults
    // and not a mix.
    if (auto features = object.decodeIfPresent<SdkFeatures>("sdkFeatures")) {
      response.sdkFeatures = *features;
    }
  } catch (const std::exception&) {
  }
  try {
    // The map decodes as one unit: one unreadable module entry drops the overrides of all modules,
    // while sdkFeatures read above stays.
    if (auto overrides =
            object.decodeIfPresent<std::map<std::string, ModuleOverride>>("moduleOverrides")) {
      response.moduleOverrides = std::move(*overrides);
    }
  } catch (const std::exception&) {
  }
  return response;
}

void SDKConfigResponse::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  object.encode("sdkFeatures", sdkFeatures);
  object.encode("moduleOverrides", moduleOverrides);
}

SDKConfigResponse sdkConfigResponse(const JSON& configuration) {
  try {
    const std::string text = platform::JSONEncoder().encodeToString(configuration);
    // Decoding as an optional lets a JSON null come out empty and fall through to the default.
    if (auto response = snakeDecoder().decode<std::optional<SDKConfigResponse>>(text)) {
      return *response;
    }
  } catch (const std::exception&) {
  }
  return SDKConfigResponse::defaultValue();
}

JSON sdkConfigurationExperimentalFeatureFlagsJSON(const JSON& configuration) {
  return sdkConfigurationModuleFeatureFlagsJSON(configuration, "experimental_features");
}

JSON sdkConfigurationModuleFeatureFlagsJSON(const JSON& configuration,
                                            std::string_view moduleName) {
  if (const auto* members = configuration.asObject()) {
    // A member that is found is returned whatever its kind; the empty object covers a missing name
    // and a configuration that is not an object.
    if (auto member = members->find(std::string(moduleName)); member != members->end()) {
      return member->second;
    }
  }
  return JSON::emptyObject();
}

}  // namespace core
