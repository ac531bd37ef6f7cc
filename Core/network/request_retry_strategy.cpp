/*
 * Builds the default strategy from the shared network constants, so changed ranges or delays apply
 * to each request using it.
 */
#include "Core/network/request_retry_strategy.h"

#include "Core/network/network_constants.h"

namespace core {

RequestRetryStrategy RequestRetryStrategy::standard() {
  return retryWithErrorCodes(NetworkConstants::errorCodeRangesForRetry,
                             NetworkConstants::retryDelays);
}

}  // namespace core
