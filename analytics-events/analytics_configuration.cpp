/*
 * Stores the two analytics settings and hands them to the encoder under fixed keys.
 */
#include "analytics-events/analytics_configuration.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

AnalyticsConfiguration::AnalyticsConfiguration(bool analyticsDisabled,
                                               std::set<LoggingLevel> loggingLevel)
    : analyticsDisabled_(analyticsDisabled), loggingLevel_(std::move(loggingLevel)) {}

void AnalyticsConfiguration::encode(platform::Encoder& encoder) const {
  // The pointers name private members, which is allowed because the list is built inside a member
  // function. A new field needs an entry here.
  detail::encodeRecord(
      encoder, *this,
      platform::field("analyticsDisabled", &AnalyticsConfiguration::analyticsDisabled_),
      platform::field("loggingLevel", &AnalyticsConfiguration::loggingLevel_));
}

}  // namespace eventline
