#pragma once
// Sends one body of error reports to the verification service.

#include <memory>
#include <stop_token>

#include "Core/analytics/errors_payload.h"
#include "Core/network/pralix_networking.h"

namespace core {

class ErrorReportingApiServicing {
 public:
  virtual ~ErrorReportingApiServicing() = default;
  // Fails with the client's error, after its retries.
  virtual void send(const ErrorsPayload& payload, std::stop_token stopToken) const = 0;
};

// The client must encode bodies with the analytics encoder (dates as
// "yyyy-MM-dd'T'HH:mm:ss.SSSSSSXXX", keys unchanged).
struct ErrorReportingApiService : ErrorReportingApiServicing {
  explicit ErrorReportingApiService(std::shared_ptr<const PralixNetworking> networkClient)
      : networkClient(std::move(networkClient)) {}

  void send(const ErrorsPayload& payload, std::stop_token stopToken) const override;

  std::shared_ptr<const PralixNetworking> networkClient;
};

}  // namespace core
