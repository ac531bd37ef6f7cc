/*
 * Builds, copies and encodes the event for a closed view: shared fields go to the base class, and
 * encodeFields() writes the ones kept here.
 */
#include "analytics-events/view_dismissal_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// The module and screen may be absent, but a view and a navigation method must be given.
ViewDismissalEvent::ViewDismissalEvent(std::string identifier,
                                       std::optional<EventMetadata> eventMetadata,
                                       bool customerFacing, std::optional<EventType> eventType,
                                       std::optional<AnalyticsModule> module,
                                       std::optional<AnalyticsScreen> screen, View view,
                                       NavigationMethod navigationMethod)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      module_(module),
      screen_(screen),
      view_(view),
      navigationMethod_(navigationMethod) {}

std::unique_ptr<AnalyticsEvent> ViewDismissalEvent::clone() const {
  // The copy keeps its concrete type behind the AnalyticsEvent pointer, so encoding it still
  // writes the view's fields.
  return std::make_unique<ViewDismissalEvent>(*this);
}

// Keys come from these strings, not from the member names, so each member needs its own entry.
void ViewDismissalEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  detail::encodeMembers(
      object, *this, platform::field("module", &ViewDismissalEvent::module_),
      platform::field("screen", &ViewDismissalEvent::screen_),
      platform::field("view", &ViewDismissalEvent::view_),
      platform::field("navigationMethod", &ViewDismissalEvent::navigationMethod_));
}

}  // namespace eventline
