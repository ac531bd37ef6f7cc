#include "Core/network/default_api_headers.h"

#include "Core/network/json_utilities.h"
#include "Core/network/sdk_constants.h"
#include "platform/coding/fatal_error.h"

namespace core {

DefaultAPIHeaders::DefaultAPIHeaders(
    SDKToken sdkToken,
    std::shared_ptr<const IntegrationMetadataProviding> integrationMetadataProvider,
    std::shared_ptr<const ApplicationInfoProviding> applicationInfoProvider,
    platform::JSONEncoder encoder)
    : sdkToken_(std::move(sdkToken)),
      integrationMetadataProvider_(std::move(integrationMetadataProvider)),
      applicationInfoProvider_(std::move(applicationInfoProvider)),
      encoder_(std::move(encoder)) {
  // The header must read the same on every request: sorted keys, nothing
  // else. Set on this copy, so an encoder shared with others is not changed
  // while they use it.
  encoder_.outputFormatting = platform::OutputFormatting::sortedKeys;
}

RequestHeaders DefaultAPIHeaders::headers() const {
  const SDKIntegrationMetadata metadata = integrationMetadataProvider_->integrationMetadata();
  const std::string version(SDKConstants::sdkVersion);

  std::string metadataText;
  try {
    metadataText = encoder_.encodeToString(metadata);
    if (!isValidUTF8(metadataText)) metadataText.clear();
  } catch (const std::exception&) {
    metadataText.clear();
  }

  const std::pair<HeaderKey, std::string> entries[] = {
      {HeaderKey::authorizationHeaderKey, "Bearer " + sdkToken_.rawToken},
      {HeaderKey::applicationHeaderKey, applicationInfoProvider_->applicationId()},
      {HeaderKey::userAgentHeaderKey,
       metadata.integration + "/ios/" + metadata.integrationVersion.value_or(version)},
      {HeaderKey::metadataHeaderKey, metadataText},
      {HeaderKey::versionHeaderKey, version},
      {HeaderKey::platformHeaderKey, "ios"},
  };
  RequestHeaders headers;
  for (const auto& [key, value] : entries) {
    const bool inserted =
        headers.emplace(RequestHeader::custom(std::string(platform::rawValue(key))), value).second;
    if (!inserted) platform::fatalError("Duplicate default API header");
  }
  return headers;
}

}  // namespace core
