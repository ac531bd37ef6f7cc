/*
 * Implements the events for showing the permission intro and recovery screens. Beside what the
 * base class keeps, each holds a screen name, a module and the permissions concerned. The
 * constructors move the set in, clone copies it, and encodeFields writes it last, as an array.
 */
#include "analytics-events/permissions_screen_events.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

PermissionsIntroScreenEvent::PermissionsIntroScreenEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, std::optional<AnalyticsScreenName> screenName,
    std::optional<AnalyticsModule> module, std::unordered_set<Permission> permissions)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      screenName_(screenName),
      module_(module),
      permissions_(std::move(permissions)) {}

std::unique_ptr<AnalyticsEvent> PermissionsIntroScreenEvent::clone() const {
  // The copy shares no permission data with this event, so it stays usable after this one is
  // destroyed.
  return std::make_unique<PermissionsIntroScreenEvent>(*this);
}

void PermissionsIntroScreenEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // With the module absent and one permission in the set, the keys added are screenName and then
  // permissions, whose array has one element.
  detail::encodeMembers(object, *this,
                        platform::field("screenName", &PermissionsIntroScreenEvent::screenName_),
                        platform::field("module", &PermissionsIntroScreenEvent::module_),
                        platform::field("permissions", &PermissionsIntroScreenEvent::permissions_));
}

// The set compares whole records, so a granted camera and a denied camera are two elements and
// both are kept; an exact duplicate is not.
PermissionsRecoveryScreenEvent::PermissionsRecoveryScreenEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, std::optional<AnalyticsScreenName> screenName,
    std::optional<AnalyticsModule> module, std::unordered_set<Permission> permissions)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      screenName_(screenName),
      module_(module),
      permissions_(std::move(permissions)) {}

std::unique_ptr<AnalyticsEvent> PermissionsRecoveryScreenEvent::clone() const {
  return std::make_unique<PermissionsRecoveryScreenEvent>(*this);
}

void PermissionsRecoveryScreenEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // The container is the caller's and already open. Calling encodeRecord here instead would need
  // an encoder and would start an object of its own.
  detail::encodeMembers(
      object, *this, platform::field("screenName", &PermissionsRecoveryScreenEvent::screenName_),
      platform::field("module", &PermissionsRecoveryScreenEvent::module_),
      platform::field("permissions", &PermissionsRecoveryScreenEvent::permissions_));
}

}  // namespace eventline
