#pragma once
// Keeps at most `retentionLimit` reports, dropping the oldest (at the head)
// first, so requeued reports are the first to go when the queue overflows.
// Safe from any thread.

#include <cstdint>
#include <deque>
#include <mutex>

#include "Core/analytics/error_batching.h"

namespace core {

class ErrorBatcher : public ErrorBatching {
 public:
  ErrorBatcher(std::int64_t batchLimit, std::int64_t retentionLimit);

  void add(ErrorPayload payload) override;
  std::optional<std::vector<ErrorPayload>> nextBatch() override;
  std::vector<ErrorPayload> drain() override;
  void requeue(std::vector<ErrorPayload> payloads) override;

 private:
  void trimToRetentionLimit();

  std::mutex mutex_;
  std::deque<ErrorPayload> pendingErrors_;
  const std::int64_t batchLimit_;
  const std::int64_t retentionLimit_;
};

}  // namespace core
