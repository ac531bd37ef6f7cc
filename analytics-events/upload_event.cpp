/*
 * Builds, copies and encodes the event for an uploaded file: the constructor hands the shared
 * event fields to the base class and keeps the rest, which encodeFields() adds to the output.
 */
#include "analytics-events/upload_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

UploadEvent::UploadEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                         bool customerFacing, std::optional<EventType> eventType,
                         AnalyticsModule module, Status status, FileInfo fileInfo,
                         CaptureInfo captureInfo,
                         std::optional<DocumentProperties> documentProperties)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      module_(module),
      status_(status),
      fileInfo_(std::move(fileInfo)),
      captureInfo_(std::move(captureInfo)),
      documentProperties_(std::move(documentProperties)) {}

std::unique_ptr<AnalyticsEvent> UploadEvent::clone() const {
  // Copies the full derived object, so a caller holding just an AnalyticsEvent gets a separate
  // event that it owns, with no fields sliced off.
  return std::make_unique<UploadEvent>(*this);
}

// Adds to the container it is given and opens none of its own. A new member must be listed here or
// it won't be written.
void UploadEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  detail::encodeMembers(object, *this, platform::field("module", &UploadEvent::module_),
                        platform::field("status", &UploadEvent::status_),
                        platform::field("fileInfo", &UploadEvent::fileInfo_),
                        platform::field("captureInfo", &UploadEvent::captureInfo_),
                        platform::field("documentProperties", &UploadEvent::documentProperties_));
}

}  // namespace eventline
