#pragma once
// A fully resolved request: what the transport sends. Built by the API
// client; the member defaults are those of any resolved request.

#include <optional>
#include <string>
#include <vector>

#include "Core/network/request_body.h"
#include "Core/network/request_header.h"
#include "Core/network/request_host.h"
#include "Core/network/request_method.h"
#include "Core/network/request_retry_strategy.h"
#include "platform/coding/json_encoder.h"
#include "platform/http/url.h"
#include "platform/http/url_request.h"

namespace core {

struct DefaultRequest {
  // The URL path with its leading slash, appended to the host as it stands.
  std::string path = {};
  RequestHost host = RequestHost::pralixEU();
  RequestMethod method = RequestMethod::get;
  std::optional<RequestBody> body = std::nullopt;
  std::optional<std::vector<platform::URLQueryItem>> queryItems = std::nullopt;
  RequestRetryStrategy retryStrategy = RequestRetryStrategy::noRetry();
  std::optional<RequestHeaders> headers = std::nullopt;

  // The platform request, with "Accept" and "Content-Type"
  // "application/json" unless `headers` replace them. Fails with
  // NetworkError urlCreatingError (also for a URL that would send the
  // request in the clear to anything but this machine) or bodyEncodingError.
  platform::URLRequest urlRequest(const platform::JSONEncoder& encoder) const;
};

}  // namespace core
