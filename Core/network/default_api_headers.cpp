/*
 * Works out the whole header set once, while the object is being constructed: the providers are
 * asked, the integration metadata is encoded to JSON, and the finished map goes into headers_,
 * which headers() then returns. Neither the providers nor the encoder are kept, so a later change
 * in what they report does not reach an existing object.
 */
#include "Core/network/default_api_headers.h"

#include "Core/network/json_utilities.h"
#include "Core/network/sdk_constants.h"
#include "platform/coding/fatal_error.h"

namespace core {

namespace {

RequestHeaders makeHeaders(const SDKToken& sdkToken,
                           const IntegrationMetadataProviding& integrationMetadataProvider,
                           const ApplicationInfoProviding& applicationInfoProvider,
                           platform::JSONEncoder encoder) {
  using HeaderKey = DefaultAPIHeaders::HeaderKey;
  // The header must read the same on every request: sorted keys, nothing
  // else.
  encoder.outputFormatting = platform::OutputFormatting::sortedKeys;
  const SDKIntegrationMetadata metadata = integrationMetadataProvider.integrationMetadata();
  const std::string version(SDKConstants::sdkVersion);

  // Stays empty when encoding throws or gives text that is not valid UTF-8. The header is then
  // still present with an empty value, so bad metadata does not keep the other headers from being
  // made.
  std::string metadataText;
  try {
    metadataText = encoder.encodeToString(metadata);
    if (!isValidUTF8(metadataText)) metadataText.clear();
  } catch (const std::exception&) {
    metadataText.clear();
  }

  // An integration "abc" without a version, under kit version 1.2.0, gives the user agent
  // "abc/ios/1.2.0".
  const std::pair<HeaderKey, std::string> entries[] = {
      {HeaderKey::authorizationHeaderKey, "Bearer " + sdkToken.rawToken},
      {HeaderKey::applicationHeaderKey, applicationInfoProvider.applicationId()},
      {HeaderKey::userAgentHeaderKey,
       metadata.integration + "/ios/" + metadata.integrationVersion.value_or(version)},
      {HeaderKey::metadataHeaderKey, metadataText},
      {HeaderKey::versionHeaderKey, version},
      {HeaderKey::platformHeaderKey, "ios"},
  };
  RequestHeaders headers;
  for (const auto& [key, value] : entries) {
    // emplace keeps the value already stored, so without this check a repeated field name would
    // silently lose its second value.
    const bool inserted =
        headers.emplace(RequestHeader::custom(std::string(platform::rawValue(key))), value).second;
    if (!inserted) platform::fatalError("Duplicate default API header");
  }
  return headers;
}

}  // namespace

DefaultAPIHeaders::DefaultAPIHeaders(
    SDKToken sdkToken,
    std::shared_ptr<const IntegrationMetadataProviding> integrationMetadataProvider,
    std::shared_ptr<const ApplicationInfoProviding> applicationInfoProvider,
    platform::JSONEncoder encoder)
    : headers_(makeHeaders(sdkToken, *integrationMetadataProvider, *applicationInfoProvider,
                           std::move(encoder))) {}

}  // namespace core
