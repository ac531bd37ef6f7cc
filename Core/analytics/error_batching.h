#pragma once
// The queue of error reports waiting to be sent. Its operations run one at a
// time and each leaves the queue consistent; between taking reports out and
// putting them back, other operations may run.

#include <optional>
#include <vector>

#include "Core/analytics/error_payload.h"

namespace core {

class ErrorBatching {
 public:
  virtual ~ErrorBatching() = default;
  // Appends at the tail.
  virtual void add(ErrorPayload payload) = 0;
  // The oldest full batch, taken out; none while fewer are pending.
  virtual std::optional<std::vector<ErrorPayload>> nextBatch() = 0;
  // Everything pending, oldest first; leaves the queue empty.
  virtual std::vector<ErrorPayload> drain() = 0;
  // Puts reports back before the head, in their order.
  virtual void requeue(std::vector<ErrorPayload> payloads) = 0;
};

}  // namespace core
