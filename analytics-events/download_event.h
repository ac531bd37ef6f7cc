/*
 * Defines an event that reports the progress of one file for one module. Its status cases come
 * from a list kept in file_info.h, and copying and encoding go through overrides of the base
 * class.
 */
#pragma once
// A file that a module downloads.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/file_info.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Meant to be sent as an essential event.
class DownloadEvent final : public AnalyticsEventBase {
 public:
  // Expanding the shared list here makes a distinct type, so the Status of another file event
  // cannot be passed by mistake.
  enum class Status { EVENTLINE_FILE_EVENT_STATUS_CASES(PLATFORM_ENUM_CASE) };

  DownloadEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                bool customerFacing, std::optional<EventType> eventType, AnalyticsModule module,
                Status status, FileInfo fileInfo);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  AnalyticsModule module_;
  Status status_;
  FileInfo fileInfo_;
};

PLATFORM_RAW_VALUES(DownloadEvent::Status, EVENTLINE_FILE_EVENT_STATUS_CASES)

}  // namespace eventline
