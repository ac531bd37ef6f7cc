/*
 * Builds, copies and encodes the event for a shown error. Identifier, metadata, the
 * customer-facing flag and the event type go to the base class, while screen name, module and
 * reason are held here and written by encodeFields.
 */
#include "analytics-events/error_screen_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// Screen name and module may be empty, but a reason is always required.
ErrorScreenEvent::ErrorScreenEvent(std::string identifier,
                                   std::optional<EventMetadata> eventMetadata, bool customerFacing,
                                   std::optional<EventType> eventType,
                                   std::optional<AnalyticsScreenName> screenName,
                                   std::optional<AnalyticsModule> module, ErrorReason errorReason)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      screenName_(screenName),
      module_(module),
      errorReason_(errorReason) {}

std::unique_ptr<AnalyticsEvent> ErrorScreenEvent::clone() const {
  // Copies the whole event, base part included, so the clone does not depend on the lifetime of
  // this object.
  return std::make_unique<ErrorScreenEvent>(*this);
}

void ErrorScreenEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  detail::encodeMembers(object, *this,
                        platform::field("screenName", &ErrorScreenEvent::screenName_),
                        platform::field("module", &ErrorScreenEvent::module_),
                        platform::field("errorReason", &ErrorScreenEvent::errorReason_));
}

}  // namespace eventline
