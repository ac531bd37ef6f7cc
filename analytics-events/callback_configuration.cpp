/*
 * Stores two optional flags and hands them to the encoder under fixed keys.
 */
#include "analytics-events/callback_configuration.h"

#include "analytics-events/record_coding.h"

namespace eventline {

// Each flag has three states: true, false and not given. An empty optional is stored as such, not
// turned into false.
CallbackConfiguration::CallbackConfiguration(std::optional<bool> mediaCallbacksEnabled,
                                             std::optional<bool> userAnalyticsEnabled)
    : mediaCallbacksEnabled_(mediaCallbacksEnabled), userAnalyticsEnabled_(userAnalyticsEnabled) {}

void CallbackConfiguration::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(
      encoder, *this,
      platform::field("mediaCallbacksEnabled", &CallbackConfiguration::mediaCallbacksEnabled_),
      platform::field("userAnalyticsEnabled", &CallbackConfiguration::userAnalyticsEnabled_));
}

}  // namespace eventline
