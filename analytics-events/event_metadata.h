#pragma once
// The header the tracker stamps on every event before it is encoded. Besides
// the event type, the only type of the model that is also read back from JSON
// (the events of hosted web modules carry it).

#include <optional>

#include "platform/coding/coding_fwd.h"
#include "platform/coding/date.h"
#include "platform/coding/uuid.h"

namespace eventline {

class EventMetadata {
 public:
  EventMetadata(platform::UUID runtimeId, std::optional<platform::UUID> v1EventUuid,
                platform::Date generatedAt);

  const platform::UUID& runtimeId() const { return runtimeId_; }
  void setRuntimeId(platform::UUID runtimeId) { runtimeId_ = runtimeId; }
  platform::Date generatedAt() const { return generatedAt_; }
  void setGeneratedAt(platform::Date generatedAt) { generatedAt_ = generatedAt; }

  void encode(platform::Encoder& encoder) const;
  // "runtimeId" and "generatedAt" are required; "v1EventUuid" may be missing
  // or null; other keys are ignored. Any other shape fails as a whole.
  static EventMetadata decode(const platform::Decoder& decoder);

 private:
  platform::UUID runtimeId_;
  std::optional<platform::UUID> v1EventUuid_;
  platform::Date generatedAt_;
};

}  // namespace eventline
