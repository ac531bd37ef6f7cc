/*
 * Freezes one set of runtime conditions in an object and encodes it as a record. The object does
 * not follow later changes, so a new state needs a new instance.
 */
#include "analytics-events/dynamic_runtime_info.h"

#include "analytics-events/record_coding.h"

namespace eventline {

// The two themes have different enum types, so swapping them does not compile. The time of change
// is taken from the caller and is not filled in from a clock when empty.
DynamicRuntimeInfo::DynamicRuntimeInfo(DeviceTheme deviceTheme, DisplayedTheme displayedTheme,
                                       Network network, std::optional<AnalyticsScreen> screen,
                                       std::optional<platform::Date> timeOfChange)
    : deviceTheme_(deviceTheme),
      displayedTheme_(displayedTheme),
      network_(std::move(network)),
      screen_(screen),
      timeOfChange_(timeOfChange) {}

void DynamicRuntimeInfo::encode(platform::Encoder& encoder) const {
  detail::encodeRecord(encoder, *this,
                       platform::field("deviceTheme", &DynamicRuntimeInfo::deviceTheme_),
                       platform::field("displayedTheme", &DynamicRuntimeInfo::displayedTheme_),
                       platform::field("network", &DynamicRuntimeInfo::network_),
                       platform::field("screen", &DynamicRuntimeInfo::screen_),
                       platform::field("timeOfChange", &DynamicRuntimeInfo::timeOfChange_));
}

}  // namespace eventline
