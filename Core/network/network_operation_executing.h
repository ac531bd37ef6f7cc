#pragma once
// Runs one network operation under a retry strategy.

#include <functional>
#include <stop_token>
#include <utility>

#include "Core/network/request_retry_strategy.h"
#include "platform/coding/data.h"
#include "platform/http/url_request.h"

namespace core {

using NetworkOperationResult = std::pair<platform::Data, platform::HTTPURLResponse>;
// One attempt: fails with the session's error.
using NetworkOperation = std::function<NetworkOperationResult()>;

class NetworkOperationExecuting {
 public:
  virtual ~NetworkOperationExecuting() = default;
  virtual NetworkOperationResult execute(const NetworkOperation& operation,
                                         const RequestRetryStrategy& retryStrategy,
                                         std::stop_token stopToken) const = 0;
};

}  // namespace core
