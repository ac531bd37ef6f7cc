#pragma once
// A half-open range of HTTP status codes.

namespace core {

struct ErrorCodeRange {
  int lowerBound = 0;
  // Not included.
  int upperBound = 0;

  bool contains(int statusCode) const {
    return statusCode >= lowerBound && statusCode < upperBound;
  }
  bool operator==(const ErrorCodeRange&) const = default;
};

}  // namespace core
