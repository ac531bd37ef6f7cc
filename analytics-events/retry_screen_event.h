#pragma once
// The retry screen was shown.

#include <string_view>

#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/nested_raw_values.h"
#include "analytics-events/screen_event_shapes.h"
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

// The last field of a retry screen or button event: a RetryReason of the
// event's own, written as "retryReason". `Tag::name` names the event.
template <class Tag>
struct RetryReasonDetail {
  enum class RetryReason { EVENTLINE_RETRY_REASON_CASES(PLATFORM_ENUM_CASE) };
  EVENTLINE_NESTED_RAW_VALUES(Tag, RetryReason, EVENTLINE_RETRY_REASON_CASES)

  using Type = RetryReason;
  static constexpr std::string_view key = "retryReason";
};

struct RetryScreenTag {
  static constexpr std::string_view name = "RetryScreenEvent";
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::retry;
  static constexpr AnalyticsModule module = AnalyticsModule::retry;
};

// Meant to be sent as a behavioural event.
using RetryScreenEvent = ScreenEventShape<RetryScreenTag, RetryReasonDetail<RetryScreenTag>>;

}  // namespace eventline
