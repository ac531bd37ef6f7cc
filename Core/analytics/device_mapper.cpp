/*
 * Assembles the analytics description of the device, asking the model identifier, the NFC check,
 * the hardware builder and the operating system helper afresh on each call.
 */
#include "Core/analytics/device_mapper.h"

namespace core {

eventline::Device DeviceMapper::makeDevice() const {
  const std::string model = deviceInfo->modelIdentifier();
  const bool nfcCapable = nfcAvailabilityChecker->isNFCReadAvailable();
  eventline::Hardware hardware("Apple", model, hardwareBuilder->makeMobileHardware(nfcCapable));
  return eventline::Device(eventline::Device::DeviceType::mobile, std::move(hardware),
                           deviceInfoHelper.makeOs(), std::nullopt);
}

}  // namespace core
