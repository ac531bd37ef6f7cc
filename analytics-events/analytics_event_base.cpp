/*
 * Stores the fields common to the kit's events and fixes the order in which an event is encoded:
 * common fields first, then those of the derived class.
 */
#include "analytics-events/analytics_event_base.h"

#include "analytics-events/record_coding.h"

namespace eventline {

AnalyticsEventBase::AnalyticsEventBase(std::string identifier,
                                       std::optional<EventMetadata> eventMetadata,
                                       bool customerFacing, std::optional<EventType> eventType)
    : identifier_(std::move(identifier)),
      eventMetadata_(std::move(eventMetadata)),
      customerFacing_(customerFacing),
      eventType_(eventType) {}

void AnalyticsEventBase::encode(platform::Encoder& encoder) const {
  auto object = encoder.container();
  detail::encodeMembers(object, *this,
                        platform::field("identifier", &AnalyticsEventBase::identifier_),
                        platform::field("eventMetadata", &AnalyticsEventBase::eventMetadata_),
                        platform::field("customerFacing", &AnalyticsEventBase::customerFacing_),
                        platform::field("eventType", &AnalyticsEventBase::eventType_));
  // The derived class gets the same container, so its fields join the common ones in one flat
  // object rather than a nested one.
  encodeFields(object);
}

}  // namespace eventline
