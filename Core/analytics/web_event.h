#pragma once
// What the kit reads of an analytics event a hosted module posts: whether it
// may be tracked (its type), whether the integrator hears of it, and what the
// integrator is told. The upload carries the event as the page sent it.

#include <optional>
#include <string>
#include <tuple>

#include "Core/foundation/untyped_value.h"
#include "analytics-events/event_metadata.h"
#include "analytics-events/event_type.h"
#include "platform/coding/coding_fields.h"

namespace core {

struct WebEvent {
  std::string identifier;
  std::optional<eventline::EventMetadata> eventMetadata;
  bool customerFacing = false;
  eventline::EventType eventType = eventline::EventType::essential;

  static constexpr auto codingFields() {
    return std::tuple{platform::field("identifier", &WebEvent::identifier),
                      platform::field("eventMetadata", &WebEvent::eventMetadata),
                      platform::field("customerFacing", &WebEvent::customerFacing),
                      platform::field("eventType", &WebEvent::eventType)};
  }

  // The event as the bridge delivered it: booleans made native, dates made
  // text, written as JSON and read leniently (dates in ISO 8601 with or
  // without fraction, or "yyyy-MM-dd HH:mm:ss Z"). None when it is no JSON
  // object, lacks or mistypes a member, or has a bad UUID, date or type.
  static std::optional<WebEvent> fromBridge(const UntypedMap& event);
};

}  // namespace core
