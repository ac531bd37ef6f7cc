#pragma once
// The buttons of the consent screens. Each event has a ConsentType of its own
// with the cases of Consent::ConsentType.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_button_name.h"
#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/analytics_view_name.h"
#include "analytics-events/consent.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// A consent was granted. Meant to be sent as a behavioural event.
class ConsentGrantedButtonEvent final : public AnalyticsEventBase {
 public:
  enum class ConsentType { EVENTLINE_CONSENT_TYPE_CASES(PLATFORM_ENUM_CASE) };

  ConsentGrantedButtonEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                            bool customerFacing, std::optional<EventType> eventType,
                            std::optional<AnalyticsButtonName> buttonName,
                            std::optional<AnalyticsModule> module,
                            std::optional<AnalyticsScreenName> screenName,
                            std::optional<AnalyticsViewName> viewName, ConsentType consentType);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsButtonName> buttonName_ = AnalyticsButtonName::granted;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::consent;
  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::consentDisclaimer;
  std::optional<AnalyticsViewName> viewName_;
  ConsentType consentType_;
};

PLATFORM_RAW_VALUES(ConsentGrantedButtonEvent::ConsentType, EVENTLINE_CONSENT_TYPE_CASES)

// A consent was declined. Meant to be sent as a behavioural event.
class ConsentDeclinedButtonEvent final : public AnalyticsEventBase {
 public:
  enum class ConsentType { EVENTLINE_CONSENT_TYPE_CASES(PLATFORM_ENUM_CASE) };

  ConsentDeclinedButtonEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                             bool customerFacing, std::optional<EventType> eventType,
                             std::optional<AnalyticsButtonName> buttonName,
                             std::optional<AnalyticsModule> module,
                             std::optional<AnalyticsScreenName> screenName,
                             std::optional<AnalyticsViewName> viewName, ConsentType consentType);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsButtonName> buttonName_ = AnalyticsButtonName::declined;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::consent;
  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::consentDisclaimer;
  std::optional<AnalyticsViewName> viewName_;
  ConsentType consentType_;
};

PLATFORM_RAW_VALUES(ConsentDeclinedButtonEvent::ConsentType, EVENTLINE_CONSENT_TYPE_CASES)

// The retry button of the consent error screen was pressed. Meant to be sent as a behavioural
// event.
class ConsentErrorRetryButtonEvent final : public AnalyticsEventBase {
 public:
  enum class ConsentType { EVENTLINE_CONSENT_TYPE_CASES(PLATFORM_ENUM_CASE) };

  ConsentErrorRetryButtonEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                               bool customerFacing, std::optional<EventType> eventType,
                               std::optional<AnalyticsButtonName> buttonName,
                               std::optional<AnalyticsModule> module,
                               std::optional<AnalyticsScreenName> screenName,
                               std::optional<AnalyticsViewName> viewName, ConsentType consentType);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsButtonName> buttonName_ = AnalyticsButtonName::retry;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::consent;
  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::error;
  std::optional<AnalyticsViewName> viewName_;
  ConsentType consentType_;
};

PLATFORM_RAW_VALUES(ConsentErrorRetryButtonEvent::ConsentType, EVENTLINE_CONSENT_TYPE_CASES)

}  // namespace eventline
