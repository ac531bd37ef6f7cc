/*
 * Turns each event into one queued request and ignores the response.
 */
#include "Core/analytics/analytics_sqs_api_service.h"

#include "Core/network/analytics_sqs_request.h"

namespace core {

AnalyticsSQSApiService::AnalyticsSQSApiService(
    std::shared_ptr<const PralixNetworking> networkClient,
    std::shared_ptr<platform::CancellableQueue> uploadQueue)
    : networkClient_(std::move(networkClient)), uploadQueue_(std::move(uploadQueue)) {}

void AnalyticsSQSApiService::track(AnalyticsSQSEvent event) const {
  // The block captures the client and a copy of the payload, not this object, so it does not
  // depend on the service's lifetime.
  uploadQueue_->async(
      [networkClient = networkClient_, payload = event.payload()](std::stop_token stopToken) {
        try {
          // Passing the stop token on lets a cancelled queue reach the request.
          networkClient->send<VoidResponse>(AnalyticsSQSRequest(payload), std::move(stopToken));
        } catch (...) {
          // Lost: analytics never retries nor reports its own failures.
        }
      });
}

}  // namespace core
