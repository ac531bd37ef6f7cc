/*
 * Wraps the configuration request's DTO in a body that is encoded to JSON only when its bytes are
 * asked for.
 */
#include "Core/network/sdk_config_request.h"

#include <string>

#include "Core/foundation/sdk_config_request_dto.h"
#include "Core/network/sdk_constants.h"

namespace core {

std::optional<RequestBody> SDKConfigRequest::body() const {
  return RequestBody::encodable(
      SDKConfigRequestDTO(std::string(SDKConstants::sdkVersion), {SystemInfo::placeholder}));
}

}  // namespace core
