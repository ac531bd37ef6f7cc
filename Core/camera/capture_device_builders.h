#pragma once
// Where the camera gets its platform objects: devices, the capture session,
// device inputs and data outputs, each handed on behind its interface.

#include <memory>
#include <optional>

#include "Core/camera/device_capturable.h"
#include "Core/camera/session_capturable.h"
#include "platform/media/capture_device.h"

namespace core {

struct CaptureDeviceBuilder {
  CaptureDeviceBuilder() = delete;

  // The first camera at the position among the TrueDepth, dual, wide-angle
  // and ultra-wide cameras (in that order); with a maximum focus distance
  // (millimetres) the first whose minimum focus distance is from 1 to it,
  // else the first. Its frame rate becomes 25 per second where the first
  // range of its active format allows it. None when no camera is found.
  static std::shared_ptr<DeviceCapturable> video(platform::CaptureDevicePosition position,
                                                 std::optional<int> maximumFocusDistance);
  // The default microphone, if any.
  static std::shared_ptr<DeviceCapturable> audio();
  // A new capture session with no preset, input or output set.
  static std::shared_ptr<SessionCapturable> captureSession();
};

class CaptureDeviceInputBuilding {
 public:
  virtual ~CaptureDeviceInputBuilding() = default;
  virtual std::shared_ptr<DeviceInputCapturable> captureDeviceInput(
      const std::shared_ptr<DeviceCapturable>& device) const = 0;
};

// An input for a platform device; none for no device, a device that is not
// a platform one, or one that refuses (its error is dropped).
struct CaptureDeviceInputBuilder final : CaptureDeviceInputBuilding {
  std::shared_ptr<DeviceInputCapturable> captureDeviceInput(
      const std::shared_ptr<DeviceCapturable>& device) const override;
};

struct CaptureDeviceOutputBuilder {
  CaptureDeviceOutputBuilder() = delete;

  static std::shared_ptr<AudioDataOutputCapturable> audioDataOutput();
  // Frames as 32-bit BGRA.
  static std::shared_ptr<VideoDataOutputCapturable> videoDataOutput();
};

}  // namespace core
