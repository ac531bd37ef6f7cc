/*
 * Turns a request described by its path case and options into the transport's DefaultRequest and
 * hands it on. Each send() resolves once, so the default headers and the current task are read at
 * that moment and stay the same for the transport's retries. The headers are layered in a fixed
 * order, defaults, task id, then the request's own, and a later layer replaces an equal key.
 */
#include "Core/network/pralix_network_client.h"

namespace core {

namespace {

// The requests the service files under the workflow task being worked on.
bool carriesWorkflowTask(const PralixPath& path) {
  // MotionUpload is not in this list although MotionAuthUpload is; a new upload case gets the task
  // header only when added here.
  return path.is<PralixPath::DocumentComplete>() || path.is<PralixPath::SelfieUpload>() ||
         path.is<PralixPath::MotionAuthUpload>() || path.is<PralixPath::NfcUpload>() ||
         path.is<PralixPath::DocumentUpload>();
}

}  // namespace

PralixNetworkClient::PralixNetworkClient(
    std::shared_ptr<const Networking> networkClient, SDKToken sdkToken,
    std::shared_ptr<const DefaultAPIHeadersProviding> defaultApiHeadersProvider,
    std::shared_ptr<const WorkflowTaskIdProviding> workflowTaskIdProvider)
    : networkClient_(std::move(networkClient)),
      sdkToken_(std::move(sdkToken)),
      defaultApiHeadersProvider_(std::move(defaultApiHeadersProvider)),
      workflowTaskIdProvider_(std::move(workflowTaskIdProvider)) {}

DefaultRequest PralixNetworkClient::resolve(const PralixRequest& request) const {
  RequestHeaders headers = defaultApiHeadersProvider_->headers();
  const PralixPath path = request.pralixPath();
  // The provider may be null, and without a current task the header is not set here.
  if (carriesWorkflowTask(path) && workflowTaskIdProvider_) {
    if (auto taskId = workflowTaskIdProvider_->currentTaskId()) {
      headers.insert_or_assign(RequestHeader::workflowTaskId(), *taskId);
    }
  }
  if (auto additional = request.additionalHeaders()) {
    // insert_or_assign is needed because a plain insert would keep the default value, and a
    // multipart request could not replace a default content type.
    for (auto& [key, value] : *additional) headers.insert_or_assign(key, std::move(value));
  }
  return DefaultRequest{
      .path = "/" + std::string(platform::rawValue(request.pralixApiVersion())) + "/" + path.path(),
      .host = RequestHost::custom(sdkToken_.jwtToken.urls.pralixApiUrl),
      .method = request.method(),
      .body = request.body(),
      .queryItems = request.queryItems(),
      .retryStrategy = request.retryStrategy(),
      .headers = std::move(headers),
  };
}

void PralixNetworkClient::send(const PralixRequest& request, const ResponseReader& response,
                               std::stop_token stopToken) const {
  networkClient_->send(resolve(request), response, std::move(stopToken));
}

}  // namespace core
