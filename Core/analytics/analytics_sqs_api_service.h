#pragma once
// Posts analytics payloads to the verification service, one request each, on
// a background queue, and forgets them: failures are dropped, nothing is
// kept for later, and uploads may arrive in any order.

#include <memory>

#include "Core/analytics/analytics_sqs_event.h"
#include "Core/network/pralix_networking.h"
#include "platform/dispatch/cancellable_queue.h"

namespace core {

class AnalyticsSQSApiServicing {
 public:
  virtual ~AnalyticsSQSApiServicing() = default;
  // Returns at once; never throws.
  virtual void track(AnalyticsSQSEvent event) const = 0;
};

class AnalyticsSQSApiService : public AnalyticsSQSApiServicing {
 public:
  // Uploads run on `uploadQueue`; releasing the queue cancels those in flight.
  AnalyticsSQSApiService(std::shared_ptr<const PralixNetworking> networkClient,
                         std::shared_ptr<platform::CancellableQueue> uploadQueue);

  void track(AnalyticsSQSEvent event) const override;

 private:
  std::shared_ptr<const PralixNetworking> networkClient_;
  std::shared_ptr<platform::CancellableQueue> uploadQueue_;
};

}  // namespace core
