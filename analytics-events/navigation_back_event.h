#pragma once
// The user went back out of a screen.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

// Shared with ViewDismissalEvent::NavigationMethod, a distinct type with the
// same cases. "UiButton" has a lower-case "i".
#define EVENTLINE_NAVIGATION_METHOD_CASES(X) \
  X(uiButton, "UiButton")                    \
  X(systemButton, "SystemButton")            \
  X(gesture, "Gesture")                      \
  X(keyboard, "Keyboard")                    \
  X(tapOut, "TapOut")

// Meant to be sent as a behavioural event.
class NavigationBackEvent final : public AnalyticsEventBase {
 public:
  enum class NavigationMethod { EVENTLINE_NAVIGATION_METHOD_CASES(PLATFORM_ENUM_CASE) };

  NavigationBackEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                      bool customerFacing, std::optional<EventType> eventType,
                      std::optional<AnalyticsModule> module, std::optional<AnalyticsScreen> screen,
                      std::optional<NavigationMethod> navigationMethod);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsModule> module_;
  std::optional<AnalyticsScreen> screen_;
  std::optional<NavigationMethod> navigationMethod_;
};

PLATFORM_RAW_VALUES(NavigationBackEvent::NavigationMethod, EVENTLINE_NAVIGATION_METHOD_CASES)

}  // namespace eventline
