/*
 * Implements an event that adds a module, a submission flag, file details and a status to the
 * common event data. The constructor gives the common part to AnalyticsEventBase, encodeFields
 * writes this class's own four members, and clone copies the whole event.
 */
#include "analytics-events/media_callback_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

MediaCallbackEvent::MediaCallbackEvent(std::string identifier,
                                       std::optional<EventMetadata> eventMetadata,
                                       bool customerFacing, std::optional<EventType> eventType,
                                       AnalyticsModule module,
                                       std::optional<bool> continueWithPralixSubmission,
                                       FileInfo fileInfo, Status status)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      module_(module),
      continueWithPralixSubmission_(continueWithPralixSubmission),
      fileInfo_(std::move(fileInfo)),
      status_(status) {}

// The class is final, so *this is exactly a MediaCallbackEvent and the copy can't lose a derived
// part. The caller owns the result.
std::unique_ptr<AnalyticsEvent> MediaCallbackEvent::clone() const {
  return std::make_unique<MediaCallbackEvent>(*this);
}

void MediaCallbackEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // continueWithPralixSubmission_ has three states: absent, false and true. Testing the optional
  // itself tells presence, not the flag's value.
  detail::encodeMembers(object, *this, platform::field("module", &MediaCallbackEvent::module_),
                        platform::field("continueWithPralixSubmission",
                                        &MediaCallbackEvent::continueWithPralixSubmission_),
                        platform::field("fileInfo", &MediaCallbackEvent::fileInfo_),
                        platform::field("status", &MediaCallbackEvent::status_));
}

}  // namespace eventline
