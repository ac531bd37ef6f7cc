/*
 * Assembles a device description from already built parts and encodes it as one record, in which
 * hardware, os and browser are passed on as whole objects.
 */
#include "analytics-events/device.h"

#include "analytics-events/record_coding.h"

namespace eventline {

Device::Device(DeviceType deviceType, Hardware hardware, Os os, std::optional<Browser> browser)
    : deviceType_(deviceType),
      hardware_(std::move(hardware)),
      os_(std::move(os)),
      browser_(std::move(browser)) {}

void Device::encode(platform::Encoder& encoder) const {
  // The browser goes in as an optional, without a presence test here.
  detail::encodeRecord(encoder, *this, platform::field("deviceType", &Device::deviceType_),
                       platform::field("hardware", &Device::hardware_),
                       platform::field("os", &Device::os_),
                       platform::field("browser", &Device::browser_));
}

}  // namespace eventline
