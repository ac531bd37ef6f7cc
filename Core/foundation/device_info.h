#pragma once
// What the kit reads of the device: identification for requests and
// analytics, hardware for analytics, and size class and orientation for
// layout.

#include <memory>

#include "Core/foundation/device_info_providing.h"
#include "analytics-events/mobile_hardware.h"
#include "platform/device/device.h"
#include "platform/device/screen.h"

namespace core {

class MobileHardwareProviding {
 public:
  virtual ~MobileHardwareProviding() = default;
  virtual eventline::MobileHardware makeMobileHardware(bool nfcCapable) const = 0;
};

class UIDeviceProtocol {
 public:
  virtual ~UIDeviceProtocol() = default;
  virtual bool isLargePhone() const = 0;
  virtual bool isIpad() const = 0;
  virtual bool isUpsideDown() const = 0;
  virtual bool isFaceUp() const = 0;
};

class DeviceInfo : public DeviceInfoProviding,
                   public MobileHardwareProviding,
                   public UIDeviceProtocol {
 public:
  explicit DeviceInfo(std::shared_ptr<platform::Device> device = platform::Device::current(),
                      std::shared_ptr<platform::Screen> screen = platform::Screen::main());

  // The model identifier, as the model name is.
  std::string modelName() const override;
  std::string systemName() const override;
  std::string systemVersion() const override;
  std::string modelIdentifier() const override;

  // Brand "Apple", the model identifier as product, the default graphics
  // device's name or "Unknown GPU".
  eventline::MobileHardware makeMobileHardware(bool nfcCapable) const override;

  // By the main screen's height in points: at most 568 is small, above 667
  // is large.
  bool isSmallPhone() const;
  bool isLargePhone() const override;
  bool isIpad() const override;
  bool isUpsideDown() const override;
  bool isFaceUp() const override;
  // The application's first key window decides: no bottom safe-area inset
  // means a button takes that place. False without a key window. Main
  // thread only, as the windows are.
  bool hasPhysicalHomeButton() const;

 private:
  double screenHeightInPoints() const;

  std::shared_ptr<platform::Device> device_;
  std::shared_ptr<platform::Screen> screen_;
};

}  // namespace core
