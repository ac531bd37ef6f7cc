#pragma once
// The plain HTTP transport: builds the platform request, runs it through the
// executor on the shared session, checks the status and decodes the body.

#include <memory>

#include "Core/network/network_operation_executing.h"
#include "Core/network/networking.h"
#include "platform/coding/json_decoder.h"
#include "platform/coding/json_encoder.h"
#include "platform/http/url_session.h"

namespace core {

class NetworkClient : public Networking {
 public:
  NetworkClient(std::shared_ptr<const platform::URLSession> session,
                std::shared_ptr<const NetworkOperationExecuting> networkOperationExecutor,
                platform::JSONDecoder decoder, platform::JSONEncoder encoder);

  using Networking::send;
  // Fails with NetworkError (building the request, status outside 200 to
  // 299 with the start of the body, undecodable body, invalidHTTPResponse
  // for a redirect off the API's origin with the session's URLError nested),
  // MaxRetryAttemptsReachedError, or the session's URLError when no retry
  // wraps it; a cancellation as the session's URLError, or as
  // platform::CancellationError when it comes during a retry's wait.
  void send(const DefaultRequest& request, const ResponseReader& response,
            std::stop_token stopToken) const override;
  platform::Data data(const platform::URL& url, std::stop_token stopToken) const override;

 private:
  std::shared_ptr<const platform::URLSession> session_;
  std::shared_ptr<const NetworkOperationExecuting> networkOperationExecutor_;
  platform::JSONDecoder decoder_;
  platform::JSONEncoder encoder_;
};

}  // namespace core
