#pragma once
// How often a request is tried and which answers count as failures.

#include <variant>
#include <vector>

#include "Core/network/error_code_range.h"

namespace core {

struct RequestRetryStrategy {
  // An attempt whose status lies in one of the ranges fails; a failed attempt
  // is retried once per delay (seconds), after waiting that delay.
  struct RetryWithErrorCodes {
    std::vector<ErrorCodeRange> errorCodeRanges;
    std::vector<double> retryDelays;
    bool operator==(const RetryWithErrorCodes&) const = default;
  };
  // One attempt; its result is returned unchanged.
  struct NoRetry {
    bool operator==(const NoRetry&) const = default;
  };

  std::variant<RetryWithErrorCodes, NoRetry> value;

  static RequestRetryStrategy retryWithErrorCodes(std::vector<ErrorCodeRange> errorCodeRanges,
                                                  std::vector<double> retryDelays) {
    return {RetryWithErrorCodes{std::move(errorCodeRanges), std::move(retryDelays)}};
  }
  static RequestRetryStrategy noRetry() { return {NoRetry{}}; }
  // Status 500 to 599 retried after 0.5, 2 and 7 seconds.
  static RequestRetryStrategy standard();

  bool operator==(const RequestRetryStrategy&) const = default;
};

}  // namespace core
