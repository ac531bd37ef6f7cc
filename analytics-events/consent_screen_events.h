#pragma once
// The consent disclaimer screen and the consent error screen. Each event has a
// ConsentType of its own with the cases of Consent::ConsentType.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/consent.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// The consent disclaimer was shown. Meant to be sent as a behavioural event.
class ConsentDisclaimerScreenEvent final : public AnalyticsEventBase {
 public:
  enum class ConsentType { EVENTLINE_CONSENT_TYPE_CASES(PLATFORM_ENUM_CASE) };

  ConsentDisclaimerScreenEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                               bool customerFacing, std::optional<EventType> eventType,
                               std::optional<AnalyticsScreenName> screenName,
                               std::optional<AnalyticsModule> module, ConsentType consentType);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::consentDisclaimer;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::consent;
  ConsentType consentType_;
};

PLATFORM_RAW_VALUES(ConsentDisclaimerScreenEvent::ConsentType, EVENTLINE_CONSENT_TYPE_CASES)

// The consent error screen was shown. Meant to be sent as a behavioural event.
class ConsentErrorScreenEvent final : public AnalyticsEventBase {
 public:
  enum class ConsentType { EVENTLINE_CONSENT_TYPE_CASES(PLATFORM_ENUM_CASE) };

  ConsentErrorScreenEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                          bool customerFacing, std::optional<EventType> eventType,
                          std::optional<AnalyticsScreenName> screenName,
                          std::optional<AnalyticsModule> module, ConsentType consentType);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::error;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::consent;
  ConsentType consentType_;
};

PLATFORM_RAW_VALUES(ConsentErrorScreenEvent::ConsentType, EVENTLINE_CONSENT_TYPE_CASES)

}  // namespace eventline
