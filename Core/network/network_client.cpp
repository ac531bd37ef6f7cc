/*
 * Sends API requests and hands successful bodies to a reader. The request is built first, then the
 * executor runs the session call as often as the retry strategy allows, and only its final result
 * is checked for status and decoded. The client's members are set at construction and only read
 * afterwards.
 */
#include "Core/network/network_client.h"

#include <exception>

#include "Core/network/network_error.h"

namespace core {

NetworkClient::NetworkClient(
    std::shared_ptr<const platform::URLSession> session,
    std::shared_ptr<const NetworkOperationExecuting> networkOperationExecutor,
    platform::JSONDecoder decoder, platform::JSONEncoder encoder)
    : session_(std::move(session)),
      networkOperationExecutor_(std::move(networkOperationExecutor)),
      decoder_(std::move(decoder)),
      encoder_(std::move(encoder)) {}

void NetworkClient::send(const DefaultRequest& request, const ResponseReader& response,
                         std::stop_token stopToken) const {
  // Built once; every attempt sends the same request.
  const platform::URLRequest urlRequest = request.urlRequest(encoder_);
  // Refers to locals of this call, so the operation must not be kept after send returns.
  auto operation = [&] { return session_->data(urlRequest, stopToken); };
  const auto [body, httpResponse] = [&] {
    try {
      return networkOperationExecutor_->execute(operation, request.retryStrategy, stopToken);
    } catch (const platform::URLError& error) {
      // The API answered with a redirect off its origin: an answer it must
      // not give. The session's refusal stays inside.
      if (error.code() == platform::URLError::Code::redirectRefused) {
        // Nesting keeps the URLError reachable through std::rethrow_if_nested while the caller
        // catches a NetworkError.
        std::throw_with_nested(NetworkError::invalidHTTPResponse());
      }
      throw;
    }
  }();

  // A status outside the retry ranges comes back from the executor as a normal result, so it has
  // to be refused here.
  if (httpResponse.statusCode < 200 || httpResponse.statusCode > 299) {
    throw NetworkError::unsuccessfulRequestError(body);
  }
  if (!response.readsBody()) return;
  try {
    response.read(decoder_, body);
  } catch (const std::exception&) {
    // One error stands for every std::exception the reader throws, so callers need not know the
    // decoder's own types.
    throw NetworkError::responseDecodingError();
  }
}

platform::Data NetworkClient::data(const platform::URL& url, std::stop_token stopToken) const {
  return session_->data(url, std::move(stopToken)).first;
}

}  // namespace core
