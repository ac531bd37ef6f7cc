/*
 * Builds the back-navigation event from common event data and three optional details: module,
 * screen and method. The base receives the common part, clone duplicates the complete event, and
 * encodeFields adds the three details to an object that its caller supplies.
 */
#include "analytics-events/navigation_back_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

NavigationBackEvent::NavigationBackEvent(std::string identifier,
                                         std::optional<EventMetadata> eventMetadata,
                                         bool customerFacing, std::optional<EventType> eventType,
                                         std::optional<AnalyticsModule> module,
                                         std::optional<AnalyticsScreen> screen,
                                         std::optional<NavigationMethod> navigationMethod)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      module_(module),
      screen_(screen),
      navigationMethod_(navigationMethod) {}

// The copy has a lifetime of its own; make_unique yields a pointer to the derived type, which
// converts to the base pointer on return.
std::unique_ptr<AnalyticsEvent> NavigationBackEvent::clone() const {
  return std::make_unique<NavigationBackEvent>(*this);
}

void NavigationBackEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  detail::encodeMembers(
      object, *this, platform::field("module", &NavigationBackEvent::module_),
      platform::field("screen", &NavigationBackEvent::screen_),
      platform::field("navigationMethod", &NavigationBackEvent::navigationMethod_));
}

}  // namespace eventline
