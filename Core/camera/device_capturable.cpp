/*
 * Supplies the parts of the capture device layer that do more than forward: choosing the 1920x1440
 * format, setting the zoom under the configuration lock and checking that a camera exists. The
 * format search is a free function over a plain list, so it can run without a device.
 */
#include "Core/camera/device_capturable.h"

#include <algorithm>
#include <utility>

#include "platform/media/capture_device_discovery.h"

namespace core {

std::string describe(const std::shared_ptr<DeviceCapturable>& device) {
  return device ? device->description() : "nil";
}

PlatformCaptureDevice::PlatformCaptureDevice(std::shared_ptr<platform::CaptureDevice> device)
    : device_(std::move(device)) {}

std::optional<platform::CaptureDeviceFormat> PlatformCaptureDevice::hd1920x1440Format() const {
  // The qualification is needed because the member of the same name hides the free function.
  return core::hd1920x1440Format(device_->formats());
}

std::optional<platform::CaptureDeviceFormat> hd1920x1440Format(
    const std::vector<platform::CaptureDeviceFormat>& formats) {
  std::vector<platform::CaptureDeviceFormat> candidates;
  for (const auto& format : formats) {
    if (format.dimensions == platform::VideoDimensions{1920, 1440} &&
        format.mediaSubtype == platform::fourCharCode("420f")) {
      candidates.push_back(format);
    }
  }
  const auto unbinned = std::find_if(candidates.begin(), candidates.end(),
                                     [](const auto& format) { return !format.isVideoBinned; });
  // A binned format is accepted only when every candidate is binned; list order decides among
  // equals.
  if (unbinned != candidates.end()) return *unbinned;
  if (!candidates.empty()) return candidates.front();
  return std::nullopt;
}

void setVideoZoomFactor(platform::CaptureDevice& device, float factor) {
  const auto threshold = static_cast<float>(device.activeFormat().videoZoomFactorUpscaleThreshold);
  // Locking stays outside the try block, so a refused lock propagates without unlocking something
  // that was never locked.
  device.lockForConfiguration();
  try {
    // With a threshold of 4, a factor of 0.5 becomes 1 and 10 becomes 4. The upper bound is
    // applied last.
    device.setVideoZoomFactor(std::min(std::max(factor, 1.0f), threshold));
  } catch (...) {
    // A factor the device refuses leaves it unlocked as well.
    device.unlockForConfiguration();
    throw;
  }
  device.unlockForConfiguration();
}

bool hasAccessibleCamera() {
  const platform::CaptureDeviceDiscoverySession discovery(
      {platform::CaptureDeviceType::builtInWideAngleCamera,
       platform::CaptureDeviceType::builtInTelephotoCamera},
      platform::CaptureMediaType::video, platform::CaptureDevicePosition::unspecified);
  return !discovery.devices().empty();
}

}  // namespace core
