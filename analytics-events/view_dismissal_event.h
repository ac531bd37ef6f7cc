#pragma once
// The user closed a view inside a screen.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen.h"
#include "analytics-events/analytics_view_name.h"
#include "analytics-events/navigation_back_event.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Meant to be sent as a behavioural event. View has the cases of AnalyticsViewName but is a type
// of its own.
class ViewDismissalEvent final : public AnalyticsEventBase {
 public:
  enum class View { EVENTLINE_ANALYTICS_VIEW_NAME_CASES(PLATFORM_ENUM_CASE) };
  enum class NavigationMethod { EVENTLINE_NAVIGATION_METHOD_CASES(PLATFORM_ENUM_CASE) };

  ViewDismissalEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                     bool customerFacing, std::optional<EventType> eventType,
                     std::optional<AnalyticsModule> module, std::optional<AnalyticsScreen> screen,
                     View view, NavigationMethod navigationMethod);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsModule> module_;
  std::optional<AnalyticsScreen> screen_;
  View view_;
  NavigationMethod navigationMethod_;
};

PLATFORM_RAW_VALUES(ViewDismissalEvent::View, EVENTLINE_ANALYTICS_VIEW_NAME_CASES)
PLATFORM_RAW_VALUES(ViewDismissalEvent::NavigationMethod, EVENTLINE_NAVIGATION_METHOD_CASES)

}  // namespace eventline
