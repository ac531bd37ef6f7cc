/*
 * Adds a module, a status and file details to the common event data. The base class keeps the
 * first four constructor arguments, and this class encodes just its own three fields.
 */
#include "analytics-events/download_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

DownloadEvent::DownloadEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                             bool customerFacing, std::optional<EventType> eventType,
                             AnalyticsModule module, Status status, FileInfo fileInfo)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      module_(module),
      status_(status),
      fileInfo_(std::move(fileInfo)) {}

std::unique_ptr<AnalyticsEvent> DownloadEvent::clone() const {
  // The copy constructor duplicates the base part along with the fields here, and the caller owns
  // the result.
  return std::make_unique<DownloadEvent>(*this);
}

void DownloadEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // The container is already open, hence encodeMembers rather than encodeRecord.
  detail::encodeMembers(object, *this, platform::field("module", &DownloadEvent::module_),
                        platform::field("status", &DownloadEvent::status_),
                        platform::field("fileInfo", &DownloadEvent::fileInfo_));
}

}  // namespace eventline
