#pragma once
// The HTTP transport below the authenticated API client.

#include <optional>
#include <stop_token>
#include <type_traits>

#include "Core/network/default_request.h"
#include "Core/network/response_reader.h"
#include "Core/network/void_response.h"
#include "platform/coding/data.h"
#include "platform/http/url.h"

namespace core {

class Networking {
 public:
  virtual ~Networking() = default;

  // Sends the request with its retry strategy, checks the status and reads
  // the body as `response` asks.
  virtual void send(const DefaultRequest& request, const ResponseReader& response,
                    std::stop_token stopToken) const = 0;
  // The body at the URL: no headers added, no status check, no retries.
  virtual platform::Data data(const platform::URL& url, std::stop_token stopToken) const = 0;

  // Sends and gives the body decoded as Response; VoidResponse reads nothing.
  template <class Response>
  Response send(const DefaultRequest& request, std::stop_token stopToken = {}) const {
    if constexpr (std::is_same_v<Response, VoidResponse>) {
      send(request, ResponseReader::ignoringBody(), std::move(stopToken));
      return VoidResponse{};
    } else {
      std::optional<Response> result;
      send(request, ResponseReader::into(result), std::move(stopToken));
      return std::move(*result);
    }
  }
};

}  // namespace core
