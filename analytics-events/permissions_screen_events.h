#pragma once
// The permission intro and recovery screens.

#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/permission.h"
#include "analytics-events/screen_event_shapes.h"

namespace eventline {

struct PermissionsIntroScreenTag {
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::intro;
  static constexpr AnalyticsModule module = AnalyticsModule::permissions;
};

// The screen that asks for permissions was shown. Meant to be sent as a behavioural event.
using PermissionsIntroScreenEvent = ScreenEventShape<PermissionsIntroScreenTag, PermissionsDetail>;

struct PermissionsRecoveryScreenTag {
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::recovery;
  static constexpr AnalyticsModule module = AnalyticsModule::permissions;
};

// The screen that helps to recover refused permissions was shown. Meant to be sent as a
// behavioural event.
using PermissionsRecoveryScreenEvent =
    ScreenEventShape<PermissionsRecoveryScreenTag, PermissionsDetail>;

}  // namespace eventline
