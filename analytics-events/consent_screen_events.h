#pragma once
// The consent disclaimer screen and the consent error screen. Each event has a
// ConsentType of its own with the cases of Consent::ConsentType.

#include <string_view>

#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/consent.h"
#include "analytics-events/screen_event_shapes.h"

namespace eventline {

struct ConsentDisclaimerScreenTag {
  static constexpr std::string_view name = "ConsentDisclaimerScreenEvent";
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::consentDisclaimer;
  static constexpr AnalyticsModule module = AnalyticsModule::consent;
};

// The consent disclaimer was shown. Meant to be sent as a behavioural event.
using ConsentDisclaimerScreenEvent =
    ScreenEventShape<ConsentDisclaimerScreenTag, ConsentTypeDetail<ConsentDisclaimerScreenTag>>;

struct ConsentErrorScreenTag {
  static constexpr std::string_view name = "ConsentErrorScreenEvent";
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::error;
  static constexpr AnalyticsModule module = AnalyticsModule::consent;
};

// The consent error screen was shown. Meant to be sent as a behavioural event.
using ConsentErrorScreenEvent =
    ScreenEventShape<ConsentErrorScreenTag, ConsentTypeDetail<ConsentErrorScreenTag>>;

}  // namespace eventline
