#pragma once
// On what device: a mobile device with its model, hardware and system.

#include <memory>

#include "Core/analytics/device_info_helper.h"
#include "Core/analytics/nfc_availability_checking.h"
#include "Core/foundation/device_info.h"
#include "Core/foundation/device_info_providing.h"
#include "analytics-events/device.h"

namespace core {

struct DeviceMapper {
  DeviceInfoHelper deviceInfoHelper;
  std::shared_ptr<const DeviceInfoProviding> deviceInfo;
  std::shared_ptr<const MobileHardwareProviding> hardwareBuilder;
  std::shared_ptr<const NFCAvailabilityChecking> nfcAvailabilityChecker;

  eventline::Device makeDevice() const;
};

}  // namespace core
