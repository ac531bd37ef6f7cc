/*
 * Groups a device kind with its hardware, system and optional browser into one value that is set
 * at construction and can then be encoded.
 */
#pragma once
// The fixed description of the device that runs a verification.

#include <optional>

#include "analytics-events/browser.h"
#include "analytics-events/hardware.h"
#include "analytics-events/os.h"
#include "platform/coding/coding_fwd.h"
#include "platform/coding/raw_value.h"

namespace eventline {

#define EVENTLINE_DEVICE_TYPE_CASES(X) \
  X(desktop, "Desktop")                \
  X(mobile, "Mobile")                  \
  X(other, "Other")

class Device {
 public:
  enum class DeviceType { EVENTLINE_DEVICE_TYPE_CASES(PLATFORM_ENUM_CASE) };

  Device(DeviceType deviceType, Hardware hardware, Os os, std::optional<Browser> browser);

  void encode(platform::Encoder& encoder) const;

 private:
  DeviceType deviceType_;
  Hardware hardware_;
  Os os_;
  // Only the browser may be absent; the other three parts must be supplied to build a Device.
  std::optional<Browser> browser_;
};

PLATFORM_RAW_VALUES(Device::DeviceType, EVENTLINE_DEVICE_TYPE_CASES)

}  // namespace eventline
