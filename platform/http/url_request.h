#pragma once
// An HTTP request and the response head that comes back.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/coding/data.h"
#include "platform/http/url.h"

namespace platform {

// Header names compare without regard to case.
using HTTPHeaderFields = std::vector<std::pair<std::string, std::string>>;

std::optional<std::string> headerValue(const HTTPHeaderFields& fields, std::string_view name);

enum class URLRequestCachePolicy {
  // The protocol's own caching rules (HTTP's cache headers).
  useProtocolCachePolicy,
};

struct URLRequest {
  explicit URLRequest(URL url) : url(std::move(url)) {}

  URL url;
  std::string httpMethod = "GET";
  HTTPHeaderFields allHTTPHeaderFields;
  std::optional<Data> httpBody;
  URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::useProtocolCachePolicy;
  // How long a web view's load of the request may take. URL sessions keep
  // to their configuration's timeouts.
  std::chrono::milliseconds timeoutInterval{std::chrono::seconds(60)};
  // Sent on a connection opened for it alone and closed after it, not on
  // one a request before left open (which a faulty server may have left
  // holding stray bytes).
  bool newConnection = false;

  // Replaces any value of the same header.
  void setValue(std::string value, std::string_view field);
  std::optional<std::string> value(std::string_view field) const {
    return headerValue(allHTTPHeaderFields, field);
  }
};

struct HTTPURLResponse {
  URL url;
  int statusCode = 0;
  HTTPHeaderFields allHeaderFields;

  std::optional<std::string> value(std::string_view field) const {
    return headerValue(allHeaderFields, field);
  }
};

}  // namespace platform
