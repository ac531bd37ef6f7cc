/*
 * Declares an analytics event with an optional screen name and module on top of the base's values,
 * which can be copied and encoded through virtual calls.
 */
#pragma once
// The welcome screen was shown.

#include <memory>
#include <optional>
#include <string>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

// Meant to be sent as a behavioural event.
class WelcomeScreenEvent final : public AnalyticsEventBase {
 public:
  // The last two arguments are stored as given: passing nullopt leaves that member empty and does
  // not fall back to its welcome initializer.
  WelcomeScreenEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                     bool customerFacing, std::optional<EventType> eventType,
                     std::optional<AnalyticsScreenName> screenName,
                     std::optional<AnalyticsModule> module);

  // The caller owns the returned copy.
  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::welcome;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::welcome;
};

}  // namespace eventline
