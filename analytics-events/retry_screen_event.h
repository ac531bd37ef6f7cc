#pragma once
// The retry screen was shown.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Shared with RetryButtonEvent::RetryReason, a distinct type with the same cases.
#define EVENTLINE_RETRY_REASON_CASES(X)                       \
  X(failedAuthentication, "FailedAuthentication")             \
  X(expiredDocument, "ExpiredDocument")                       \
  X(nonAcceptedDocument, "NonAcceptedDocument")               \
  X(genericDocumentIssue, "GenericDocumentIssue")             \
  X(genericFaceIssue, "GenericFaceIssue")                     \
  X(genericProofOfAddressIssue, "GenericProofOfAddressIssue") \
  X(custom, "Custom")

// Meant to be sent as a behavioural event.
class RetryScreenEvent final : public AnalyticsEventBase {
 public:
  enum class RetryReason { EVENTLINE_RETRY_REASON_CASES(PLATFORM_ENUM_CASE) };

  RetryScreenEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                   bool customerFacing, std::optional<EventType> eventType,
                   std::optional<AnalyticsScreenName> screenName,
                   std::optional<AnalyticsModule> module, RetryReason retryReason);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::retry;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::retry;
  RetryReason retryReason_;
};

PLATFORM_RAW_VALUES(RetryScreenEvent::RetryReason, EVENTLINE_RETRY_REASON_CASES)

}  // namespace eventline
