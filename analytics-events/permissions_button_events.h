#pragma once
// The buttons of the permission intro and recovery screens.

#include "analytics-events/analytics_button_name.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/permission.h"
#include "analytics-events/screen_event_shapes.h"

namespace eventline {

struct PermissionsIntroButtonTag {
  static constexpr AnalyticsButtonName buttonName = AnalyticsButtonName::permissionsRequest;
  static constexpr AnalyticsModule module = AnalyticsModule::permissions;
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::intro;
};

// The button that requests the permissions was pressed. Meant to be sent as a behavioural event.
using PermissionsIntroButtonEvent = ButtonEventShape<PermissionsIntroButtonTag, PermissionsDetail>;

struct PermissionsRecoveryButtonTag {
  static constexpr AnalyticsButtonName buttonName = AnalyticsButtonName::pageRefresh;
  static constexpr AnalyticsModule module = AnalyticsModule::permissions;
  static constexpr AnalyticsScreenName screenName = AnalyticsScreenName::recovery;
};

// The button of the recovery screen was pressed. Meant to be sent as a behavioural event.
using PermissionsRecoveryButtonEvent =
    ButtonEventShape<PermissionsRecoveryButtonTag, PermissionsDetail>;

}  // namespace eventline
