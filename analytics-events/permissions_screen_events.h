#pragma once
// The permission intro and recovery screens.

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/permission.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

// The screen that asks for permissions was shown. Meant to be sent as a behavioural event.
class PermissionsIntroScreenEvent final : public AnalyticsEventBase {
 public:
  PermissionsIntroScreenEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                              bool customerFacing, std::optional<EventType> eventType,
                              std::optional<AnalyticsScreenName> screenName,
                              std::optional<AnalyticsModule> module,
                              std::unordered_set<Permission> permissions);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::intro;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::permissions;
  std::unordered_set<Permission> permissions_;
};

// The screen that helps to recover refused permissions was shown. Meant to be sent as a
// behavioural event.
class PermissionsRecoveryScreenEvent final : public AnalyticsEventBase {
 public:
  PermissionsRecoveryScreenEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                                 bool customerFacing, std::optional<EventType> eventType,
                                 std::optional<AnalyticsScreenName> screenName,
                                 std::optional<AnalyticsModule> module,
                                 std::unordered_set<Permission> permissions);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::recovery;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::permissions;
  std::unordered_set<Permission> permissions_;
};

}  // namespace eventline
