/*
 * Wraps a body of error reports in its request and sends it through the network client, expecting
 * no result.
 */
#include "Core/analytics/error_reporting_api_service.h"

#include "Core/analytics/sdk_errors_request.h"
#include "platform/coding/coding.h"

namespace core {

void ErrorReportingApiService::send(const ErrorsPayload& payload, std::stop_token stopToken) const {
  networkClient->send<VoidResponse>(SdkErrorsRequest(payload), std::move(stopToken));
}

}  // namespace core
