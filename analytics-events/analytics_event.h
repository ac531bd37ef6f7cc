#pragma once
// What every analytics event offers the tracker. Code outside the kit adds
// events of its own, so this is an interface; the kit's events are final
// classes built on AnalyticsEventBase.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/event_metadata.h"
#include "analytics-events/event_type.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

class AnalyticsEvent {
 public:
  virtual ~AnalyticsEvent() = default;

  // Whether the host application's analytics callback hears of it too.
  virtual bool customerFacing() const = 0;
  virtual const std::string& identifier() const = 0;
  virtual const std::optional<EventMetadata>& eventMetadata() const = 0;
  virtual void setEventMetadata(std::optional<EventMetadata> eventMetadata) = 0;
  // An event without a type is never uploaded.
  virtual const std::optional<EventType>& eventType() const = 0;
  virtual void setEventType(std::optional<EventType> eventType) = 0;

  // A copy of the event as it stands: the tracker stamps the copy, never the
  // caller's event.
  virtual std::unique_ptr<AnalyticsEvent> clone() const = 0;
  // Writes the event as one JSON object.
  virtual void encode(platform::Encoder& encoder) const = 0;

 protected:
  AnalyticsEvent() = default;
  AnalyticsEvent(const AnalyticsEvent&) = default;
  AnalyticsEvent& operator=(const AnalyticsEvent&) = default;
};

}  // namespace eventline
