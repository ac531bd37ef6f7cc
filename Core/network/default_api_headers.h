#pragma once
// The headers every API request carries: the bearer token, the host
// application, the kit's platform and version, and the integration metadata.

#include <memory>

#include "Core/foundation/application_info_provider.h"
#include "Core/foundation/integration_metadata.h"
#include "Core/foundation/sdk_token.h"
#include "Core/network/default_api_headers_providing.h"
#include "platform/coding/json_encoder.h"
#include "platform/coding/raw_value.h"

namespace core {

class DefaultAPIHeaders : public DefaultAPIHeadersProviding {
 public:
#define CORE_DEFAULT_API_HEADER_KEY_CASES(X)    \
  X(authorizationHeaderKey, "Authorization")    \
  X(applicationHeaderKey, "Application-Id")     \
  X(userAgentHeaderKey, "User-Agent")           \
  X(platformHeaderKey, "x-pralix-sdk-platform") \
  X(versionHeaderKey, "x-pralix-sdk-version")   \
  X(metadataHeaderKey, "x-pralix-sdk-metadata")
  enum class HeaderKey { CORE_DEFAULT_API_HEADER_KEY_CASES(PLATFORM_ENUM_CASE) };

  // `encoder` writes the metadata header; the kit passes the API encoder
  // (snake-case keys).
  DefaultAPIHeaders(SDKToken sdkToken,
                    std::shared_ptr<const IntegrationMetadataProviding> integrationMetadataProvider,
                    std::shared_ptr<const ApplicationInfoProviding> applicationInfoProvider,
                    platform::JSONEncoder encoder);

  // "Authorization": "Bearer " + the raw token; "Application-Id"; "User-Agent":
  // integration + "/ios/" + its version (the kit's when absent);
  // "x-pralix-sdk-platform": "ios"; "x-pralix-sdk-version": the kit's;
  // "x-pralix-sdk-metadata": the integration metadata as compact JSON with
  // sorted keys (empty when it cannot be written). Worked out once, when the
  // headers are made: none of it changes during a client's life.
  RequestHeaders headers() const override {
    return headers_;
  }

 private:
  RequestHeaders headers_;
};

PLATFORM_RAW_VALUES(DefaultAPIHeaders::HeaderKey, CORE_DEFAULT_API_HEADER_KEY_CASES)

}  // namespace core
