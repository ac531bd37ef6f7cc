/*
 * Implements the two screen events of the consent flow, the disclaimer and the error screen. Both
 * leave the common event data to AnalyticsEventBase and add a screen name, a module and a consent
 * type, which encodeFields appends to a container it is given.
 */
#include "analytics-events/consent_screen_events.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// The screen name comes before the module here, while the button events take the module first.
ConsentDisclaimerScreenEvent::ConsentDisclaimerScreenEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, std::optional<AnalyticsScreenName> screenName,
    std::optional<AnalyticsModule> module, ConsentType consentType)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      screenName_(screenName),
      module_(module),
      consentType_(consentType) {}

std::unique_ptr<AnalyticsEvent> ConsentDisclaimerScreenEvent::clone() const {
  // Returns an independent copy, with its own strings and metadata, behind a base pointer.
  return std::make_unique<ConsentDisclaimerScreenEvent>(*this);
}

void ConsentDisclaimerScreenEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  detail::encodeMembers(
      object, *this, platform::field("screenName", &ConsentDisclaimerScreenEvent::screenName_),
      platform::field("module", &ConsentDisclaimerScreenEvent::module_),
      platform::field("consentType", &ConsentDisclaimerScreenEvent::consentType_));
}

// An error screen still has to name the consent it concerns, because consentType is not optional.
ConsentErrorScreenEvent::ConsentErrorScreenEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, std::optional<AnalyticsScreenName> screenName,
    std::optional<AnalyticsModule> module, ConsentType consentType)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      screenName_(screenName),
      module_(module),
      consentType_(consentType) {}

std::unique_ptr<AnalyticsEvent> ConsentErrorScreenEvent::clone() const {
  // Built from the concrete class, so the copy encodes the same three extra fields as the
  // original.
  return std::make_unique<ConsentErrorScreenEvent>(*this);
}

void ConsentErrorScreenEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // Lists the same keys as the disclaimer event, so the two differ by their values and not by
  // their shape.
  detail::encodeMembers(object, *this,
                        platform::field("screenName", &ConsentErrorScreenEvent::screenName_),
                        platform::field("module", &ConsentErrorScreenEvent::module_),
                        platform::field("consentType", &ConsentErrorScreenEvent::consentType_));
}

}  // namespace eventline
