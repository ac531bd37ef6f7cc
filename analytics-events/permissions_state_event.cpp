/*
 * Reports the state of a set of permissions, with the module concerned if there is one. The
 * constructor splits its arguments between the base class and this event, and encodeFields later
 * adds this event's part to the caller's container.
 */
#include "analytics-events/permissions_state_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// Here the permissions come before the module, both as arguments and in the output; the permission
// screen events put them last.
PermissionsStateEvent::PermissionsStateEvent(std::string identifier,
                                             std::optional<EventMetadata> eventMetadata,
                                             bool customerFacing,
                                             std::optional<EventType> eventType,
                                             std::unordered_set<Permission> permissions,
                                             std::optional<AnalyticsModule> module)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      permissions_(std::move(permissions)),
      module_(module) {}

std::unique_ptr<AnalyticsEvent> PermissionsStateEvent::clone() const {
  return std::make_unique<PermissionsStateEvent>(*this);
}

void PermissionsStateEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // An absent module leaves no key behind, whereas the permissions key is written in every case.
  detail::encodeMembers(object, *this,
                        platform::field("permissions", &PermissionsStateEvent::permissions_),
                        platform::field("module", &PermissionsStateEvent::module_));
}

}  // namespace eventline
