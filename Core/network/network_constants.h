#pragma once
// Timeouts and retry settings shared by every request to the verification
// service.

#include <chrono>
#include <vector>

#include "Core/network/error_code_range.h"

namespace core {

struct NetworkConstants {
  // Of every URL request and of the session's configuration.
  static constexpr std::chrono::seconds timeoutIntervalForRequest{60};
  // Server errors are worth another try; client errors are not.
  static inline const std::vector<ErrorCodeRange> errorCodeRangesForRetry{{500, 600}};
  // Pauses before the first, second and third retry, in seconds.
  static inline const std::vector<double> retryDelays{0.5, 2.0, 7.0};
  static constexpr bool waitsForConnectivity = false;
};

}  // namespace core
