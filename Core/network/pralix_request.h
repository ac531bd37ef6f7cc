#pragma once
// A request to the verification service's API, described by what to call
// rather than by a URL. Every requirement but the path has a default.

#include <optional>
#include <vector>

#include "Core/network/api_version.h"
#include "Core/network/pralix_path.h"
#include "Core/network/request_body.h"
#include "Core/network/request_header.h"
#include "Core/network/request_method.h"
#include "Core/network/request_retry_strategy.h"
#include "platform/http/url.h"

namespace core {

class PralixRequest {
 public:
  virtual ~PralixRequest() = default;

  virtual PralixPath pralixPath() const = 0;
  virtual ApiVersion pralixApiVersion() const { return ApiVersion::v3_6; }
  virtual RequestMethod method() const { return RequestMethod::get; }
  virtual std::optional<std::vector<platform::URLQueryItem>> queryItems() const {
    return std::nullopt;
  }
  virtual std::optional<RequestBody> body() const { return std::nullopt; }
  virtual std::optional<RequestHeaders> additionalHeaders() const { return RequestHeaders{}; }
  // Server errors retried after 0.5, 2 and 7 seconds.
  virtual RequestRetryStrategy retryStrategy() const { return RequestRetryStrategy::standard(); }
};

}  // namespace core
