#pragma once
// The authenticated API client every service of the kit talks through.

#include <optional>
#include <stop_token>
#include <type_traits>

#include "Core/network/pralix_request.h"
#include "Core/network/response_reader.h"
#include "Core/network/void_response.h"

namespace core {

class PralixNetworking {
 public:
  virtual ~PralixNetworking() = default;

  // Sends the request with the default headers and reads the answer as
  // `response` asks.
  virtual void send(const PralixRequest& request, const ResponseReader& response,
                    std::stop_token stopToken) const = 0;

  // Sends and gives the body decoded as Response; VoidResponse reads nothing.
  template <class Response>
  Response send(const PralixRequest& request, std::stop_token stopToken = {}) const {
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
