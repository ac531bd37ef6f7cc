/*
 * Implements three button events that share one layout: granted, declined and error retry. Each
 * constructor passes the identifier, metadata, customer-facing flag and event type to
 * AnalyticsEventBase and keeps the button, module, screen, view and consent type itself. Encoding
 * follows the same split, as encodeFields lists only the event's own five fields. A change to the
 * layout therefore has to be made in all three events.
 */
#include "analytics-events/consent_button_events.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// Identifier and metadata are moved on to the base, so the initialisers after it must not read
// those parameters. Of the event's own fields, consentType is the one that cannot be absent.
ConsentGrantedButtonEvent::ConsentGrantedButtonEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, std::optional<AnalyticsButtonName> buttonName,
    std::optional<AnalyticsModule> module, std::optional<AnalyticsScreenName> screenName,
    std::optional<AnalyticsViewName> viewName, ConsentType consentType)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      buttonName_(buttonName),
      module_(module),
      screenName_(screenName),
      viewName_(viewName),
      consentType_(consentType) {}

std::unique_ptr<AnalyticsEvent> ConsentGrantedButtonEvent::clone() const {
  // Copying by the concrete type keeps the fields that a copy made through the base would cut off.
  // The caller owns the result, independent of this object.
  return std::make_unique<ConsentGrantedButtonEvent>(*this);
}

void ConsentGrantedButtonEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // The container is already open when it arrives, so this adds members to an existing object
  // instead of starting a record as encodeRecord does from an encoder.
  detail::encodeMembers(object, *this,
                        platform::field("buttonName", &ConsentGrantedButtonEvent::buttonName_),
                        platform::field("module", &ConsentGrantedButtonEvent::module_),
                        platform::field("screenName", &ConsentGrantedButtonEvent::screenName_),
                        platform::field("viewName", &ConsentGrantedButtonEvent::viewName_),
                        platform::field("consentType", &ConsentGrantedButtonEvent::consentType_));
}

// The consent type belongs to this event: a value of the granted event's ConsentType does not
// convert to it, although the cases match.
ConsentDeclinedButtonEvent::ConsentDeclinedButtonEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, std::optional<AnalyticsButtonName> buttonName,
    std::optional<AnalyticsModule> module, std::optional<AnalyticsScreenName> screenName,
    std::optional<AnalyticsViewName> viewName, ConsentType consentType)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      buttonName_(buttonName),
      module_(module),
      screenName_(screenName),
      viewName_(viewName),
      consentType_(consentType) {}

std::unique_ptr<AnalyticsEvent> ConsentDeclinedButtonEvent::clone() const {
  // The type named here must be this class. Naming a sibling after copying the code would not
  // build a declined event.
  return std::make_unique<ConsentDeclinedButtonEvent>(*this);
}

void ConsentDeclinedButtonEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // Nothing from the base is listed here, so identifier and metadata are not this method's
  // concern.
  detail::encodeMembers(object, *this,
                        platform::field("buttonName", &ConsentDeclinedButtonEvent::buttonName_),
                        platform::field("module", &ConsentDeclinedButtonEvent::module_),
                        platform::field("screenName", &ConsentDeclinedButtonEvent::screenName_),
                        platform::field("viewName", &ConsentDeclinedButtonEvent::viewName_),
                        platform::field("consentType", &ConsentDeclinedButtonEvent::consentType_));
}

// Button, module and screen are stored as the caller passes them; the constructor fills in no
// default for an absent one.
ConsentErrorRetryButtonEvent::ConsentErrorRetryButtonEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, std::optional<AnalyticsButtonName> buttonName,
    std::optional<AnalyticsModule> module, std::optional<AnalyticsScreenName> screenName,
    std::optional<AnalyticsViewName> viewName, ConsentType consentType)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      buttonName_(buttonName),
      module_(module),
      screenName_(screenName),
      viewName_(viewName),
      consentType_(consentType) {}

std::unique_ptr<AnalyticsEvent> ConsentErrorRetryButtonEvent::clone() const {
  return std::make_unique<ConsentErrorRetryButtonEvent>(*this);
}

void ConsentErrorRetryButtonEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // The keys match those of the other two buttons, so a reader can treat the three alike. Rename a
  // key in one and the shared layout is lost.
  detail::encodeMembers(
      object, *this, platform::field("buttonName", &ConsentErrorRetryButtonEvent::buttonName_),
      platform::field("module", &ConsentErrorRetryButtonEvent::module_),
      platform::field("screenName", &ConsentErrorRetryButtonEvent::screenName_),
      platform::field("viewName", &ConsentErrorRetryButtonEvent::viewName_),
      platform::field("consentType", &ConsentErrorRetryButtonEvent::consentType_));
}

}  // namespace eventline
