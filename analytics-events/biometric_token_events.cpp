/*
 * Builds, copies and encodes the retrieval and storage events, which carry the same two fields
 * beyond those of AnalyticsEventBase.
 */
#include "analytics-events/biometric_token_events.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// StorageType and Status here are the retrieval event's own enums; the storage event's enums of
// the same names are different types.
BiometricTokenRetrievalEvent::BiometricTokenRetrievalEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, StorageType storageType, Status status)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      storageType_(storageType),
      status_(status) {}

std::unique_ptr<AnalyticsEvent> BiometricTokenRetrievalEvent::clone() const {
  // Copies through the concrete type, so the base fields, storageType_ and status_ all come along.
  // Setting metadata on the copy leaves this event unchanged.
  return std::make_unique<BiometricTokenRetrievalEvent>(*this);
}

// AnalyticsEventBase::encode calls this after the common fields, with the object already open.
// Only the event's own keys belong here, so storageType and status follow eventType.
void BiometricTokenRetrievalEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  detail::encodeMembers(object, *this,
                        platform::field("storageType", &BiometricTokenRetrievalEvent::storageType_),
                        platform::field("status", &BiometricTokenRetrievalEvent::status_));
}

BiometricTokenStorageEvent::BiometricTokenStorageEvent(std::string identifier,
                                                       std::optional<EventMetadata> eventMetadata,
                                                       bool customerFacing,
                                                       std::optional<EventType> eventType,
                                                       StorageType storageType, Status status)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      storageType_(storageType),
      status_(status) {}

std::unique_ptr<AnalyticsEvent> BiometricTokenStorageEvent::clone() const {
  return std::make_unique<BiometricTokenStorageEvent>(*this);
}

// Uses the same keys as the retrieval event, so these two fields alone do not tell the events
// apart.
void BiometricTokenStorageEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  detail::encodeMembers(object, *this,
                        platform::field("storageType", &BiometricTokenStorageEvent::storageType_),
                        platform::field("status", &BiometricTokenStorageEvent::status_));
}

}  // namespace eventline
