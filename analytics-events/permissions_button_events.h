#pragma once
// The buttons of the permission intro and recovery screens.

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "analytics-events/analytics_button_name.h"
#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/analytics_screen_name.h"
#include "analytics-events/analytics_view_name.h"
#include "analytics-events/permission.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

// The button that requests the permissions was pressed. Meant to be sent as a behavioural event.
class PermissionsIntroButtonEvent final : public AnalyticsEventBase {
 public:
  PermissionsIntroButtonEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                              bool customerFacing, std::optional<EventType> eventType,
                              std::optional<AnalyticsButtonName> buttonName,
                              std::optional<AnalyticsModule> module,
                              std::optional<AnalyticsScreenName> screenName,
                              std::optional<AnalyticsViewName> viewName,
                              std::unordered_set<Permission> permissions);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsButtonName> buttonName_ = AnalyticsButtonName::permissionsRequest;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::permissions;
  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::intro;
  std::optional<AnalyticsViewName> viewName_;
  std::unordered_set<Permission> permissions_;
};

// The button of the recovery screen was pressed. Meant to be sent as a behavioural event.
class PermissionsRecoveryButtonEvent final : public AnalyticsEventBase {
 public:
  PermissionsRecoveryButtonEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                                 bool customerFacing, std::optional<EventType> eventType,
                                 std::optional<AnalyticsButtonName> buttonName,
                                 std::optional<AnalyticsModule> module,
                                 std::optional<AnalyticsScreenName> screenName,
                                 std::optional<AnalyticsViewName> viewName,
                                 std::unordered_set<Permission> permissions);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::optional<AnalyticsButtonName> buttonName_ = AnalyticsButtonName::pageRefresh;
  std::optional<AnalyticsModule> module_ = AnalyticsModule::permissions;
  std::optional<AnalyticsScreenName> screenName_ = AnalyticsScreenName::recovery;
  std::optional<AnalyticsViewName> viewName_;
  std::unordered_set<Permission> permissions_;
};

}  // namespace eventline
