/*
 * Converts the event header to and from its keyed form. Encoding and decoding use the same three
 * key strings, so a change to one side must be made on the other or written headers no longer read
 * back.
 */
#include "analytics-events/event_metadata.h"

#include "analytics-events/record_coding.h"
#include "platform/coding/decoder.h"

namespace eventline {

EventMetadata::EventMetadata(platform::UUID runtimeId, std::optional<platform::UUID> v1EventUuid,
                             platform::Date generatedAt)
    : runtimeId_(runtimeId), v1EventUuid_(v1EventUuid), generatedAt_(generatedAt) {}

void EventMetadata::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this, platform::field("runtimeId", &EventMetadata::runtimeId_),
                       platform::field("v1EventUuid", &EventMetadata::v1EventUuid_),
                       platform::field("generatedAt", &EventMetadata::generatedAt_));
}

EventMetadata EventMetadata::decode(const platform::Decoder& decoder) {
  const auto object = decoder.container();
  auto runtimeId = object.decode<platform::UUID>("runtimeId");
  // An absent value stays nullopt, so a header written without this identifier can still be read.
  auto v1EventUuid = object.decodeIfPresent<platform::UUID>("v1EventUuid");
  auto generatedAt = object.decode<platform::Date>("generatedAt");
  // Built only after the three reads, so no half-filled header is returned.
  return EventMetadata(runtimeId, v1EventUuid, generatedAt);
}

}  // namespace eventline
