/*
 * Implements the event for a press of the retry button. It keeps the button, module, screen and
 * view names, each optional, together with a required retry reason, and leaves the remaining
 * arguments to the base class. encodeFields writes the kept fields with the reason last.
 */
#include "analytics-events/retry_button_event.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// RetryReason is this event's own enum. A reason taken from a RetryScreenEvent does not convert to
// it and has to be mapped case by case.
RetryButtonEvent::RetryButtonEvent(
    std::string identifier, std::optional<EventMetadata> eventMetadata, bool customerFacing,
    std::optional<EventType> eventType, std::optional<AnalyticsButtonName> buttonName,
    std::optional<AnalyticsModule> module, std::optional<AnalyticsScreenName> screenName,
    std::optional<AnalyticsViewName> viewName, RetryReason retryReason)
    : AnalyticsEventBase(std::move(identifier), std::move(eventMetadata), customerFacing,
                         eventType),
      buttonName_(buttonName),
      module_(module),
      screenName_(screenName),
      viewName_(viewName),
      retryReason_(retryReason) {}

std::unique_ptr<AnalyticsEvent> RetryButtonEvent::clone() const {
  return std::make_unique<RetryButtonEvent>(*this);
}

void RetryButtonEvent::encodeFields(platform::KeyedEncodingContainer& object) const {
  // The reason is neither an optional nor a set, so it goes straight to the container's encode and
  // its key is present even when the four names are absent.
  detail::encodeMembers(object, *this,
                        platform::field("buttonName", &RetryButtonEvent::buttonName_),
                        platform::field("module", &RetryButtonEvent::module_),
                        platform::field("screenName", &RetryButtonEvent::screenName_),
                        platform::field("viewName", &RetryButtonEvent::viewName_),
                        platform::field("retryReason", &RetryButtonEvent::retryReason_));
}

}  // namespace eventline
