/*
 * Builds, copies and encodes an event that adds an optional screen name and module to the values
 * its base takes. The constructor forwards the shared values to the base, and encoding pairs each
 * added member with its key.
 */
#include "analytics-events/welcome_screen_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

WelcomeScreenEvent::WelcomeScreenEvent(std::string identifier,
                                       std::optional<EventMetadata> eventMetadata,
                                       bool customerFacing, std::optional<EventType> eventType,
                                       std::optional<AnalyticsScreenName> screenName,
                                       std::optional<AnalyticsModule> module)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      screenName_(screenName),
      module_(module) {}

std::unique_ptr<AnalyticsEvent> WelcomeScreenEvent::clone() const {
  // Copying as the concrete type keeps both base and own members; the class is final, so no
  // further derived part can be sliced off.
  return std::make_unique<WelcomeScreenEvent>(*this);
}

void WelcomeScreenEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  detail::encodeMembers(object, *this,
                        platform::field("screenName", &WelcomeScreenEvent::screenName_),
                        platform::field("module", &WelcomeScreenEvent::module_));
}

}  // namespace eventline
