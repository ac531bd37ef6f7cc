/*
 * Holds seven cross-device settings exactly as given and writes them out as one keyed record. The
 * constructor fills the private fields, and encode later reads them through member pointers, with
 * no check or conversion here between the two.
 */
#include "analytics-events/cross_device_configuration.h"

#include <utility>

#include "analytics-events/record_coding.h"

namespace eventline {

// Settings are not compared with each other: a default method of link is stored as given even when
// the allowed set holds only sms.
CrossDeviceConfiguration::CrossDeviceConfiguration(
    std::set<CrossDeviceMethodsAllowed> crossDeviceMethodsAllowed,
    CrossDevicePolicy crossDevicePolicy, std::optional<std::string> customURL,
    DefaultCrossDeviceMethod defaultCrossDeviceMethod, bool crossDeviceVerificationEnabled,
    std::optional<bool> crossDeviceQrRefreshEnabled,
    std::optional<bool> crossDeviceConfirmationEnabled)
    : crossDeviceMethodsAllowed_(std::move(crossDeviceMethodsAllowed)),
      crossDevicePolicy_(crossDevicePolicy),
      customURL_(std::move(customURL)),
      defaultCrossDeviceMethod_(defaultCrossDeviceMethod),
      crossDeviceVerificationEnabled_(crossDeviceVerificationEnabled),
      crossDeviceQrRefreshEnabled_(crossDeviceQrRefreshEnabled),
      crossDeviceConfirmationEnabled_(crossDeviceConfirmationEnabled) {}

void CrossDeviceConfiguration::encode(platform::Encoder& encoder) const {
  using Self = CrossDeviceConfiguration;
  // The quoted names are the keys of the output and are independent of the members they are paired
  // with, so a member can be renamed without changing what is written, but editing a string
  // changes the data.
  detail::encodeRecord(
      encoder, *this,
      platform::field("crossDeviceMethodsAllowed", &Self::crossDeviceMethodsAllowed_),
      platform::field("crossDevicePolicy", &Self::crossDevicePolicy_),
      platform::field("customURL", &Self::customURL_),
      platform::field("defaultCrossDeviceMethod", &Self::defaultCrossDeviceMethod_),
      platform::field("crossDeviceVerificationEnabled", &Self::crossDeviceVerificationEnabled_),
      platform::field("crossDeviceQrRefreshEnabled", &Self::crossDeviceQrRefreshEnabled_),
      platform::field("crossDeviceConfirmationEnabled", &Self::crossDeviceConfirmationEnabled_));
}

}  // namespace eventline
