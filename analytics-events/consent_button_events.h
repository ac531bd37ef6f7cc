#pragma once
// The buttons of the consent screens. Each event has a ConsentType of its own
// with the cases of Consent::ConsentType.

#include <string_view>

#include "analytics-events/analytics_button_name.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/consent.h"
#include "analytics-events/screen_event_shapes.h"

namespace eventline {

struct ConsentGrantedButtonTag {
  static constexpr std::string_view name = "ConsentGrantedButtonEvent";
  static constexpr AnalyticsButtonName buttonName = AnalyticsButtonName::granted;
  static constexpr AnalyticsModule module = AnalyticsModule::consent;
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::consentDisclaimer;
};

// A consent was granted. Meant to be sent as a behavioural event.
using ConsentGrantedButtonEvent =
    ButtonEventShape<ConsentGrantedButtonTag, ConsentTypeDetail<ConsentGrantedButtonTag>>;

struct ConsentDeclinedButtonTag {
  static constexpr std::string_view name = "ConsentDeclinedButtonEvent";
  static constexpr AnalyticsButtonName buttonName = AnalyticsButtonName::declined;
  static constexpr AnalyticsModule module = AnalyticsModule::consent;
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::consentDisclaimer;
};

// A consent was declined. Meant to be sent as a behavioural event.
using ConsentDeclinedButtonEvent =
    ButtonEventShape<ConsentDeclinedButtonTag, ConsentTypeDetail<ConsentDeclinedButtonTag>>;

struct ConsentErrorRetryButtonTag {
  static constexpr std::string_view name = "ConsentErrorRetryButtonEvent";
  static constexpr AnalyticsButtonName buttonName = AnalyticsButtonName::retry;
  static constexpr AnalyticsModule module = AnalyticsModule::consent;
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::error;
};

// The retry button of the consent error screen was pressed. Meant to be sent as a behavioural
// event.
using ConsentErrorRetryButtonEvent =
    ButtonEventShape<ConsentErrorRetryButtonTag, ConsentTypeDetail<ConsentErrorRetryButtonTag>>;

}  // namespace eventline
