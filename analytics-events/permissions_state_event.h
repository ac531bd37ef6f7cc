#pragma once
// The status of the device permissions a module needs.

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/analytics_module.h"
#include "analytics-events/permission.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

// Meant to be sent as an essential event. An empty set of permissions is still written, as [].
class PermissionsStateEvent final : public AnalyticsEventBase {
 public:
  PermissionsStateEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                        bool customerFacing, std::optional<EventType> eventType,
                        std::unordered_set<Permission> permissions,
                        std::optional<AnalyticsModule> module);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::unordered_set<Permission> permissions_;
  std::optional<AnalyticsModule> module_;
};

}  // namespace eventline
