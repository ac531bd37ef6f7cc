#pragma once
// The state of the applicant's consents.

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "analytics-events/analytics_event_base.h"
#include "analytics-events/consent.h"
#include "platform/coding/coding_fwd.h"

namespace eventline {

// Meant to be sent as an essential event. An empty set of consents is still written, as [].
class ConsentStateEvent final : public AnalyticsEventBase {
 public:
  ConsentStateEvent(std::string identifier, std::optional<EventMetadata> eventMetadata,
                    bool customerFacing, std::optional<EventType> eventType,
                    std::unordered_set<Consent> consents);

  std::unique_ptr<AnalyticsEvent> clone() const override;

 private:
  void encodeFields(platform::KeyedEncodingContainer& object) const override;

  std::unordered_set<Consent> consents_;
};

}  // namespace eventline
