#pragma once
// Resolves service requests against the API of the SDK token: base URL from
// the token, "/" + version + "/" + path, the default headers, and the current
// workflow task on the document-completion and upload paths. The transport
// sends, retries and decodes.

#include <memory>

#include "Core/foundation/sdk_token.h"
#include "Core/network/default_api_headers_providing.h"
#include "Core/network/default_request.h"
#include "Core/network/networking.h"
#include "Core/network/pralix_networking.h"
#include "Core/network/workflow_task_id_providing.h"

namespace core {

class PralixNetworkClient : public PralixNetworking {
 public:
  PralixNetworkClient(std::shared_ptr<const Networking> networkClient, SDKToken sdkToken,
                      std::shared_ptr<const DefaultAPIHeadersProviding> defaultApiHeadersProvider,
                      std::shared_ptr<const WorkflowTaskIdProviding> workflowTaskIdProvider);

  using PralixNetworking::send;
  // Fails with the headers' error or the transport's, unchanged.
  void send(const PralixRequest& request, const ResponseReader& response,
            std::stop_token stopToken) const override;

 private:
  // The request as the transport receives it.
  DefaultRequest resolve(const PralixRequest& request) const;

  std::shared_ptr<const Networking> networkClient_;
  SDKToken sdkToken_;
  std::shared_ptr<const DefaultAPIHeadersProviding> defaultApiHeadersProvider_;
  std::shared_ptr<const WorkflowTaskIdProviding> workflowTaskIdProvider_;
};

}  // namespace core
