#pragma once
// Captured media handed to the integrator's media callback, before and after
// the call.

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
class MediaCallbackEvent final : public AnalyticsEventBase {
 public:
  enum class Status { EVENTLINE_FILE_EVENT_STATUS_CASES(PLATFORM_ENUM_CASE) };

  MediaCallbackEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                     bool customerFacing, std::optional<EventType> eventType,
                     AnalyticsModule module, std::optional<bool> continueWithPralixSubmission,
                     FileInfo fileInfo, Status status);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  AnalyticsModule module_;
  std::optional<bool> continueWithPralixSubmission_;
  FileInfo fileInfo_;
  Status status_;
};

PLATFORM_RAW_VALUES(MediaCallbackEvent::Status, EVENTLINE_FILE_EVENT_STATUS_CASES)

}  // namespace eventline
