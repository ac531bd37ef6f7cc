#pragma once
// Finding capture devices. Sources list the devices of a backend (V4L2
// cameras, ALSA microphones, synthetic devices in tests); discovery filters
// what they list by type, media type and position. Linux cameras report no
// position, and a device without one is listed at any position asked for.

#include <memory>
#include <optional>
#include <vector>

#include "platform/media/capture_device.h"

namespace platform {

class CaptureDeviceSource {
 public:
  virtual ~CaptureDeviceSource() = default;
  // The same object for the same device on every call while it stays.
  virtual std::vector<std::shared_ptr<CaptureDevice>> devices() = 0;
};

// The sources discovery asks, in order; by default the V4L2 cameras, then
// the ALSA microphone.
std::vector<std::shared_ptr<CaptureDeviceSource>> captureDeviceSources();
void setCaptureDeviceSources(std::vector<std::shared_ptr<CaptureDeviceSource>> sources);

// A fixed list of devices, such as synthetic ones.
class StaticCaptureDeviceSource final : public CaptureDeviceSource {
 public:
  explicit StaticCaptureDeviceSource(std::vector<std::shared_ptr<CaptureDevice>> devices)
      : devices_(std::move(devices)) {}
  std::vector<std::shared_ptr<CaptureDevice>> devices() override { return devices_; }

 private:
  std::vector<std::shared_ptr<CaptureDevice>> devices_;
};

class CaptureDeviceDiscoverySession {
 public:
  // Devices of the types (in the order of the types, then of the sources)
  // that record the media type, when one is given, at the position.
  CaptureDeviceDiscoverySession(const std::vector<CaptureDeviceType>& deviceTypes,
                                std::optional<CaptureMediaType> mediaType,
                                CaptureDevicePosition position);

  const std::vector<std::shared_ptr<CaptureDevice>>& devices() const { return devices_; }

 private:
  std::vector<std::shared_ptr<CaptureDevice>> devices_;
};

// The first device of the sources that records the media type.
std::shared_ptr<CaptureDevice> defaultCaptureDevice(CaptureMediaType mediaType);

}  // namespace platform
