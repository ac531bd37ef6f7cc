/*
 * Declares the event for one uploaded file, which adds status, file, capture and document data to
 * the fields of AnalyticsEventBase and is copied and encoded through overrides of the base
 * interface.
 */
#pragma once
// A file that a module uploads, with how its media was captured.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/capture_info.h"
#include "analytics-events/document_properties.h"
#include "analytics-events/file_info.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Meant to be sent as an essential event.
class UploadEvent final : public AnalyticsEventBase {
 public:
  enum class Status { EVENTLINE_FILE_EVENT_STATUS_CASES(PLATFORM_ENUM_CASE) };

  // The event type is whatever the caller passes; nothing here sets it to essential.
  UploadEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
              bool customerFacing, std::optional<EventType> eventType, AnalyticsModule module,
              Status status, FileInfo fileInfo, CaptureInfo captureInfo,
              std::optional<DocumentProperties> documentProperties);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  // Private, so it is reached through the base class and not called on an UploadEvent directly.
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  AnalyticsModule module_;
  Status status_;
  FileInfo fileInfo_;
  CaptureInfo captureInfo_;
  // The one member declared here that may be absent.
  std::optional<DocumentProperties> documentProperties_;
};

PLATFORM_RAW_VALUES(UploadEvent::Status, EVENTLINE_FILE_EVENT_STATUS_CASES)

}  // namespace eventline
