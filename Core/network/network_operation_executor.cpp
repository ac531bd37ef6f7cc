/*
 * Runs a network operation once, or again after each configured delay while it keeps failing. Each
 * attempt turns a status in a retry range into an exception, so bad statuses and session errors
 * take the same path. Failures that would only repeat leave at once, while the others are
 * collected and thrown together when the delays run out. The waiting is done by a replaceable
 * function, which also reacts to the stop token.
 */
#include "Core/network/network_operation_executor.h"

#include <cmath>
#include <exception>
#include <limits>

#include "Core/network/max_retry_attempts_reached_error.h"
#include "Core/network/network_error.h"
#include "platform/coding/fatal_error.h"
#include "platform/dispatch/sleep.h"
#include "platform/http/url_error.h"

namespace core {

namespace {

// Turns a delay in seconds into whole nanoseconds: 0.5 becomes 500,000,000. A negative, infinite
// or NaN delay is a fatal error.
std::chrono::nanoseconds nanosecondsOf(double seconds) {
  const double nanoseconds = seconds * 1'000'000'000.0;
  // 2^64: the first value that no unsigned 64-bit count holds.
  if (!std::isfinite(nanoseconds) || nanoseconds < 0 || nanoseconds >= 18446744073709551616.0) {
    platform::fatalError("Invalid retry delay: " + std::to_string(seconds) + " seconds");
  }
  // Beyond what the clock can count (centuries) means "wait until stopped".
  constexpr auto longest = std::chrono::nanoseconds::max().count();
  // As a double the longest count rounds up to 2^63, so this comparison stops every value that the
  // signed cast below could not hold.
  if (nanoseconds >= static_cast<double>(longest)) return std::chrono::nanoseconds::max();
  return std::chrono::nanoseconds(static_cast<std::int64_t>(nanoseconds));
}

// Failures another attempt would meet again: the request or the answer is at
// fault, not the network, or the caller cancelled the send.
bool isDeterministic(const std::exception_ptr& error) {
  using Code = platform::URLError::Code;
  // An exception pointer does not reveal its type, so the error is rethrown and sorted by the
  // handlers.
  try {
    std::rethrow_exception(error);
  } catch (const platform::URLError& urlError) {
    switch (urlError.code()) {
      case Code::cancelled:
      case Code::redirectRefused:
      case Code::invalidRequest:
      case Code::dataLengthExceedsMaximum:
      case Code::badServerResponse:
      case Code::unsupportedURL:
        return true;
      default:
        return false;
    }
  } catch (...) {
    // The NetworkError that attempt throws for a status in a retry range ends here, which is what
    // lets it be retried.
    return false;
  }
}

}  // namespace

NetworkOperationExecutor::NetworkOperationExecutor(Sleeper sleeper)
    : sleeper_(std::move(sleeper)) {}

NetworkOperationExecutor::Sleeper NetworkOperationExecutor::defaultSleeper() {
  return [](std::chrono::nanoseconds duration, std::stop_token stopToken) {
    platform::sleepFor(duration, std::move(stopToken));
  };
}

NetworkOperationResult NetworkOperationExecutor::execute(const NetworkOperation& operation,
                                                         const RequestRetryStrategy& retryStrategy,
                                                         std::stop_token stopToken) const {
  if (const auto* retry =
          std::get_if<RequestRetryStrategy::RetryWithErrorCodes>(&retryStrategy.value)) {
    return executeWithRetry(operation, retry->errorCodeRanges, retry->retryDelays, stopToken);
  }
  return operation();
}

NetworkOperationResult NetworkOperationExecutor::executeWithRetry(
    const NetworkOperation& operation, const std::vector<ErrorCodeRange>& errorCodeRanges,
    const std::vector<double>& retryDelays, const std::stop_token& stopToken) const {
  std::vector<std::exception_ptr> errors;
  try {
    return attempt(operation, errorCodeRanges);
  } catch (...) {
    // A bare throw passes on the original exception, not one wrapped in
    // MaxRetryAttemptsReachedError.
    if (retryDelays.empty() || isDeterministic(std::current_exception())) throw;
    errors.push_back(std::current_exception());
  }
  for (const double delay : retryDelays) {
    // A cancelled wait ends the send with the cancellation.
    sleeper_(nanosecondsOf(delay), stopToken);
    try {
      return attempt(operation, errorCodeRanges);
    } catch (...) {
      // Such a failure passes on alone, and the errors collected before it are dropped.
      if (isDeterministic(std::current_exception())) throw;
      errors.push_back(std::current_exception());
    }
  }
  // With delays of 0.5, 2 and 7 seconds this is reached after four failed attempts, and the error
  // holds all four failures in order.
  throw MaxRetryAttemptsReachedError(std::move(errors));
}

NetworkOperationResult NetworkOperationExecutor::attempt(
    const NetworkOperation& operation, const std::vector<ErrorCodeRange>& errorCodeRanges) {
  auto result = operation();
  for (const auto& range : errorCodeRanges) {
    // A status in none of the ranges is returned as a result, even an unsuccessful one, and
    // judging it is left to the caller.
    if (range.contains(result.second.statusCode)) {
      throw NetworkError::unsuccessfulRequestError(result.first);
    }
  }
  return result;
}

}  // namespace core
