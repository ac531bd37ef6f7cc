/*
 * Implements the button events of the permission intro and recovery screens, two separate types
 * with the same fields. The constructors hand the identifier, metadata, customer-facing flag and
 * event type to AnalyticsEventBase and keep the rest themselves. encodeFields then adds just those
 * kept fields to a container that its caller has already opened, while clone copies the whole
 * event behind a base pointer.
 */
#include "analytics-events/permissions_button_events.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// The names are stored as passed. Nothing here fills in a missing button, module, screen or view,
// so an absent one later leaves its key out.
PermissionsIntroButtonEvent::PermissionsIntroButtonEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, std::optional<AnalyticsButtonName> buttonName,
    std::optional<AnalyticsModule> module, std::optional<AnalyticsScreenName> screenName,
    std::optional<AnalyticsViewName> viewName, std::unordered_set<Permission> permissions)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      buttonName_(buttonName),
      module_(module),
      screenName_(screenName),
      viewName_(viewName),
      permissions_(std::move(permissions)) {}

std::unique_ptr<AnalyticsEvent> PermissionsIntroButtonEvent::clone() const {
  // Copying through the concrete type keeps the fields declared below the base class, and the copy
  // owns its own permission set.
  return std::make_unique<PermissionsIntroButtonEvent>(*this);
}

void PermissionsIntroButtonEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // The permissions are a plain set, not an optional, so their key is written even when the set is
  // empty. The set is unordered, so nothing may rely on the order of the array's elements.
  detail::encodeMembers(object, *this,
                        platform::field("buttonName", &PermissionsIntroButtonEvent::buttonName_),
                        platform::field("module", &PermissionsIntroButtonEvent::module_),
                        platform::field("screenName", &PermissionsIntroButtonEvent::screenName_),
                        platform::field("viewName", &PermissionsIntroButtonEvent::viewName_),
                        platform::field("permissions", &PermissionsIntroButtonEvent::permissions_));
}

PermissionsRecoveryButtonEvent::PermissionsRecoveryButtonEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, std::optional<AnalyticsButtonName> buttonName,
    std::optional<AnalyticsModule> module, std::optional<AnalyticsScreenName> screenName,
    std::optional<AnalyticsViewName> viewName, std::unordered_set<Permission> permissions)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      buttonName_(buttonName),
      module_(module),
      screenName_(screenName),
      viewName_(viewName),
      permissions_(std::move(permissions)) {}

std::unique_ptr<AnalyticsEvent> PermissionsRecoveryButtonEvent::clone() const {
  return std::make_unique<PermissionsRecoveryButtonEvent>(*this);
}

void PermissionsRecoveryButtonEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // Only members listed here are written, in this order. A new field of the class needs its own
  // entry, or it is stored and cloned but missing from the output.
  detail::encodeMembers(
      object, *this, platform::field("buttonName", &PermissionsRecoveryButtonEvent::buttonName_),
      platform::field("module", &PermissionsRecoveryButtonEvent::module_),
      platform::field("screenName", &PermissionsRecoveryButtonEvent::screenName_),
      platform::field("viewName", &PermissionsRecoveryButtonEvent::viewName_),
      platform::field("permissions", &PermissionsRecoveryButtonEvent::permissions_));
}

}  // namespace eventline
