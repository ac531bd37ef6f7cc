/*
 * Reports a whole set of consents in one event, leaving the common event data to the base and
 * encoding the set under "consents".
 */
#include "analytics-events/consent_state_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// The set relies on the hash and equality of Consent, so exact duplicates merge, while one type
// both granted and declined stays as two entries.
ConsentStateEvent::ConsentStateEvent(std::string identifier,
                                     std::optional<EventMetadata> eventMetadata,
                                     bool customerFacing, std::optional<EventType> eventType,
                                     std::unordered_set<Consent> consents)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      consents_(std::move(consents)) {}

std::unique_ptr<AnalyticsEvent> ConsentStateEvent::clone() const {
  return std::make_unique<ConsentStateEvent>(*this);
}

void ConsentStateEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // An unordered_set has no fixed iteration order, so do not rely on the order of the consents.
  detail::encodeMembers(object, *this, platform::field("consents", &ConsentStateEvent::consents_));
}

}  // namespace eventline
