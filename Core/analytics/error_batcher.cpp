/*
 * Holds error reports in a deque guarded by one mutex: new ones join at the tail, batches leave
 * from the head, and reports taken out can be put back at the head. Each public operation holds
 * the lock from start to finish, and the two that add reports end by trimming to the retention
 * limit.
 */
#include "Core/analytics/error_batcher.h"

#include <algorithm>
#include <iterator>

namespace core {

ErrorBatcher::ErrorBatcher(std::int64_t batchLimit, std::int64_t retentionLimit)
    : batchLimit_(batchLimit), retentionLimit_(retentionLimit) {}

void ErrorBatcher::add(ErrorPayload payload) {
  std::lock_guard lock(mutex_);
  pendingErrors_.push_back(std::move(payload));
  trimToRetentionLimit();
}

std::optional<std::vector<ErrorPayload>> ErrorBatcher::nextBatch() {
  std::lock_guard lock(mutex_);
  const auto pending = static_cast<std::int64_t>(pendingErrors_.size());
  // With a batch limit of 10, 9 pending reports give nothing, while 25 give the oldest 10 and
  // leave 15.
  if (pending < batchLimit_ || pending == 0) return std::nullopt;
  const auto end = pendingErrors_.begin() + batchLimit_;
  std::vector<ErrorPayload> batch(std::make_move_iterator(pendingErrors_.begin()),
                                  std::make_move_iterator(end));
  // The moves above leave emptied payloads in the deque; erasing them under the same lock keeps
  // other threads from seeing them.
  pendingErrors_.erase(pendingErrors_.begin(), end);
  return batch;
}

std::vector<ErrorPayload> ErrorBatcher::drain() {
  std::lock_guard lock(mutex_);
  std::vector<ErrorPayload> all(std::make_move_iterator(pendingErrors_.begin()),
                                std::make_move_iterator(pendingErrors_.end()));
  pendingErrors_.clear();
  return all;
}

void ErrorBatcher::requeue(std::vector<ErrorPayload> payloads) {
  std::lock_guard lock(mutex_);
  pendingErrors_.insert(pendingErrors_.begin(), std::make_move_iterator(payloads.begin()),
                        std::make_move_iterator(payloads.end()));
  // With a retention limit of 5, 4 pending and 3 put back make 7, so the 2 oldest of those put
  // back are dropped.
  trimToRetentionLimit();
}

// The caller must already hold mutex_, which is not recursive: locking it again here could
// deadlock.
void ErrorBatcher::trimToRetentionLimit() {
  // The size is made signed before subtracting, so 3 pending under a limit of 5 give -2 rather
  // than a huge unsigned number.
  const auto surplus = static_cast<std::int64_t>(pendingErrors_.size()) - retentionLimit_;
  if (surplus > 0) pendingErrors_.erase(pendingErrors_.begin(), pendingErrors_.begin() + surplus);
}

}  // namespace core
