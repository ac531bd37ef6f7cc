/*
 * Implements the event for showing the retry screen: a required reason, with an optional screen
 * name and module, on top of the base class's data. Copies are made by clone, and encodeFields
 * adds the three fields to an open container.
 */
#include "analytics-events/retry_screen_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

RetryScreenEvent::RetryScreenEvent(std::string identifier,
                                   std::optional<EventMetadata> eventMetadata, bool customerFacing,
                                   std::optional<EventType> eventType,
                                   std::optional<AnalyticsScreenName> screenName,
                                   std::optional<AnalyticsModule> module, RetryReason retryReason)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      screenName_(screenName),
      module_(module),
      retryReason_(retryReason) {}

std::unique_ptr<AnalyticsEvent> RetryScreenEvent::clone() const {
  // The caller owns the returned event, which is a full RetryScreenEvent although the pointer is
  // to the base class.
  return std::make_unique<RetryScreenEvent>(*this);
}

void RetryScreenEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // With both names absent, retryReason is the one key added here.
  detail::encodeMembers(object, *this,
                        platform::field("screenName", &RetryScreenEvent::screenName_),
                        platform::field("module", &RetryScreenEvent::module_),
                        platform::field("retryReason", &RetryScreenEvent::retryReason_));
}

}  // namespace eventline
