#pragma once
// The retry button was pressed.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_button_name.h"
#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/analytics_view_name.h"
#include "analytics-events/retry_screen_event.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Meant to be sent as a behavioural event.
class RetryButtonEvent final : public AnalyticsEventBase {
 public:
  enum class RetryReason { EVENTLINE_RETRY_REASON_CASES(PLATFORM_ENUM_CASE) };

  RetryButtonEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                   bool customerFacing, std::optional<EventType> eventType,
                   std::optional<AnalyticsButtonName> buttonName,
                   std::optional<AnalyticsModule> module,
                   std::optional<AnalyticsScreenName> screenName,
                   std::optional<AnalyticsViewName> viewName, RetryReason retryReason);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsButtonName> buttonName_ = AnalyticsButtonName::retry;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::retry;
  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::retry;
  std::optional<AnalyticsViewName> viewName_;
  RetryReason retryReason_;
};

PLATFORM_RAW_VALUES(RetryButtonEvent::RetryReason, EVENTLINE_RETRY_REASON_CASES)

}  // namespace eventline
