#pragma once
// Makes discovery find only the given devices (synthetic ones) for the
// life of the object, then restores the sources it found.

#include <memory>
#include <utility>
#include <vector>

#include "platform/media/capture_device_discovery.h"

namespace kit::testing {

class ScopedCaptureDevices {
 public:
  explicit ScopedCaptureDevices(std::vector<std::shared_ptr<platform::CaptureDevice>> devices)
      : saved_(platform::captureDeviceSources()) {
    platform::setCaptureDeviceSources(
        {std::make_shared<platform::StaticCaptureDeviceSource>(std::move(devices))});
  }
  ~ScopedCaptureDevices() { platform::setCaptureDeviceSources(saved_); }
  ScopedCaptureDevices(const ScopedCaptureDevices&) = delete;
  ScopedCaptureDevices& operator=(const ScopedCaptureDevices&) = delete;

 private:
  std::vector<std::shared_ptr<platform::CaptureDeviceSource>> saved_;
};

}  // namespace kit::testing
