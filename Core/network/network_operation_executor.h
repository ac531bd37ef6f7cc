#pragma once
// Applies a retry strategy to a network operation. Holds no state, so
// executions on one executor never wait for each other.

#include <chrono>
#include <functional>
#include <stop_token>
#include <vector>

#include "Core/network/network_operation_executing.h"

namespace core {

class NetworkOperationExecutor : public NetworkOperationExecuting {
 public:
  // Waits the given time or throws platform::CancellationError when the
  // token is (or becomes) stopped. Tests hand in one that does not wait.
  using Sleeper = std::function<void(std::chrono::nanoseconds, std::stop_token)>;

  explicit NetworkOperationExecutor(Sleeper sleeper = defaultSleeper());

  // noRetry: the operation once, its result or failure unchanged.
  // retryWithErrorCodes: an attempt fails on a session error or a status in
  // one of the ranges; a failure is retried once per delay; after the last
  // delay fails MaxRetryAttemptsReachedError with every error met. With no
  // delays the first failure passes unchanged, and so does a failure that
  // another attempt would meet again (a refused redirect or request, an
  // answer past the size cap or not HTTP at all). A cancellation is passed
  // on as it is met: the session's cancelled request, or the sleeper's
  // CancellationError when the stop comes during a wait.
  NetworkOperationResult execute(const NetworkOperation& operation,
                                 const RequestRetryStrategy& retryStrategy,
                                 std::stop_token stopToken) const override;

  static Sleeper defaultSleeper();

 private:
  NetworkOperationResult executeWithRetry(const NetworkOperation& operation,
                                          const std::vector<ErrorCodeRange>& errorCodeRanges,
                                          const std::vector<double>& retryDelays,
                                          const std::stop_token& stopToken) const;
  static NetworkOperationResult attempt(const NetworkOperation& operation,
                                        const std::vector<ErrorCodeRange>& errorCodeRanges);

  Sleeper sleeper_;
};

}  // namespace core
