/*
 * Finds or creates the platform's capture objects and wraps each one in the class that implements
 * the camera's interface. Cameras are chosen and have their frame rate adjusted before wrapping,
 * while the input builder has to unwrap a device again to reach the platform object. A missing
 * device or a refused input comes back as null, not as an exception.
 */
#include "Core/camera/capture_device_builders.h"

#include <algorithm>

#include "platform/media/capture_device_discovery.h"

namespace core {

namespace {

// With a limit of 150 and minimum distances of -1, 200 and 120, the third device is chosen: values
// below 1 never match, and 200 is too far. If nothing matches, the limit is ignored and the first
// device is used.
std::shared_ptr<platform::CaptureDevice> chooseCamera(
    const std::vector<std::shared_ptr<platform::CaptureDevice>>& devices,
    std::optional<int> maximumFocusDistance) {
  if (devices.empty()) return nullptr;
  if (maximumFocusDistance) {
    const auto focusing = std::find_if(devices.begin(), devices.end(), [&](const auto& device) {
      const int nearest = device->minimumFocusDistance();
      return nearest >= 1 && nearest <= *maximumFocusDistance;
    });
    if (focusing != devices.end()) return *focusing;
  }
  return devices.front();
}

// Works on a best-effort basis: a device that refuses the lock is still used, at its current rate.
void preferTwentyFiveFramesPerSecond(platform::CaptureDevice& device) {
  try {
    device.lockForConfiguration();
  } catch (...) {
    return;  // the frame rate stays as it is
  }
  const auto ranges = device.activeFormat().videoSupportedFrameRateRanges;
  // Only the first range is examined. A range of 1 to 30 accepts 25, whereas 30 to 60 leaves the
  // durations untouched.
  if (!ranges.empty() && ranges.front().minFrameRate <= 25 && 25 <= ranges.front().maxFrameRate) {
    const auto duration = platform::MediaTime::make(1, 25);
    // Equal minimum and maximum durations of 1/25 second (40 ms) pin the rate, so it can't drift
    // within the range.
    device.setActiveVideoMinFrameDuration(duration);
    device.setActiveVideoMaxFrameDuration(duration);
  }
  device.unlockForConfiguration();
}

}  // namespace

std::shared_ptr<DeviceCapturable> CaptureDeviceBuilder::video(
    platform::CaptureDevicePosition position, std::optional<int> maximumFocusDistance) {
  using enum platform::CaptureDeviceType;
  const platform::CaptureDeviceDiscoverySession discovery(
      {builtInTrueDepthCamera, builtInDualCamera, builtInWideAngleCamera, builtInUltraWideCamera},
      platform::CaptureMediaType::video, position);
  auto camera = chooseCamera(discovery.devices(), maximumFocusDistance);
  if (!camera) return nullptr;
  preferTwentyFiveFramesPerSecond(*camera);
  return std::make_shared<PlatformCaptureDevice>(std::move(camera));
}

std::shared_ptr<DeviceCapturable> CaptureDeviceBuilder::audio() {
  auto microphone = platform::defaultCaptureDevice(platform::CaptureMediaType::audio);
  if (!microphone) return nullptr;
  return std::make_shared<PlatformCaptureDevice>(std::move(microphone));
}

std::shared_ptr<SessionCapturable> CaptureDeviceBuilder::captureSession() {
  return std::make_shared<PlatformCaptureSession>(platform::CaptureSession::make());
}

std::shared_ptr<DeviceInputCapturable> CaptureDeviceInputBuilder::captureDeviceInput(
    const std::shared_ptr<DeviceCapturable>& device) const {
  // The platform input needs the raw device, which only the concrete wrapper exposes. Casting a
  // null pointer gives null, so this check also handles a missing device.
  const auto platformDevice = std::dynamic_pointer_cast<PlatformCaptureDevice>(device);
  if (!platformDevice) return nullptr;
  try {
    return std::make_shared<PlatformDeviceInput>(
        platform::CaptureDeviceInput::make(platformDevice->device()));
  } catch (...) {
    return nullptr;
  }
}

std::shared_ptr<AudioDataOutputCapturable> CaptureDeviceOutputBuilder::audioDataOutput() {
  return std::make_shared<PlatformAudioDataOutput>(platform::CaptureAudioDataOutput::make());
}

std::shared_ptr<VideoDataOutputCapturable> CaptureDeviceOutputBuilder::videoDataOutput() {
  auto output = platform::CaptureVideoDataOutput::make();
  output->setPixelFormatType(platform::kPixelFormat32BGRA);
  return std::make_shared<PlatformVideoDataOutput>(std::move(output));
}

}  // namespace core
