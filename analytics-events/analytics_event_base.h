#pragma once
// The four fields every event of the kit stores first ("identifier",
// "eventMetadata", "customerFacing", "eventType"), their accessors and their
// encoding. An event derives from it, passes the four to this constructor,
// implements clone and writes its own fields in encodeFields:
//
//   std::unique_ptr<AnalyticsEvent> FileEvent::clone() const {
//     return std::make_unique<FileEvent>(*this);
//   }
//   void FileEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
//     detail::encodeMembers(object, *this, platform::field("name", &FileEvent::name_));
//   }

#include <optional>
#include <string>
#include <utility>

#include "analytics-events/analytics_event.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

class AnalyticsEventBase : public AnalyticsEvent {
 public:
  const std::string& identifier() const final { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  bool customerFacing() const final { return customerFacing_; }
  void setCustomerFacing(bool customerFacing) { customerFacing_ = customerFacing; }
  const std::optional<EventMetadata>& eventMetadata() const final { return eventMetadata_; }
  void setEventMetadata(std::optional<EventMetadata> eventMetadata) final {
    eventMetadata_ = std::move(eventMetadata);
  }
  const std::optional<EventType>& eventType() const final { return eventType_; }
  void setEventType(std::optional<EventType> eventType) final { eventType_ = eventType; }

  // The four fields, then the event's own.
  void encode(platform::Encoder& encoder) const final;

 protected:
  AnalyticsEventBase(std::string identifier, std::optional<EventMetadata> eventMetadata,
                     bool customerFacing, std::optional<EventType> eventType);
  AnalyticsEventBase(const AnalyticsEventBase&) = default;
  AnalyticsEventBase& operator=(const AnalyticsEventBase&) = default;

  // Writes the event's own fields, in declaration order, after the four.
  virtual void encodeFields(platform::KeyedEncodingContainer& object) const = 0;

 private:
  std::string identifier_;
  std::optional<EventMetadata> eventMetadata_;
  bool customerFacing_;
  std::optional<EventType> eventType_;
};

}  // namespace eventline
